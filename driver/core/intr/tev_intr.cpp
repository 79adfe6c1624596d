// Interrupt set-up: the vector groups of every ASIC, the registration of the
// host's event classes (callback, parse function of the class's vector,
// unmask of the source) and the thin wrappers over the access layer's
// interrupt switches.
#include "tev_intr.h"

namespace tev::intr {

void append_bits(tev_port_list* list, u32 word, u32 base) {
  for (u32 b = 0; b < 32; ++b)
    if (word & (u32{1} << b)) append(list, static_cast<u16>(base + b));
}

}  // namespace tev::intr

namespace {

using namespace tev::intr;

// The interrupt group each source signals (the access layer's group numbers).
// The last two registers are the level-0 TLA registers under the names of the
// one variant whose database has them; the others answer 0x10.
const tev::field_value kVectorGroups[] = {
    {fld::TrePxc0SpqCpuIntAVecGrpDisReg_intvector, u16{ASIC_INTR_GROUP_CPU_QUEUE}},
    {fld::TrePxc0CdeIntAVecGrpDisReg_intvector, u16{ASIC_INTR_GROUP_OFFLOAD}},
    {fld::TrePxc0MiscIoVecGrpDisReg_intvector, u16{ASIC_INTR_GROUP_MISC}},
    {fld::TrePxc0MSIfromSwIntAReqVecReg_swintvector, u16{ASIC_INTR_GROUP_MISC}},
    {fld::TrePxc0MSIfromSwIntBReqVecReg_swintvector, u16{ASIC_INTR_GROUP_MISC}},
    {fld::TrePxc0MSIfromSwIntCReqVecReg_swintvector, u16{ASIC_INTR_GROUP_MISC}},
    {fld::TrePxc0SpqOobIntAVecGrpDisReg_intvector, u16{ASIC_INTR_GROUP_OOB}},
    {fld::TrePxc0Lvl0HalvoVecGrpDisReg_intvector, u16{ASIC_INTR_GROUP_TLA_L0}},
    {fld::TrePxc0Lvl0HalvoTlaStatusMaskReg_asicstatusmask, u16{1}},
};

// Workaround: the interrupt clock's base count, and every group's message
// disable bit set.
const tev::field_value kVectorWorkaround[] = {
    {fld::BspClkIntControlReg_baseCount, u16{1}},
    {fld::TrePxc0CdeIntAVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc0SpqCpuIntAVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc1CdeIntDVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc1SpqCpuIntDVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc1SpqOobIntDVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc0SpqOobIntAVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc0Lvl0HalvoVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc0Lvl1HalvoVecGrpDisReg_intgrpdismsi, u16{1}},
    {fld::TrePxc0MiscIoVecGrpDisReg_intgrpdismsi, u16{1}},
};

// The vector groups of one ASIC; an ASIC the embedded CPU drives keeps its own.
tev_status program_vector_groups(u32 asic, bool on_cpu) {
  if (on_cpu) return ERR_ASIC_SW_OK;
  tev_status st = tev::field_writes(asic, {}, kVectorGroups, tev::on_fail::or_all);
  if (workaround()) st |= tev::field_writes(asic, {}, kVectorWorkaround, tev::on_fail::or_all);
  return st;
}

// An event class with a registration operation of the common shape.
using unmask_fn = tev_status (*)(u32 asic, u32 core);
struct event_binding {
  u32 event_class;
  u32 vector;
  asic_intr_handler parse;
  unmask_fn unmask;  // null: the source needs no unmask
};

constexpr event_binding kPacketTx{TEV_EVENT_PACKET_TX, 95, packet_parse_events,
                                  tev_intr_enable_mask_packet_tx};
constexpr event_binding kPacketRx{TEV_EVENT_PACKET_RX, 96, packet_parse_events,
                                  tev_intr_enable_mask_packet_rx};
constexpr event_binding kLearning{TEV_EVENT_L2_LRN_OFFLOAD, 97, offload_parse_events,
                                  [](u32 asic, u32) { return tev_intr_enable_mask_offload(asic); }};
constexpr event_binding kGpio{TEV_EVENT_GPIO, 102, misc_parse_events,
                              [](u32 asic, u32) { return tev_intr_enable_mask_gpio(asic); }};
constexpr event_binding kOobTx{TEV_EVENT_OOB_TX, 98, oob_parse_events, nullptr};
constexpr event_binding kSifBallot{TEV_EVENT_SIF_BLT_DONE, 90, sif_parse_events,
                                   tev_intr_enable_mask_tla_sif_blt};
constexpr event_binding kSifLink{TEV_EVENT_SIF_RAC_LINK, 90, sif_parse_events,
                                 tev_intr_enable_mask_tla_sif_link_status};
constexpr event_binding kNif{TEV_EVENT_NIF_AUTONEG, 60, nif_parse_events, nullptr};
constexpr event_binding kPbc{TEV_EVENT_PBC_HEAD_INVALID, 63, pbc_parse_events,
                             tev_intr_enable_mask_tla_pbc_head_invalid};

// Every step runs whatever the earlier ones returned.
tev_status register_class(const event_binding& b, u32 asic, u32 core, tev_event_handler handler) {
  tev_status st = asic_register_event_handler(b.event_class, handler);
  st |= asic_register_intr_handler(asic, core, b.vector, 0, b.parse);
  if (b.unmask) st |= b.unmask(asic, core);
  return st;
}

constexpr u32 kSwIntrVectors[] = {105, 106, 107};
constexpr u32 kGpioVector = 102;

// The MACsec threshold vector: 92 for instance 1 and 91 for instance 0 on core
// 0; a further core asks for 111, which the access layer refuses.
u32 macsec_vector(u32 core, u32 instance) {
  if (core != 0) return 111;
  return instance == 1 ? 92 : 91;
}

}  // namespace

extern "C" {

tev_status tev_intr_init(u32 asic) { return asic_intr_init() | tev_intr_vector_init(asic); }

tev_status tev_intr_infra_init(u32 asic) { return tev_intr_vector_init(asic) | tev_intr_uCode_init(asic); }

tev_status tev_intr_vector_init(u32) {
  return last_of_every_asic([](u32 asic, bool on_cpu) {
    return program_vector_groups(asic, on_cpu) | tev_enable_gpio_intr(asic, 1);
  });
}

tev_status tev_register_intr_packet_tx(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kPacketTx, asic, core, h);
}
tev_status tev_register_intr_packet_rx(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kPacketRx, asic, core, h);
}
tev_status tev_register_intr_l2_lrn_offload(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kLearning, asic, core, h);
}
tev_status tev_register_intr_gpio(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kGpio, asic, core, h);
}
tev_status tev_register_intr_oob_tx(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kOobTx, asic, core, h);
}
tev_status tev_register_intr_sif_blt_done(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kSifBallot, asic, core, h);
}
tev_status tev_register_intr_sif_rac_link_status(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kSifLink, asic, core, h);
}
tev_status tev_register_intr_nif(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kNif, asic, core, h);
}
tev_status tev_register_intr_pbc_head_invalid(u32 asic, u32 core, tev_event_handler h) {
  return register_class(kPbc, asic, core, h);
}

tev_status tev_register_intr_sw_intr(u32 asic, u32 core, tev_event_handler h) {
  tev_status st = asic_register_event_handler(TEV_EVENT_SW_INTR, h);
  for (u32 vector : kSwIntrVectors)
    st |= asic_register_intr_handler(asic, core, vector, 0, misc_parse_events);
  return st;
}

tev_status tev_register_intr_macsec_pn_thr(u32 asic, u32 core, tev_event_handler h) {
  u8 first = 0, last = 0;
  tev_macsec_get_min_max_msc_tla_inst_id(&first, &last, static_cast<macsec_direction>(0));
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 instance = first; instance <= last; ++instance) {
    st |= asic_register_event_handler(TEV_EVENT_MACSEC_PN_THR, h);
    st |= asic_register_intr_handler(asic, core, macsec_vector(core, instance), 0, macsec_parse_events);
    st |= tev_intr_enable_mask_msc_pn_thr(asic, core, instance);
  }
  return st;
}

tev_status tev_unregister_intr_gpio(u32 asic, u32 core) {
  return asic_unregister_intr_handler(asic, core, kGpioVector, 0);
}

tev_status tev_zmra_event_wait(void) { return asic_event_wait(); }
tev_status tev_zmra_set_vexo_converge_in_progress(u8 flag) {
  return asic_set_vexo_converge_in_progress(flag);
}
u8 tev_clear_misc_intr_by_app(u8 flag) { return asic_clear_misc_intr_by_app(flag); }
tev_status tev_set_gic_gpio_mask(u32 asic, const u32 mask[4]) { return asic_set_gic_gpio_mask(asic, mask); }
tev_status tev_get_gic_gpio_mask(u32 asic, u32 mask[4]) { return asic_get_gic_gpio_mask(asic, mask); }
tev_status tev_reset_gic_gpio_mask(u32 asic) { return asic_reset_gic_gpio_mask(asic); }

}  // extern "C"
