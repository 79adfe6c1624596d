/*
 * Reads an inventory object file below a property-store context, cuts it into items, and hands out
 * pointers to their headers for walking. Open reads the whole file once; first and next only look
 * up the kept items; close releases them all.
 */
#include "vormgr.h"

#include <arpa/inet.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "vormgr_test.h"
#include "zos.h"

// Each item is kept in a block of its own, so that its header words are aligned.
struct vormgr_inv {
  // Sizes are rounded up to whole words, so the data bytes of an item follow its header.
  std::vector<std::vector<uint32_t>> items;
};

namespace {

// Answered by every later close until set again.
std::atomic<int> g_close_failure{0};
std::atomic<int> g_open{0};

int read_file(const std::string& path, std::string* out) {
  int fd = zos_open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOENT stands in when the open failed without setting errno.
  if (fd < 0) return errno ? errno : ENOENT;
  char chunk[512];
  ssize_t n;
  while ((n = zos_read(fd, chunk, sizeof chunk)) > 0) out->append(chunk, static_cast<size_t>(n));
  int rc = n < 0 ? (errno ? errno : EIO) : 0;
  zos_close(fd);
  return rc;
}

// Splits the object into its items; the run ends at the first item that does
// not lie wholly within the object.
void split(const std::string& data, vormgr_inv* inv) {
  size_t pos = 0;
  // Each pass needs at least a whole header left.
  while (pos + VORMGR_INV_ITEM_HEADER <= data.size()) {
    uint32_t len_be;
    // The length word is the second header word, at byte 4.
    std::memcpy(&len_be, data.data() + pos + 4, sizeof len_be);
    uint32_t len = ntohl(len_be);
    // E.g. 13 bytes left and a length of 200: the run stops there and later bytes are dropped.
    if (len < VORMGR_INV_ITEM_HEADER || len > data.size() - pos) break;
    // E.g. length 18 takes 5 words (20 bytes); the 2 spare bytes stay zero.
    std::vector<uint32_t> block((len + 3) / 4, 0);
    std::memcpy(block.data(), data.data() + pos, len);
    inv->items.push_back(std::move(block));
    pos += len;
  }
}

const vormgr_inv_item* item(const vormgr_inv* inv, size_t index) {
  if (index >= inv->items.size()) return nullptr;
  return reinterpret_cast<const vormgr_inv_item*>(inv->items[index].data());
}

}  // namespace

extern "C" {

int vormgrlib_object_inv_open(proptree_ctx* ctx, const char* dir, const char* file, vormgr_inv** inv) {
  if (!ctx || !dir || !file || !inv) return EINVAL;
  char root[256];
  if (int rc = proptree_context_root(ctx, root, sizeof root)) return rc;
  std::string data;
  // dir may hold ".." parts; the path is joined as given.
  if (int rc = read_file(std::string(root) + "/" + dir + "/" + file, &data)) return rc;
  auto* object = new (std::nothrow) vormgr_inv{};
  if (!object) return ENOMEM;
  // A file shorter than one header leaves the object with no items, and the open still answers 0.
  split(data, object);
  *inv = object;
  g_open.fetch_add(1);
  return 0;
}

const vormgr_inv_item* vormgrlib_inv_item_first(vormgr_inv* inv) { return inv ? item(inv, 0) : nullptr; }

const vormgr_inv_item* vormgrlib_inv_item_next(vormgr_inv* inv, const vormgr_inv_item* current) {
  if (!inv || !current) return nullptr;
  for (size_t i = 0; i < inv->items.size(); ++i)
    if (item(inv, i) == current) return item(inv, i + 1);
  return nullptr;
}

bool vormgrlib_inv_item_is_spa(vormgr_inv*, const vormgr_inv_item* item) {
  // type is kept big-endian, as it lay in the file.
  return item && ntohl(item->type) == VORMGR_INV_ITEM_SPA;
}

int vormgrlib_inv_close(vormgr_inv* inv) {
  if (!inv) return EINVAL;
  g_open.fetch_sub(1);
  // Released before the injected close error is answered.
  delete inv;
  return g_close_failure.load();
}

void vormgr_test_fail_close(int err) { g_close_failure.store(err); }

int vormgr_test_open_objects(void) { return g_open.load(); }

void vormgr_test_reset(void) {
  g_close_failure.store(0);
  g_open.store(0);
}

}  // extern "C"
