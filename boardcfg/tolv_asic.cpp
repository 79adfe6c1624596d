// Which member of the ASIC family the board carries, what follows from its type
// code, and the device id read from the running hardware.
#include <fcntl.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#include "tolv_internal.h"
#include "zos.h"

namespace {

constexpr u32 kBaAdjust = 0x20000000;
constexpr u32 kWindow = 0x20000000;

// What follows from an ASIC type code; device id 0: the type has none.
struct AsicTypeRow {
  u32 device_id;
  u32 cores;
  u32 drain_applied;
  u32 epf_fixup;
  u32 ba_adjust;
  u32 window;
};

// Indexed by type code.
constexpr AsicTypeRow kAsicTypes[] = {
    /* 0 */ {0, 1, 0, 0, kBaAdjust, kWindow},
    /* 1 */ {0, 1, 0, 0, kBaAdjust, kWindow},
    /* 2 */ {849, 1, 0, 0, kBaAdjust, kWindow},
    /* 3 */ {912, 1, 0, 0, kBaAdjust, kWindow},
    /* 4 */ {962, 1, 0, 0, kBaAdjust, kWindow},
    /* 5 */ {974, 1, 0, 0, kBaAdjust, kWindow},
    /* 6 */ {993, 2, 1, 0, kBaAdjust, kWindow},
    /* 7 */ {992, 1, 1, 0, kBaAdjust, kWindow},
    /* 8 */ {1096, 2, 1, 0, kBaAdjust, kWindow},
    /* 9 */ {995, 2, 0, 0, kBaAdjust, kWindow},
    /* 10 */ {1009, 2, 0, 0, kBaAdjust, kWindow},
    /* 11 */ {1069, 1, 1, 0, kBaAdjust, kWindow},
    /* 12 */ {1075, 1, 0, 1, 0, 0x80000000},
    /* 13 */ {1144, 2, 0, 1, kBaAdjust, kWindow},
};
// Type codes beyond the table.
constexpr AsicTypeRow kOtherAsicType = {0, 1, 0, 0, kBaAdjust, kWindow};

const AsicTypeRow& asic_type_row(u8 type) {
  return type < sizeof kAsicTypes / sizeof kAsicTypes[0] ? kAsicTypes[type] : kOtherAsicType;
}

// The ASIC block of the current board, tracing why there is none.
const bsp_asic_config* asic_block() {
  return tolv::current_block(&bsp_board_config::asic_config, TOLV_MSG_NO_ASIC_TYPE, TOLV_MSG_NO_ASIC_CONFIG);
}

// One fact of the current board's ASIC type, or the answer without one.
template <class Fact>
u32 asic_fact(u32 none, Fact fact) {
  const bsp_asic_config* a = asic_block();
  return a ? fact(asic_type_row(a->asic_type)) : none;
}

// Boards that run without hardware answer with a fixed type and device id.
struct VirtualBoardRow {
  u16 board;
  u32 type_code;
  u32 device_id;
};
constexpr VirtualBoardRow kVirtualBoards[] = {
    {20612, 6, 993},
    {20613, 6, 993},
    {20615, 6, 993},
    {20614, 12, 1075},
};

constexpr const char* kDmaMapPath = "/dev/dmammap";

// What the driver's ioctl answers: where in the mapped window the device-id
// register lies.
struct DmaMapRequest {
  u32 reg_offset;
  u32 reserved;
};

}  // namespace

extern "C" {

u32 tolv_get_asic_type(void) {
  const bsp_asic_config* a = asic_block();
  return a ? a->asic_type : 0;
}

u32 tolv_get_asic_version(u32, u32* device_id) {
  if (!device_id) return 0;
  const bsp_asic_config* a = asic_block();
  if (!a) return 0;
  u32 id = asic_type_row(a->asic_type).device_id;
  if (id == 0) return 0;
  *device_id = id;
  return 1;
}

u32 tolv_get_num_of_cores_per_asic(void) {
  return asic_fact(1, [](const AsicTypeRow& r) { return r.cores; });
}

u32 tolv_get_fed_drain_applied(void) {
  return asic_fact(0, [](const AsicTypeRow& r) { return r.drain_applied; });
}

u32 tolv_get_epf_fixup_required(void) {
  return asic_fact(0, [](const AsicTypeRow& r) { return r.epf_fixup; });
}

u32 tolv_config_get_asic_ba_adjust(void) {
  return asic_fact(kBaAdjust, [](const AsicTypeRow& r) { return r.ba_adjust; });
}

u32 tolv_config_get_asic_mmap_region_size(void) {
  return asic_fact(kWindow, [](const AsicTypeRow& r) { return r.window; });
}

// A board-support library that sets the ASIC block but not its clock block
// answers like a board without one instead of crashing.
u32 tolv_config_get_frequency(void) {
  const bsp_board_config* b = tolv::current_board();
  if (!b || !b->asic_config || !b->asic_config->clock) return 255;
  return b->asic_config->clock->core_freq;
}

const bsp_asic_config* tolv_init_asic_config(void) {
  return tolv::current_block(&bsp_board_config::asic_config, TOLV_MSG_NO_BSP_CONFIG, TOLV_MSG_NO_ASIC_CONFIG);
}

int tolv_get_zemra_sup_device_id_offset(u32 board, u32 reg_offset, u32 request, u32, u32 phys_addr_lo,
                                        u32 phys_addr_hi, u32 length, u32* type_code, u32* device_id) {
  if (!type_code || !device_id) return EINVAL;
  *type_code = 0;
  *device_id = 0;
  for (const VirtualBoardRow& v : kVirtualBoards) {
    if (v.board == tolv::board_id(board)) {
      *type_code = v.type_code;
      *device_id = v.device_id;
      return 0;
    }
  }

  int fd = zos_open(kDmaMapPath, O_RDWR);
  if (fd < 0) {
    int err = errno;
    tolv::trace(TOLV_MSG_DMAMMAP_OPEN_FAILED, VTLOG_NOTICE, err, std::strerror(err));
    return err;
  }
  DmaMapRequest req = {reg_offset, 0};
  int ret = zos_ioctl(fd, request, &req);
  if (ret < 0) {
    int err = errno;
    tolv::trace(TOLV_MSG_DMAMMAP_IOCTL_FAILED, VTLOG_ERROR, static_cast<unsigned>(ret), err,
                std::strerror(err));
    zos_close(fd);
    return ret;
  }
  zos_close(fd);

  // The register must be a whole word inside the window about to be mapped;
  // the driver's answer is not trusted to be.
  if (length < sizeof(u32) || req.reg_offset > length - sizeof(u32) || req.reg_offset % sizeof(u32) != 0) {
    tolv::trace(TOLV_MSG_DMAMMAP_OUTSIDE_WINDOW, VTLOG_ERROR, req.reg_offset, length);
    return EINVAL;
  }

  fd = zos_open(kDmaMapPath, O_RDWR | O_SYNC);
  if (fd < 0) {
    int err = errno;
    tolv::trace(TOLV_MSG_DMAMMAP_REOPEN_FAILED, VTLOG_NOTICE, static_cast<unsigned>(fd), err,
                std::strerror(err));
    return err;
  }
  off64_t phys = static_cast<off64_t>((static_cast<u64>(phys_addr_hi) << 32) | phys_addr_lo);
  void* window = mmap64(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, phys);
  int map_err = errno;
  zos_close(fd);
  if (window == MAP_FAILED) {
    tolv::trace(TOLV_MSG_DMAMMAP_MMAP_FAILED, VTLOG_NOTICE, map_err, std::strerror(map_err));
    return map_err;
  }
  u32 word = *reinterpret_cast<volatile const u32*>(static_cast<const u8*>(window) + req.reg_offset);
  munmap(window, length);
  *device_id = word & 0xFFFF;
  *type_code = (word >> 16) & 0xF;
  return 0;
}

}  // extern "C"
