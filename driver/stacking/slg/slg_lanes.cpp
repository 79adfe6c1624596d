// Stack-port lane engine (SLG): how a stack port, named by its instance, first
// PMA lane and port mode, lies on PMA lanes, data lanes and user lanes; the
// lane resets of every sublayer with their assert and release orders; the
// instance soft reset, the SerDes select and two lane status reads.
#include <iterator>

#include "slg_internal.h"

namespace {

// The lane maps hand out pointers into these tables.
constexpr u16 kDataLaneTable[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr u16 kUserLanesU1[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr u16 kUserLanesU2[16] = {0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15};

// How a port mode lays a port out.
struct mode_layout {
  u16 pma_lanes;          // 0: the lane maps refuse the mode
  u16 data_lanes;         // data lanes of the port
  u16 data_stride;        // the port's data lanes start at data table[data_stride * lane]
  u16 first_data_stride;  // ... and its first data lane alone is data table[first_data_stride * lane]
  const u16* user_table;
  u16 user_stride;  // the port's user lanes start at user_table[user_stride * lane]
  u16 user_lanes;
  u16 max_lane;  // highest first lane the user-lane maps take
};
constexpr mode_layout kRefused{};
constexpr mode_layout kOneLaneU1{1, 1, 1, 1, kUserLanesU1, 1, 1, 11};
constexpr mode_layout kOneLaneU2{1, 1, 1, 1, kUserLanesU2, 2, 2, 7};
// Mode 10's first data lane is taken at the lane itself, its list at twice the lane.
constexpr mode_layout kModes[] = {
    kOneLaneU1,                           // 0
    kOneLaneU1,                           // 1
    kOneLaneU2,                           // 2
    kOneLaneU2,                           // 3
    kRefused,                             // 4
    kRefused,                             // 5
    kRefused,                             // 6
    {2, 4, 2, 2, kUserLanesU1, 2, 4, 7},  // 7
    kRefused,                             // 8
    kRefused,                             // 9
    {4, 4, 2, 1, kUserLanesU1, 2, 4, 7},  // 10
};

const mode_layout* layout(u32 mode) {
  return mode < std::size(kModes) && kModes[mode].pma_lanes ? &kModes[mode] : nullptr;
}

// ---------------------------------------------------------------------------
// Lane resets: bit 0 is the field's first lane.

using tev::lanes::set_lanes;

// PMA lanes lane to lane + n - 1, n from the mode.
tev_status pma_lane_mask(u32 mode, u32 lane, u64* mask) {
  u16 n = 0;
  if (tev_status st = _tev_slg_get_num_of_pma_lane(mode, &n)) return st;
  *mask = tev::lanes::span_mask(slg::kBlock, lane, n);
  return ERR_ASIC_SW_OK;
}

// Resets over the port's data lanes or PMA lanes; a refusal comes before any access.
tev_status data_reset(u32 asic, u32 inst, u32 lane, u32 mode, u32 flag, const kel_field_ref& f) {
  return tev::lanes::data_lanes_reset(slg::kBlock, asic, inst, lane, mode, flag, f);
}
tev_status pma_lanes_reset(u32 asic, u32 inst, u32 lane, u32 mode, u32 flag, const kel_field_ref& f) {
  u64 mask = 0;
  if (tev_status st = pma_lane_mask(mode, lane, &mask)) return st;
  return set_lanes(asic, inst, f, mask, flag);
}

// PMA lane resets: a mode outside the lane maps is refused after the read.
tev_status pma_reset(u32 asic, u32 inst, u32 lane, u32 mode, u32 flag, const kel_field_ref& f) {
  u64 mask = 0;
  if (pma_lane_mask(mode, lane, &mask)) return tev::lanes::read_then_refuse(slg::kBlock, asic, inst, f);
  return set_lanes(asic, inst, f, mask, flag);
}

// FC-FEC resets: the lane's bit may be set in every mode, released only in mode 2.
tev_status fc_fec_reset(u32 asic, u32 inst, u32 lane, u32 mode, u32 flag, const kel_field_ref& f) {
  return tev::lanes::fc_fec_reset(slg::kBlock, asic, inst, lane, mode, flag, f);
}

using tev::level;
using tev::reset_step;

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Lane maps

tev_status _tev_slg_get_data_lane(u32 mode, u32 lane, u16* data_lane) {
  if (!data_lane) return ERR_ASIC_SW_NULL_PARAM;
  const mode_layout* m = layout(mode);
  if (lane >= slg::kPmaLanes || !m) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *data_lane = kDataLaneTable[m->first_data_stride * lane];
  return ERR_ASIC_SW_OK;
}

tev_status _tev_slg_get_data_lanes(u32 mode, u32 lane, u16* count, const u16** lanes) {
  if (!count || !lanes) return ERR_ASIC_SW_NULL_PARAM;
  const mode_layout* m = layout(mode);
  if (lane >= slg::kPmaLanes || !m) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *count = m->data_lanes;
  *lanes = &kDataLaneTable[m->data_stride * lane];
  return ERR_ASIC_SW_OK;
}

tev_status _tev_slg_get_num_of_pma_lane(u32 mode, u16* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  const mode_layout* m = layout(mode);
  if (!m) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *count = m->pma_lanes;
  return ERR_ASIC_SW_OK;
}

tev_status _tev_slg_get_user_lane(u32 mode, u32 lane, u16* user_lane) {
  if (!user_lane) return ERR_ASIC_SW_NULL_PARAM;
  const mode_layout* m = layout(mode);
  if (!m || lane > m->max_lane) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *user_lane = m->user_table[m->user_stride * lane];
  return ERR_ASIC_SW_OK;
}

// The count is given before the lane is checked.
tev_status _tev_slg_get_user_lanes(u32 mode, u32 lane, u16* count, const u16** lanes) {
  if (!count || !lanes) return ERR_ASIC_SW_NULL_PARAM;
  const mode_layout* m = layout(mode);
  if (!m) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *count = m->user_lanes;
  if (lane > m->max_lane) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *lanes = &m->user_table[m->user_stride * lane];
  return ERR_ASIC_SW_OK;
}

// The port's master MAC is its first user lane.
tev_status tev_slg_get_master_mac_id(u32 mode, u32 lane, u16* id) {
  return _tev_slg_get_user_lane(mode, lane, id);
}

// ---------------------------------------------------------------------------
// Lane resets

tev_status tev_slg_mac_tx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return data_reset(asic, inst, lane, mode, flag, slg::top::mac_tx_rst);
}
tev_status tev_slg_mac_rx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return data_reset(asic, inst, lane, mode, flag, slg::top::mac_rx_rst);
}
tev_status tev_slg_pcs_tx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return data_reset(asic, inst, lane, mode, flag, slg::top::pcs_tx_rst);
}
tev_status tev_slg_pcs_rx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return data_reset(asic, inst, lane, mode, flag, slg::top::pcs_rx_rst);
}
tev_status tev_slg_mgig_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return data_reset(asic, inst, lane, mode, flag, slg::mgig::lane_rst);
}
tev_status tev_slg_fec_tx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return pma_lanes_reset(asic, inst, lane, mode, flag, slg::top::fec_tx_rst);
}
tev_status tev_slg_fec_rx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return pma_lanes_reset(asic, inst, lane, mode, flag, slg::top::fec_rx_rst);
}
tev_status tev_slg_set_kvrn_ignore_sig_detect(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return pma_lanes_reset(asic, inst, lane, mode, flag, fld::SlgKvrnIgnoreSigDetect_sigDetectEn);
}
tev_status tev_slg_pma_tx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return pma_reset(asic, inst, lane, mode, flag, slg::top::pma_tx_rst);
}
tev_status tev_slg_pma_rx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return pma_reset(asic, inst, lane, mode, flag, slg::top::pma_rx_rst);
}
tev_status tev_slg_fc_fec_tx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return fc_fec_reset(asic, inst, lane, mode, flag, slg::top::fc_fec_tx_rst);
}
tev_status tev_slg_fc_fec_rx_lane_reset(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return fc_fec_reset(asic, inst, lane, mode, flag, slg::top::fc_fec_rx_rst);
}
tev_status tev_slg_mac_rx_single_lane_reset(u32 asic, u32, u32 inst, u32 data_lane, u32 flag) {
  return set_lanes(asic, inst, slg::top::mac_rx_rst, tev::lanes::lane_bit(slg::kBlock, data_lane), flag);
}
tev_status tev_slg_serdes_select(u32 asic, u32, u32 inst, u32 lane, u32 flag) {
  return set_lanes(asic, inst, fld::SlgSerdesSel_serdesSel, tev::lanes::lane_bit(slg::kBlock, lane), flag);
}

// ---------------------------------------------------------------------------
// Reset sequences

// Every sublayer into reset, transmit side first; signal detect stops being ignored.
tev_status tev_slg_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode) {
  static constexpr reset_step kAssert[] = {
      {tev_slg_mgig_lane_reset, level::set},   {tev_slg_fec_tx_lane_reset, level::set},
      {tev_slg_pma_tx_lane_reset, level::set}, {tev_slg_pcs_tx_lane_reset, level::set},
      {tev_slg_mac_tx_lane_reset, level::set}, {tev_slg_set_kvrn_ignore_sig_detect, level::clear},
      {tev_slg_mac_rx_lane_reset, level::set}, {tev_slg_pcs_rx_lane_reset, level::set},
      {tev_slg_pma_rx_lane_reset, level::set}, {tev_slg_fec_rx_lane_reset, level::set},
  };
  return tev::run_resets(kAssert, asic, core, inst, lane, mode);
}

// The FEC resets are released only on a port with FEC; MAC receive and
// multi-gig stay in reset until the link is up.
tev_status tev_slg_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 fec_on) {
  static constexpr reset_step kDeassert[] = {
      {tev_slg_mac_tx_lane_reset, level::clear},        {tev_slg_pcs_tx_lane_reset, level::clear},
      {tev_slg_fec_tx_lane_reset, level::not_given},    {tev_slg_pma_tx_lane_reset, level::clear},
      {tev_slg_set_kvrn_ignore_sig_detect, level::set}, {tev_slg_pma_rx_lane_reset, level::clear},
      {tev_slg_fec_rx_lane_reset, level::not_given},    {tev_slg_pcs_rx_lane_reset, level::clear},
  };
  // The FEC resets are held on a port without FEC: the flag is the FEC setting.
  return tev::run_resets(kDeassert, asic, core, inst, lane, mode, fec_on);
}

tev_status tev_slg_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                  u32 flag) {
  static constexpr reset_step kReceive[] = {
      {tev_slg_pma_rx_lane_reset, level::given},
      {tev_slg_fec_rx_lane_reset, level::given},
      {tev_slg_pcs_rx_lane_reset, level::given},
  };
  return tev::run_resets(kReceive, asic, core, inst, lane, mode, flag);
}

tev_status tev_slg_deassert_transmit_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                   u32 flag) {
  static constexpr reset_step kTransmit[] = {
      {tev_slg_fec_tx_lane_reset, level::given},
      {tev_slg_pcs_tx_lane_reset, level::given},
      {tev_slg_pma_tx_lane_reset, level::given},
  };
  return tev::run_resets(kTransmit, asic, core, inst, lane, mode, flag);
}

tev_status tev_slg_kvrn_soft_reset(u32 asic, u32, u32 inst, u32 value) {
  return tev::field_write(asic, fld::SlgKvrnSoftReset_rst, slg::in(inst), value);
}

// Whole-field writes in every instance.
tev_status tev_slg_mac_txrx_reset(u32 asic, u32, u32 tx_flag, u32 rx_flag) {
  constexpr u32 kAllDataLanes = (1u << slg::kDataLanes) - 1;
  const tev::field_value resets[] = {{slg::top::mac_tx_rst, tx_flag ? kAllDataLanes : 0},
                                     {slg::top::mac_rx_rst, rx_flag ? kAllDataLanes : 0}};
  return tev::field_writes(asic, {.tla = tev::kAllTlas}, resets, tev::on_fail::or_all);
}

// ---------------------------------------------------------------------------
// Lane status

tev_status tev_slg_get_kvrn_pcs_status(u32 asic, u32, u32 inst, u32 entry, u8* status) {
  if (!status) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::SlgKvrn3aPcsStatus_kvrn3aLinkFaultStatus,
                         {.tla = static_cast<u8>(inst), .entry = entry}, status);
}

// Whether the port's first data lane receives; the lane is read before the
// output pointer is checked.
tev_status tev_slg_pcs_data_reception(u32 asic, u32, u32 inst, u32 lane, u32* up, u32 mode) {
  u16 d = 0;
  if (tev_status st = _tev_slg_get_data_lane(mode, lane, &d)) return st;
  if (d >= slg::kDataLanes) return ERR_ASIC_SW_INVALID_PARAM;
  u32 v = 0;
  const tev_status st = tev::field_read(asic, slg::pcs::lane_up[d], slg::in(inst), &v);
  if (!up) return ERR_ASIC_SW_INVALID_PARAM;
  *up = v;
  return st;
}

}  // extern "C"
