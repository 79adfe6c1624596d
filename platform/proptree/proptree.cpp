#include "proptree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "zos.h"

struct proptree_ctx {
  std::string root;  // without a trailing '/'
};

namespace {

// Names come from callers; one that could climb out of its folder is refused
// instead of being joined into a path.
bool plain_name(const char* name) {
  if (!name || !*name) return false;
  if (std::strchr(name, '/')) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

std::string trimmed_root(const char* root) {
  std::string r = root && *root ? root : PROPTREE_DEFAULT_ROOT;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

// Reads the whole file into out; 0 or an errno value.
int read_all(const std::string& path, std::string* out) {
  int fd = zos_open(path.c_str(), O_RDONLY);
  if (fd < 0) return errno ? errno : ENOENT;
  char chunk[256];
  int err = 0;
  for (;;) {
    ssize_t n = zos_read(fd, chunk, sizeof chunk);
    if (n < 0) {
      err = errno ? errno : EIO;
      break;
    }
    if (n == 0) break;
    out->append(chunk, static_cast<size_t>(n));
  }
  zos_close(fd);
  return err;
}

}  // namespace

extern "C" {

int proptree_initialize(const char* root, proptree_ctx** ctx) {
  if (!ctx) return EINVAL;
  std::string r = trimmed_root(root);
  struct stat st;
  if (zos_stat(r.c_str(), &st) != 0) return errno ? errno : ENOENT;
  if (!S_ISDIR(st.st_mode)) return ENOENT;
  *ctx = new proptree_ctx{r};
  return 0;
}

int proptree_terminate(proptree_ctx* ctx) {
  if (!ctx) return EINVAL;
  delete ctx;
  return 0;
}

int proptree_property_get_string(proptree_ctx* ctx, const char* object, const char* property, char* buf,
                                 uint32_t size) {
  if (!ctx || !buf || size == 0 || !plain_name(object) || !plain_name(property)) return EINVAL;
  std::string value;
  if (int err = read_all(ctx->root + "/" + object + "/" + property, &value)) return err;
  if (value.size() + 1 > size) {
    buf[0] = '\0';
    return ENOBUFS;
  }
  std::memcpy(buf, value.data(), value.size());
  buf[value.size()] = '\0';
  return 0;
}

}  // extern "C"
