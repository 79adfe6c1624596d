// Network-port lane engine (NUG): where a port, named by its instance, SerDes
// index and port mode, lies on the data lanes; the lane resets of every layer
// with their assert and release orders; the instance soft reset, signal detect
// and SerDes select.
#include <iterator>

#include "nug_internal.h"

namespace nug::mgig {
#define NUG_AN(word, n) \
  fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn##word##_anCtlLn##n
#define NUG_AN_LOW(n) \
  fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn15_0_anCtlLnN[n]
const kel_field_ref an_ctl[kDataLanes] = {
    NUG_AN_LOW(0),     NUG_AN_LOW(1),     NUG_AN_LOW(2),     NUG_AN_LOW(3),     NUG_AN_LOW(4),
    NUG_AN_LOW(5),     NUG_AN_LOW(6),     NUG_AN_LOW(7),     NUG_AN_LOW(8),     NUG_AN_LOW(9),
    NUG_AN_LOW(10),    NUG_AN_LOW(11),    NUG_AN_LOW(12),    NUG_AN_LOW(13),    NUG_AN_LOW(14),
    NUG_AN_LOW(15),    NUG_AN(19_16, 16), NUG_AN(19_16, 17), NUG_AN(19_16, 18), NUG_AN(19_16, 19),
    NUG_AN(19_16, 20), NUG_AN(19_16, 21), NUG_AN(19_16, 22), NUG_AN(19_16, 23), NUG_AN(31_24, 24),
    NUG_AN(31_24, 25), NUG_AN(31_24, 26), NUG_AN(31_24, 27), NUG_AN(31_24, 28), NUG_AN(31_24, 29),
    NUG_AN(31_24, 30), NUG_AN(31_24, 31),
};
#undef NUG_AN_LOW
#undef NUG_AN
}  // namespace nug::mgig

namespace {

constexpr u16 kNoPort = 32;
constexpr u32 kPortModes = 11;

// First data lane of the port each SerDes index serves, per port mode; 32
// where the SerDes carries no port. Modes 8 and 9 have no port (their rows
// repeat mode 0 but the lookups refuse them first).
constexpr u16 data_lane_map[kPortModes][nug::kPmaLanes] = {
    {0, 4, 8, 12, 16, 20, 24, 28},                       // 0: 10G
    {0, 4, 8, 12, 16, 20, 24, 28},                       // 1: SXI2
    {0, 4, 8, 12, 16, 20, 24, 28},                       // 2: SXI4
    {0, 4, 8, 12, kNoPort, kNoPort, kNoPort, kNoPort},   // 3: 25G
    {0, 4, 8, 12, 16, 20, kNoPort, kNoPort},             // 4: DXI2
    {0, 4, 8, 12, 16, 20, kNoPort, kNoPort},             // 5: DXI4
    {0, 0, 0, 0, 16, 16, 16, 16},                        // 6: 40G over four lanes
    {0, 0, kNoPort, kNoPort, 16, 16, kNoPort, kNoPort},  // 7: 40G over two lanes
    {0, 4, 8, 12, 16, 20, 24, 28},                       // 8
    {0, 4, 8, 12, 16, 20, 24, 28},                       // 9
    {0, 0, 0, 0, kNoPort, kNoPort, kNoPort, kNoPort},    // 10: 100G
};
// Data lanes one SerDes index addresses, per port mode.
constexpr u16 kDataLanesOfSerdes[kPortModes] = {1, 2, 4, 1, 2, 4, 4, 4, 0, 0, 4};
// Data lane to data-lane register group: the identity. The lookups hand out
// pointers into it.
constexpr u16 kLaneTable[nug::kDataLanes] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                             16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// The index into kLaneTable of the first data lane, or false.
bool first_lane(u32 mode, u32 serdes, u16* index) {
  if (serdes >= nug::kPmaLanes || mode >= kPortModes || mode == 8 || mode == 9) return false;
  const u16 d = data_lane_map[mode][serdes];
  if (d >= nug::kDataLanes) return false;
  *index = d;
  return true;
}

// ---------------------------------------------------------------------------
// Lane resets

// PMA lanes of a port: four from the SerDes index in modes 6 and 10, two in
// mode 7, one otherwise; no lookup, every mode taken.
u32 pma_lanes_of(u32 mode) { return mode == 6 || mode == 10 ? 4 : mode == 7 ? 2 : 1; }

using tev::lanes::set_lanes;

tev_status data_lane_reset(u32 asic, u32 inst, u32 serdes, u32 mode, u32 assert_reset,
                           const kel_field_ref& f) {
  return tev::lanes::data_lanes_reset(nug::kBlock, asic, inst, serdes, mode, assert_reset, f);
}

tev_status pma_lane_reset(u32 asic, u32 inst, u32 serdes, u32 mode, u32 assert_reset,
                          const kel_field_ref& f) {
  return set_lanes(asic, inst, f, tev::lanes::span_mask(nug::kBlock, serdes, pma_lanes_of(mode)),
                   assert_reset);
}

// A refused FC-FEC release reads the field and writes nothing.
tev_status fc_fec_reset(u32 asic, u32 inst, u32 serdes, u32 mode, u32 assert_reset, const kel_field_ref& f) {
  return tev::lanes::fc_fec_reset(nug::kBlock, asic, inst, serdes, mode, assert_reset, f);
}

using tev::level;
using tev::reset_step;

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Lane maps

tev_status _tev_nug_get_data_lane(u32 mode, u32 serdes, u16* lane) {
  if (!lane) return ERR_ASIC_SW_NULL_PARAM;
  u16 i = 0;
  if (!first_lane(mode, serdes, &i)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *lane = kLaneTable[i];
  return ERR_ASIC_SW_OK;
}

tev_status _tev_nug_get_data_lanes(u32 mode, u32 serdes, u16* count, const u16** lanes) {
  if (!count || !lanes) return ERR_ASIC_SW_NULL_PARAM;
  u16 i = 0;
  if (!first_lane(mode, serdes, &i)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *count = kDataLanesOfSerdes[mode];
  *lanes = &kLaneTable[i];
  return ERR_ASIC_SW_OK;
}

// ---------------------------------------------------------------------------
// Lane resets

tev_status tev_nug_mac_tx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return data_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::mac_tx_rst);
}
tev_status tev_nug_mac_rx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return data_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::mac_rx_rst);
}
tev_status tev_nug_pcs_tx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return data_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::pcs_tx_rst);
}
tev_status tev_nug_pcs_rx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return data_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::pcs_rx_rst);
}
tev_status tev_nug_mgig_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return data_lane_reset(asic, inst, serdes, mode, assert_reset, nug::mgig::lane_rst);
}
tev_status tev_nug_fec_tx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return pma_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::fec_tx_rst);
}
tev_status tev_nug_fec_rx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return pma_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::fec_rx_rst);
}
tev_status tev_nug_pma_tx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return pma_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::pma_tx_rst);
}
tev_status tev_nug_pma_rx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return pma_lane_reset(asic, inst, serdes, mode, assert_reset, nug::top::pma_rx_rst);
}
tev_status tev_nug_fc_fec_tx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return fc_fec_reset(asic, inst, serdes, mode, assert_reset, nug::top::fc_fec_tx_rst);
}
tev_status tev_nug_fc_fec_rx_lane_reset(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 assert_reset) {
  return fc_fec_reset(asic, inst, serdes, mode, assert_reset, nug::top::fc_fec_rx_rst);
}

tev_status tev_nug_mac_rx_single_lane_reset(u32 asic, u32, u32 inst, u32 data_lane, u32 assert_reset) {
  return set_lanes(asic, inst, nug::top::mac_rx_rst, tev::lanes::lane_bit(nug::kBlock, data_lane),
                   assert_reset);
}

// ---------------------------------------------------------------------------
// Reset sequences

tev_status tev_nug_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode) {
  static constexpr reset_step kAssert[] = {
      {tev_nug_mac_tx_lane_reset, level::set},    {tev_nug_mac_rx_lane_reset, level::set},
      {tev_nug_pcs_tx_lane_reset, level::set},    {tev_nug_pcs_rx_lane_reset, level::set},
      {tev_nug_fec_tx_lane_reset, level::set},    {tev_nug_fec_rx_lane_reset, level::set},
      {tev_nug_pma_tx_lane_reset, level::set},    {tev_nug_pma_rx_lane_reset, level::set},
      {tev_nug_mgig_lane_reset, level::set},      {tev_nug_fc_fec_rx_lane_reset, level::set},
      {tev_nug_fc_fec_tx_lane_reset, level::set},
  };
  return tev::run_resets(kAssert, asic, core, inst, serdes, mode);
}

// Outside the 25G mode the two FC-FEC releases are refused: the result then
// carries ERR_ASIC_SW_INVALID_PARAM although every other reset was released.
tev_status tev_nug_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode) {
  static constexpr reset_step kDeassert[] = {
      {tev_nug_pma_rx_lane_reset, level::clear}, {tev_nug_fc_fec_rx_lane_reset, level::clear},
      {tev_nug_fec_rx_lane_reset, level::clear}, {tev_nug_pcs_rx_lane_reset, level::clear},
      {tev_nug_mac_rx_lane_reset, level::clear}, {tev_nug_mac_tx_lane_reset, level::clear},
      {tev_nug_mgig_lane_reset, level::clear},   {tev_nug_pcs_tx_lane_reset, level::clear},
      {tev_nug_fec_tx_lane_reset, level::clear}, {tev_nug_fc_fec_tx_lane_reset, level::clear},
      {tev_nug_pma_tx_lane_reset, level::clear},
  };
  return tev::run_resets(kDeassert, asic, core, inst, serdes, mode);
}

tev_status tev_nug_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                  u32 assert_reset) {
  static constexpr reset_step kReceive[] = {
      {tev_nug_pma_rx_lane_reset, level::given},
      {tev_nug_fec_rx_lane_reset, level::given},
      {tev_nug_pcs_rx_lane_reset, level::given},
  };
  return tev::run_resets(kReceive, asic, core, inst, serdes, mode, assert_reset);
}

// The port object checks the PMA step alone: the FEC and PCS steps before it
// are made but not reported.
tev_status tev_nug_deassert_transmit_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                   u32 assert_reset) {
  (void)tev_nug_fec_tx_lane_reset(asic, core, inst, serdes, mode, assert_reset);
  (void)tev_nug_pcs_tx_lane_reset(asic, core, inst, serdes, mode, assert_reset);
  return tev_nug_pma_tx_lane_reset(asic, core, inst, serdes, mode, assert_reset);
}

// ---------------------------------------------------------------------------
// Instance soft reset, signal detect, SerDes select

tev_status tev_nug_kvrn_soft_reset(u32 asic, u32, u32 inst, u32 value) {
  return tev::field_write(asic, fld::NugKvrnSoftReset_rst, nug::in(inst), value);
}

tev_status tev_nug_kvrn_get_soft_reset(u32 asic, u32, u32 inst, u8* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  const tev_status st = tev::read_or_zero(asic, fld::NugKvrnSoftReset_rst, nug::in(inst), &v);
  *out = v != 0;
  return st;
}

// The signal-detect bit of a SerDes is taken within 16 bits: an index from 16
// on changes nothing, one from 8 to 15 is refused by the field's width.
tev_status tev_nug_set_kvrn_sig_detect(u32 asic, u32, u32 inst, u32 serdes, u32 set) {
  constexpr u32 kSigDetectBits = 16;
  return set_lanes(asic, inst, fld::NugKvrnIgnoreSigDetect_sigDetectEn,
                   tev::bit_within(serdes, kSigDetectBits), set);
}

tev_status tev_nug_serdes_select(u32 asic, u32, u32 inst, u32 serdes, u32 select) {
  return set_lanes(asic, inst, fld::NugSerdesSel_serdesSel, tev::lanes::lane_bit(nug::kBlock, serdes),
                   select);
}

}  // extern "C"
