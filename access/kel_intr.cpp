// Interrupt registration: the driver-wide handler tables, the interrupt group
// of each vector, and arming a vector with the kernel interrupt driver, which
// answers with the node of the vector's group on the device.
#include <fcntl.h>
#include <sys/select.h>

#include "kel_exc.h"
#include "kel_intr_internal.h"
#include "selva.h"
#include "zos.h"

namespace kel {
namespace {

constexpr const char* kControlNode = "/dev/zmra_intrpt";
constexpr unsigned long kRegisterRequest = 1;
constexpr int kNodeFlags = O_RDWR | O_SYNC;

// Groups of the vectors above the TLA sources; every other vector is invalid.
struct group_range {
  u32 first;
  u32 last;
  asic_intr_group group;
};
constexpr group_range kGroupRanges[] = {
    {95, 96, ASIC_INTR_GROUP_CPU_QUEUE}, {97, 97, ASIC_INTR_GROUP_OFFLOAD}, {98, 99, ASIC_INTR_GROUP_OOB},
    {100, 101, ASIC_INTR_GROUP_3},       {102, 102, ASIC_INTR_GROUP_MISC},  {105, 107, ASIC_INTR_GROUP_MISC},
};

bool vector_in_range(u32 vector) { return vector >= ASIC_INTR_VECTOR_MIN && vector <= ASIC_INTR_VECTOR_MAX; }
bool tla_vector(u32 vector) { return vector >= ASIC_INTR_VECTOR_MIN && vector <= ASIC_INTR_TLA_VECTOR_MAX; }
bool names_level1(u32 vector) { return intr_map_row(vector).status_reg == variant_intr.tla.l1_status; }

// Where the handler of a vector of the group is kept; null where none can be.
asic_intr_handler* handler_slot(kel_intr_drv& s, u32 group, u32 vector) {
  switch (group) {
    case ASIC_INTR_GROUP_TLA_L0:
      return vector <= ASIC_INTR_TLA_VECTOR_MAX ? &s.tla_l0[vector] : nullptr;
    case ASIC_INTR_GROUP_TLA_L1:
      return (vector >= kTlaL1FirstVector && vector <= kTlaL1LastVector)
                 ? &s.tla_l1[vector - kTlaL1FirstVector]
                 : nullptr;
    default:
      return &s.group[group];
  }
}

kel_intr_dev* intr_nodes(device_s* d) {
  if (d->intr) return d->intr;
  auto* n = static_cast<kel_intr_dev*>(__selva_calloc(1, sizeof(kel_intr_dev), "kel_intr_dev", SELVA_SITE));
  if (!n) return nullptr;
  for (int& fd : n->fd) fd = -1;
  d->intr = n;
  return n;
}

void close_node(kel_intr_dev* n, u32 group) {
  if (node_open(n, group)) zos_close(n->fd[group]);
  if (n->path[group]) __selva_free(n->path[group], SELVA_SITE);
  n->path[group] = nullptr;
  n->fd[group] = -1;
}

// One side (status or mask) of a map row.
struct map_field {
  u16 reg;
  u16 index;
  u32 id;
};
map_field status_side(const intr_map_entry& r) { return {r.status_reg, r.status_index, r.status_field}; }
map_field mask_side(const intr_map_entry& r) { return {r.mask_reg, r.mask_index, r.mask_field}; }

// The ASIC address of the word holding the field, in the given entry, and the
// register's entry size in words.
tev_status word_address(const map_field& f, u32 entry, u32* address, u16* words) {
  const reg_desc* r = lookup(f.reg);
  u32 word = 0;
  if (!r || asic_get_field_offset(0, f.reg, f.id, f.index, &word) != ERR_ASIC_SW_OK)
    return ERR_ASIC_SW_REG_INVALID;
  // The kernel driver would arm whatever lies past the register.
  if (entry >= r->numEntries) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *words = static_cast<u16>(asic_reg_get_size(0, f.reg) / 4);
  *address = asic_get_reg_addr(r, 0, 0, 0, 0) + 4 * word + entry * *words * 4;
  return ERR_ASIC_SW_OK;
}

// The mask field set to all ones, as it lies in its word of the register image.
tev_status mask_bits(const map_field& f, u32* bits) {
  if (!image_fits(f.reg)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  u8 width = 0;
  u32 word = 0;
  tev_status st = asic_reg_field_get_size(0, f.reg, f.index, f.id, &width);
  st |= asic_get_field_offset(0, f.reg, f.id, f.index, &word);
  if (st != ERR_ASIC_SW_OK) return st;
  const u64 ones = width >= 64 ? ~0ull : (1ull << width) - 1;
  intr_image image{};
  st = asic_reg_field_set(0, f.reg, f.index, f.id, sizeof ones, &ones, image.data());
  *bits = image[word];
  return st;
}

// Fills the addresses and mask bits of a map row into the request; *mask_words
// is the mask register's entry size in words.
tev_status fill_row(const device_s* d, const intr_map_entry& row, u32 entry, asic_intr_request* req,
                    u16* mask_words) {
  u32 status_addr = 0, mask_addr = 0, bits = 0;
  u16 status_words = 0;
  if (tev_status st = word_address(status_side(row), entry, &status_addr, &status_words)) return st;
  if (tev_status st = word_address(mask_side(row), entry, &mask_addr, mask_words)) return st;
  if (tev_status st = mask_bits(mask_side(row), &bits)) return st;
  req->status_addr = status_addr - d->baAdjust;
  req->mask_bits = bits;
  req->mask_addr = mask_addr - d->baAdjust;
  return ERR_ASIC_SW_OK;
}

// One request on the control node, opened for it alone.
tev_status send_request(asic_intr_request* req) {
  const int fd = zos_open(kControlNode, kNodeFlags);
  if (fd < 0) return ERR_ASIC_KERNEL_ERROR;
  const int rc = zos_ioctl(fd, kRegisterRequest, req);
  zos_close(fd);
  // A refused request leaves the vector unarmed, whatever node is open.
  return rc < 0 ? ERR_ASIC_KERNEL_ERROR : ERR_ASIC_SW_OK;
}

// Mask registers of several words (the consolidated GPIO) are armed one
// request per row of the same status register that follows the vector.
tev_status send_rows(const device_s* d, u32 vector, u32 entry, u16 mask_words, asic_intr_request* req) {
  const u16 status_reg = intr_map_row(vector).status_reg;
  tev_status result = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < mask_words; ++i) {
    const intr_map_entry& row = intr_map_row(vector + i);
    if (row.status_reg == 0 || row.status_reg != status_reg) continue;
    u16 ignored = 0;
    if (tev_status st = fill_row(d, row, entry, req, &ignored)) {
      result |= st;
      continue;
    }
    req->sub_vector = static_cast<u8>(i);
    result |= send_request(req);
  }
  return result;
}

// Opens the group's node at the path the kernel gave and keeps it for the wait.
tev_status open_node(kel_intr_dev* n, u32 group, const asic_intr_request& req) {
  // The kernel may fill all of the path bytes without a terminator.
  char path[ASIC_INTR_NODE_PATH_LEN + 1];
  memcpy(path, req.node_path, ASIC_INTR_NODE_PATH_LEN);
  path[ASIC_INTR_NODE_PATH_LEN] = '\0';
  const int fd = zos_open(path, kNodeFlags);
  n->fd[group] = fd;
  if (fd < 0) return ERR_ASIC_KERNEL_ERROR;
  const size_t len = strlen(path);
  char* copy = static_cast<char*>(__selva_malloc(len + 1, "char", SELVA_SITE));
  // A node select() cannot wait on, or one we cannot keep, is closed again
  // rather than left open without being waited on.
  if (fd >= FD_SETSIZE || !copy) {
    if (copy) __selva_free(copy, SELVA_SITE);
    zos_close(fd);
    n->fd[group] = -1;
    return ERR_ASIC_KERNEL_ERROR;
  }
  memcpy(copy, path, len + 1);
  n->path[group] = copy;
  kel_intr_drv& s = intr_drv();
  if (fd > s.max_fd) s.max_fd = fd;
  return ERR_ASIC_SW_OK;
}

tev_status arm_vector(device_s* d, u32 entry, u32 vector, u32 group) {
  const intr_map_entry& row = intr_map_row(vector);
  // Vectors without a row (the driver's 60 and 98) have no status or mask
  // register to name to the kernel: they are served through their group's
  // node when another vector of the group opened it.
  if (row.status_reg == 0) return ERR_ASIC_SW_OK;
  asic_intr_request req{};
  req.magic = ASIC_INTR_REQUEST_MAGIC;
  req.id1 = d->id1;
  req.id2 = d->id2;
  req.group = group;
  req.enable = 1;
  u16 mask_words = 0;
  if (tev_status st = fill_row(d, row, entry, &req, &mask_words)) return st;
  const tev_status st = mask_words < 2 ? send_request(&req) : send_rows(d, vector, entry, mask_words, &req);
  if (st != ERR_ASIC_SW_OK) return st;
  if (node_open(d->intr, group)) return ERR_ASIC_SW_OK;
  return open_node(d->intr, group, req);
}

// The host's handler slots: a slot beyond the table is refused when
// registering and holds no handler when asked.
template <typename Handler, size_t N>
tev_status put_handler(Handler (&slots)[N], u32 slot, Handler handler) {
  if (slot >= N) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  slots[slot] = handler;
  return ERR_ASIC_SW_OK;
}

template <typename Handler, size_t N>
Handler handler_in(const Handler (&slots)[N], u32 slot) {
  return slot < N ? slots[slot] : nullptr;
}

}  // namespace

bool image_fits(u16 reg_id) {
  const u32 size = asic_reg_get_size(0, reg_id);
  return size != 0 && size <= sizeof(intr_image);
}

tev_status read_field(u32 asic, kel_field_ref f, u32* value) {
  if (!image_fits(f.reg)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  intr_image image{};
  tev_status st = asic_reg_read(asic, 0, 0, 0, 0, f.reg, image.data());
  return st | asic_reg_field_get(asic, f.reg, f.index, f.id, sizeof *value, value, image.data());
}

kel_intr_drv& intr_drv() {
  // Lives beside the driver object, and like it is empty again after every
  // asic_driver_create (which zeroes the pointer).
  static kel_intr_drv state;
  if (!kel_driver.intr) {
    state = kel_intr_drv{};
    kel_driver.intr = &state;
  }
  return *kel_driver.intr;
}

void intr_reset_for_tests() {
  for (device_s* d : kel_driver.devices) {
    if (!d || !d->intr) continue;
    for (u32 g = 0; g < ASIC_INTR_NUM_GROUPS; ++g) close_node(d->intr, g);
    __selva_free(d->intr, SELVA_SITE);
    d->intr = nullptr;
  }
  kel_driver.intr = nullptr;
  event_reset_for_tests();
  exc_reset_for_tests();
}

}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_intr_init(void) {
  kel_intr_drv& s = intr_drv();
  std::fill(std::begin(s.tla_l0), std::end(s.tla_l0), nullptr);
  std::fill(std::begin(s.tla_l1), std::end(s.tla_l1), nullptr);
  std::fill(std::begin(s.group), std::end(s.group), nullptr);
  std::fill(std::begin(s.events), std::end(s.events), nullptr);
  return ERR_ASIC_SW_OK;
}

tev_status asic_register_event_handler(u32 slot, tev_event_handler handler) {
  return put_handler(intr_drv().events, slot, handler);
}

tev_event_handler asic_get_event_handler(u32 slot) { return handler_in(intr_drv().events, slot); }

tev_status asic_register_exc_handler(u32 slot, asic_exc_handler handler) {
  return put_handler(intr_drv().exc, slot, handler);
}

asic_exc_handler asic_get_exc_handler(u32 slot) { return handler_in(intr_drv().exc, slot); }

u32 get_process_intr_group(u32 vector) {
  if (tla_vector(vector)) return names_level1(vector) ? ASIC_INTR_GROUP_TLA_L1 : ASIC_INTR_GROUP_TLA_L0;
  for (const group_range& r : kGroupRanges)
    if (vector >= r.first && vector <= r.last) return r.group;
  return ASIC_INTR_GROUP_INVALID;
}

tev_status get_tla_intr_level(u32 vector, u8* level) {
  if (!level) return ERR_ASIC_SW_NULL_PARAM;
  *level = 0;
  if (!tla_vector(vector)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *level = names_level1(vector) ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

tev_status asic_register_intr_handler(u32 asic, u32 entry, u32 vector, u32, asic_intr_handler handler) {
  if (!vector_in_range(vector)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (!handler) return ERR_ASIC_SW_NULL_PARAM;
  const u32 group = get_process_intr_group(vector);
  if (group == ASIC_INTR_GROUP_INVALID) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  asic_intr_handler* slot = handler_slot(intr_drv(), group, vector);
  if (!slot) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  device_s* d = device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  if (!intr_nodes(d)) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  // The slot is shared by every ASIC: a registration that fails leaves it as
  // it was, so that another ASIC's working registration keeps its handler.
  const asic_intr_handler previous = *slot;
  *slot = handler;
  const tev_status st = arm_vector(d, entry, vector, group);
  if (st != ERR_ASIC_SW_OK) *slot = previous;
  return st;
}

tev_status asic_unregister_intr_handler(u32 asic, u32, u32 vector, u32) {
  if (!vector_in_range(vector)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (get_process_intr_group(vector) != ASIC_INTR_GROUP_MISC) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  device_s* d = device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  intr_drv().group[ASIC_INTR_GROUP_MISC] = nullptr;
  if (d->intr) close_node(d->intr, ASIC_INTR_GROUP_MISC);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
