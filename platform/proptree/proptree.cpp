/*
 * Maps the property store onto files under a root folder: an object is a folder and a property is
 * a file whose bytes are its value. Every call checks the names through path_of before it builds a
 * path. Names containing empty, "." or ".." parts never reach the file system. Each read or write
 * opens, loops over and closes its file through the zos_ calls. A context holds only the root, is
 * allocated by proptree_initialize and is freed by proptree_terminate.
 */
#include "proptree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "zos.h"

// Holds no open file; each call opens what it needs and closes it again.
struct proptree_ctx {
  std::string root;  // without a trailing '/'
};

namespace {

// Rejects the empty part too, so "a//b" and a trailing slash fail the name check.
bool plain_part(std::string_view part) { return !part.empty() && part != "." && part != ".."; }

// Names come from callers; one that could climb out of the store is refused
// instead of being joined into a path.
bool plain_name(const char* name) { return name && !std::strchr(name, '/') && plain_part(name); }

// An object name may begin with a slash: "/cc/3" names the object "cc/3" of
// the store, never a path outside it. The empty name is the store's own folder.
bool object_name(const char* name) {
  // The empty name is accepted as is and joins to the root itself in path_of.
  if (!name) return false;
  if (!*name) return true;
  std::string_view rest(name);
  // Only one leading slash is dropped; "//cc" leaves an empty first part and is refused.
  if (rest.front() == '/') rest.remove_prefix(1);
  // Walks the parts one at a time, e.g. "cc/3" checks "cc" and then "3"; "cc/.." fails on its
  // second part.
  for (;;) {
    size_t slash = rest.find('/');
    if (!plain_part(rest.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

std::string trimmed_root(const char* root) {
  // Trailing slashes are cut but a lone "/" is kept, so "/tmp/rp/proptree/" becomes
  // "/tmp/rp/proptree".
  std::string r = root && *root ? root : PROPTREE_DEFAULT_ROOT;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

// Gives a fallback code when the failing call left errno at 0, so callers never see 0 for a
// failure.
int last_error(int fallback) { return errno ? errno : fallback; }

// Reads the whole file into out; 0 or an errno value.
int read_all(const std::string& path, std::string* out) {
  int fd = zos_open(path.c_str(), O_RDONLY);
  if (fd < 0) return last_error(ENOENT);
  char chunk[256];
  int err = 0;
  for (;;) {
    // Reads in 256-byte chunks until end of file; a read error keeps what was appended so far but
    // returns the error.
    ssize_t n = zos_read(fd, chunk, sizeof chunk);
    if (n < 0) {
      err = last_error(EIO);
      break;
    }
    if (n == 0) break;
    out->append(chunk, static_cast<size_t>(n));
  }
  zos_close(fd);
  return err;
}

int write_all(const std::string& path, int flags, const void* data, size_t size) {
  // New files get mode 0644; only proptree_property_create passes O_CREAT.
  int fd = zos_open(path.c_str(), flags, 0644);
  if (fd < 0) return last_error(EIO);
  const auto* p = static_cast<const char*>(data);
  int err = 0;
  while (size > 0) {
    ssize_t n = zos_write(fd, p, size);
    // A write of 0 bytes counts as a failure, so the loop cannot spin without making progress.
    if (n <= 0) {
      err = last_error(EIO);
      break;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  zos_close(fd);
  return err;
}

// Checks the names and gives the path of an object (property null) or of a
// property; 0 or EINVAL.
int path_of(const proptree_ctx* ctx, const char* object, const char* property, std::string* out) {
  // Both names are checked before anything is joined; a property name must be a single plain part.
  if (!ctx || !object_name(object)) return EINVAL;
  if (property && !plain_name(property)) return EINVAL;
  *out = ctx->root;
  // A leading slash is dropped, so "/cc/3" and "cc/3" give the same path, e.g. root + "/cc/3".
  if (*object) *out += std::string("/") + (object[0] == '/' ? object + 1 : object);
  if (property) *out += std::string("/") + property;
  return 0;
}

int stat_kind(const std::string& path, bool want_dir) {
  struct stat st;
  if (zos_stat(path.c_str(), &st) != 0) return last_error(ENOENT);
  // A folder where a property is expected, or a file where an object is expected, answers ENOENT
  // as if it were missing.
  return S_ISDIR(st.st_mode) == want_dir ? 0 : ENOENT;
}

// A fixed-width property: exactly sizeof(T) bytes, else EINVAL (*value untouched).
template <class T>
int get_word(proptree_ctx* ctx, const char* object, const char* property, T* value) {
  if (!value) return EINVAL;
  T word = 0;
  // The buffer holds exactly sizeof(T) bytes: a longer value comes back as ENOBUFS and a shorter
  // one as a smaller size, and both become EINVAL. For uint32, "ab" (2 bytes) and "abcde" (5
  // bytes) are both refused.
  uint32_t size = sizeof word;
  int err = proptree_property_get(ctx, object, property, &word, &size);
  if (err == ENOBUFS || (err == 0 && size != sizeof word)) return EINVAL;
  if (err == 0) *value = word;
  return err;
}

}  // namespace

extern "C" {

int proptree_initialize(const char* root, proptree_ctx** ctx) {
  if (!ctx) return EINVAL;
  std::string r = trimmed_root(root);
  // The root must be an existing folder; on any failure *ctx is not written.
  if (int err = stat_kind(r, true)) return err;
  *ctx = new proptree_ctx{r};
  return 0;
}

int proptree_context_root(const proptree_ctx* ctx, char* buf, uint32_t size) {
  if (!ctx || !buf) return EINVAL;
  // Needs room for the NUL: a 16-character root fits a 17-byte buffer but not a 16-byte one.
  if (ctx->root.size() >= size) return ENOBUFS;
  std::memcpy(buf, ctx->root.c_str(), ctx->root.size() + 1);
  return 0;
}

int proptree_terminate(proptree_ctx* ctx) {
  if (!ctx) return EINVAL;
  delete ctx;
  return 0;
}

int proptree_property_get_string(proptree_ctx* ctx, const char* object, const char* property, char* buf,
                                 uint32_t size) {
  std::string path;
  // A zero-sized buffer is refused, since even an empty value needs one byte for its NUL.
  if (!property || !buf || size == 0) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  std::string value;
  if (int err = read_all(path, &value)) return err;
  // A value of 10 bytes needs 11, so a 4-byte buffer gets ENOBUFS with only buf[0] cleared.
  if (value.size() + 1 > size) {
    buf[0] = '\0';
    return ENOBUFS;
  }
  std::memcpy(buf, value.data(), value.size());
  buf[value.size()] = '\0';
  return 0;
}

int proptree_property_get(proptree_ctx* ctx, const char* object, const char* property, void* buf,
                          uint32_t* size) {
  std::string path;
  if (!property || !buf || !size) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  std::string value;
  if (int err = read_all(path, &value)) return err;
  // On ENOBUFS neither buf nor *size is changed; on success, bytes past the value are left as they
  // were and no NUL is added.
  if (value.size() > *size) return ENOBUFS;
  std::memcpy(buf, value.data(), value.size());
  *size = static_cast<uint32_t>(value.size());
  return 0;
}

int proptree_property_set(proptree_ctx* ctx, const char* object, const char* property, const void* value,
                          const uint32_t* size) {
  std::string path;
  // A null value is allowed only together with a size of 0.
  if (!property || !size || (!value && *size)) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  // Only an existing property file can be set; set never creates one.
  if (int err = stat_kind(path, false)) return err;
  // O_TRUNC drops the old bytes, so writing "no" over "true" leaves exactly "no".
  return write_all(path, O_WRONLY | O_TRUNC, value, *size);
}

int proptree_property_absolute_name(proptree_ctx* ctx, const char* object, const char* property, char* buf,
                                    uint32_t size) {
  std::string path;
  if (!property || !buf || size == 0) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  if (int err = stat_kind(path, false)) return err;
  // Requires room for the NUL; on any failure buf is left untouched.
  if (path.size() >= size) return ENOBUFS;
  std::memcpy(buf, path.c_str(), path.size() + 1);
  return 0;
}

int proptree_property_set_uint32(proptree_ctx* ctx, const char* object, const char* property,
                                 uint32_t value) {
  // Passes the value's own bytes, so the file holds them in the machine's byte order.
  const uint32_t size = sizeof value;
  return proptree_property_set(ctx, object, property, &value, &size);
}

int proptree_property_get_uint32(proptree_ctx* ctx, const char* object, const char* property,
                                 uint32_t* value) {
  return get_word(ctx, object, property, value);
}

int proptree_property_set_int32(proptree_ctx* ctx, const char* object, const char* property, int32_t value) {
  const uint32_t size = sizeof value;
  return proptree_property_set(ctx, object, property, &value, &size);
}

int proptree_property_get_uint64(proptree_ctx* ctx, const char* object, const char* property,
                                 uint64_t* value) {
  return get_word(ctx, object, property, value);
}

int proptree_property_present(proptree_ctx* ctx, const char* object, const char* property) {
  std::string path;
  if (!property) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  return stat_kind(path, false);
}

int proptree_property_create(proptree_ctx* ctx, const char* object, const char* property) {
  std::string path;
  if (!property) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  // The object folder must exist, so a property under a missing object answers ENOENT instead of
  // creating a stray file.
  if (int err = proptree_object_present(ctx, object)) return err;
  if (stat_kind(path, false) == 0) return EEXIST;
  // O_EXCL makes the create fail if the file appears between the check above and this open.
  return write_all(path, O_WRONLY | O_CREAT | O_EXCL, nullptr, 0);
}

int proptree_property_destroy(proptree_ctx* ctx, const char* object, const char* property) {
  std::string path;
  if (!property) return EINVAL;
  if (int err = path_of(ctx, object, property, &path)) return err;
  if (int err = stat_kind(path, false)) return err;
  // stat_kind first makes sure it is a file; an object folder is never removed here.
  return zos_unlink(path.c_str()) == 0 ? 0 : last_error(EIO);
}

int proptree_object_present(proptree_ctx* ctx, const char* object) {
  std::string path;
  if (int err = path_of(ctx, object, nullptr, &path)) return err;
  return stat_kind(path, true);
}

int proptree_location_to_object(proptree_ctx* ctx, const proptree_location* loc, char* buf, uint32_t size) {
  if (!ctx || !loc || !buf || size == 0) return EINVAL;
  int n;
  switch (loc->kind) {
    case PROPTREE_LOC_SLOT:
      // The subslot and chassis fields do not take part in the slot name.
      n = std::snprintf(buf, size, "cc/%u", static_cast<unsigned>(loc->slot));
      break;
    case PROPTREE_LOC_SUBSLOT:
      n = std::snprintf(buf, size, "cc/%u/%u", static_cast<unsigned>(loc->slot),
                        static_cast<unsigned>(loc->subslot));
      break;
    default:
      return EINVAL;
  }
  // snprintf returns the length it wanted: slot 10 gives "cc/10", 5 characters, which with a size
  // of 5 is ENOBUFS, and the truncated text is cleared.
  if (n < 0 || static_cast<uint32_t>(n) >= size) {
    buf[0] = '\0';
    return ENOBUFS;
  }
  return 0;
}

}  // extern "C"
