// Interrupt state of the access layer: the interrupt map of the variant, the
// driver-wide handler tables and the per-device group nodes.
#pragma once
#include <array>

#include "kel_internal.h"
#include "kel_intr.h"

// One row of the interrupt map: the status and mask fields of a vector.
struct intr_map_entry {
  u16 status_reg;  // 0: the vector has no row
  u16 status_index;
  u32 status_field;
  u16 mask_reg;
  u16 mask_index;
  u32 mask_field;
};
static_assert(sizeof(intr_map_entry) == 16);

// Driver-wide: handler tables shared by every ASIC, and the wait's highest descriptor.
struct kel_intr_drv {
  asic_intr_handler tla_l0[ASIC_INTR_TLA_VECTOR_MAX + 1];  // by vector 1 to 93
  asic_intr_handler tla_l1[3];                             // vectors 108 to 110
  asic_intr_handler group[ASIC_INTR_NUM_GROUPS];           // groups 0 to 3 and 6
  tev_event_handler events[ASIC_EVENT_HANDLER_SLOTS];
  asic_exc_handler exc[ASIC_EXC_HANDLER_SLOTS];
  int max_fd;
  u8 clear_misc_by_app;
};

// Per device: the node of each group, open from the first registration of a
// vector of the group (path null while it is not).
struct kel_intr_dev {
  int fd[ASIC_INTR_NUM_GROUPS];
  char* path[ASIC_INTR_NUM_GROUPS];
};

namespace kel {

constexpr u32 kIntrMapRows = 109;  // vectors 0 to 108
constexpr u32 kTlaL1FirstVector = 108;
constexpr u32 kTlaL1LastVector = 110;
constexpr u16 kSifVector = 90;

using intr_map = std::array<intr_map_entry, kIntrMapRows>;

// The registers of the TLA summaries, which are named per variant.
struct tla_regs {
  kel_field_ref l0_status;   // field asicstatus of the level-0 status register
  kel_field_ref l0_mask;     // field asicstatusmask of its mask register
  kel_field_ref l0_vec_grp;  // field intsent of the level-0 vector-group register
  u16 l1_status;             // level-1 status register
};

constexpr intr_map_entry map_row(kel_field_ref status, kel_field_ref mask) {
  return {status.reg, status.index, status.id, mask.reg, mask.index, mask.id};
}

// The interrupt map from the register description: the rows of the level-0
// TLA sources name the variant's registers, the others are common.
constexpr intr_map make_intr_map(const tla_regs& tla) {
  intr_map m{};
  for (u32 v : {63u, 90u, 92u}) m[v] = map_row(tla.l0_status, tla.l0_mask);
  m[95] = map_row(fld::SpqCpuA2PDescQueueInt_queue, fld::SpqCpuA2PDescQueueIntMask_queue);
  m[96] = map_row(fld::SpqCpuP2ADescQueueInt_queue, fld::SpqCpuP2ADescQueueIntMask_queue);
  m[97] = map_row(fld::CdeOffloadTxA2PDescQueueInt_queue, fld::CdeOffloadTxA2PDescQueueIntMask_queue);
  m[102] =
      map_row(fld::BspConsolidatedIntGpio_intBitReg1, fld::BspConsolidatedIntGpioMaskReg_maskBitsGpioReg1);
  m[103] =
      map_row(fld::BspConsolidatedIntGpio_intBitReg2, fld::BspConsolidatedIntGpioMaskReg_maskBitsGpioReg2);
  m[104] =
      map_row(fld::BspConsolidatedIntGpio_intBitReg3, fld::BspConsolidatedIntGpioMaskReg_maskBitsGpioReg3);
  m[105] = map_row(fld::TrePxc0MSIfromSwIntAReqVecReg_swintreq, fld::TrePxc0MSIfromSwIntAReqVecReg_swintsent);
  m[106] = map_row(fld::TrePxc0MSIfromSwIntBReqVecReg_swintreq, fld::TrePxc0MSIfromSwIntBReqVecReg_swintsent);
  m[107] = map_row(fld::TrePxc0MSIfromSwIntCReqVecReg_swintreq, fld::TrePxc0MSIfromSwIntCReqVecReg_swintsent);
  return m;
}

// A variant's interrupt facts: its TLA summary registers and the map built
// from them. Each variant defines variant_intr (variants/<v>/kel_intr_map.cpp)
// as make_intr_variant() of its own register names.
struct intr_variant {
  tla_regs tla;
  intr_map map;
};
constexpr intr_variant make_intr_variant(const tla_regs& tla) { return {tla, make_intr_map(tla)}; }
extern const intr_variant variant_intr;

// The map row of a vector; an empty row for vectors the map does not reach.
inline const intr_map_entry& intr_map_row(u32 vector) {
  static constexpr intr_map_entry kEmpty{};
  return vector < kIntrMapRows ? variant_intr.map[vector] : kEmpty;
}

// The driver-wide tables; empty again after every asic_driver_create.
kel_intr_drv& intr_drv();

inline bool node_open(const kel_intr_dev* n, u32 group) { return n && n->path[group] && n->fd[group] >= 0; }

// Small register images of the interrupt registers (status, mask, summaries).
constexpr u32 kIntrImageWords = 16;
using intr_image = std::array<u32, kIntrImageWords>;
// Whether a whole entry of the register fits in an intr_image.
bool image_fits(u16 reg_id);
// Reads the entry (core, TLA, instance and entry 0) and gets the field from it.
tev_status read_field(u32 asic, kel_field_ref f, u32* value);

void event_reset_for_tests();
void intr_reset_for_tests();

}  // namespace kel
