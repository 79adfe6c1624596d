// Scheduler time wheels, the ESM enable and read-back, ESM port-group profiles.
#include <functional>

#include "queueing/egress_fixture.h"
#include "vtlog_capture.h"

namespace {

using SchedWheels = Egress;

// The rows run in order on one register image, so each row's expectations start from the fields
// the previous row left. The refused row passes only because the row before it set enable 0 and
// change 1, so reordering the rows breaks it. For on 1 the enable reads 1 and the change bit 0,
// and for on 0 they read 0 and 1.
TEST_F(SchedWheels, EsmEnableSetsTheChangeBitToTheInverse) {
  const struct {
    u32 on;
    u64 enable, change;
    tev_status st;
  } rows[] = {
      {1, 1, 0, ERR_ASIC_SW_OK},
      {0, 0, 1, ERR_ASIC_SW_OK},
      // Both writes are refused; the fields keep the last values.
      {2, 0, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.on);
    EXPECT_EQ(tev_qim_esm_enable(0, 0, r.on), r.st);
    EXPECT_EQ(get(fld::EsmControl_esmEnable), r.enable);
    EXPECT_EQ(get(fld::EsmControl_timeWheelChangeActive), r.change);
  }
  // The start-stop form leaves the change bit alone.
  EXPECT_EQ(tev_dp_esm_start_stop(0, 0, 1), ERR_ASIC_SW_OK);
  // Enable becomes 1 while the change bit keeps the 1 left by the refused row, so this call writes
  // only the enable field.
  EXPECT_EQ(get(fld::EsmControl_esmEnable), 1u);
  EXPECT_EQ(get(fld::EsmControl_timeWheelChangeActive), 1u);
}

TEST_F(SchedWheels, SingleFieldWritersAddressTheirFieldAndSlot) {
  // The last PBC slot comes from the table's own entry count, so the rows fit whichever wheel size
  // the variant has (128 or 192, see WheelSizes).
  const u32 pbc_last = entries(reg::PbcPesTimeWheel) - 1;
  const struct {
    const char* name;
    // std::function is used instead of a plain function pointer because the PBC rows' lambdas
    // capture pbc_last by copy.
    std::function<tev_status()> call;
    kel_field_ref field;
    u32 entry;
    u64 value;
  } rows[] = {
      {"esm change", [] { return tev_dp_esm_enable_timewheel_change(0, 0, 0, 1); },
       fld::EsmControl_timeWheelChangeActive, 0, 1},
      {"esm size", [] { return tev_dp_esm_set_timewheel_size(0, 0, 0, 191); }, fld::EsmControl_timeWheelSize,
       0, 191},
      {"esm valid", [] { return tev_dp_esm_set_timewheel_valid(0, 0, 0, 191, 1); }, fld::EsmTimeWheel_valid,
       191, 1},
      {"esm group", [] { return tev_dp_esm_set_timewheel_entry(0, 0, 0, 7, 58); },
       fld::EsmTimeWheel_portGroup, 7, 58},
      {"ism size", [] { return tev_qim_ism_set_timewheel_size(0, 0, 60); }, fld::IsmControl_timeWheelSize, 0,
       60},
      {"pbc size", [] { return tev_dp_pbc_set_timewheel_size(0, 0, 0, 100); },
       fld::PbcPesControl_timeWheelSize, 0, 100},
      {"pbc change", [] { return tev_dp_pbc_enable_timewheel_change(0, 0, 0, 1); },
       fld::PbcPesControl_timeWheelChangeActive, 0, 1},
      {"pbc valid", [=] { return tev_dp_pbc_set_timewheel_valid(0, 0, 0, pbc_last, 1); },
       fld::PbcPesTimeWheel_valid, pbc_last, 1},
      {"pbc group", [=] { return tev_dp_pbc_set_timewheel_entry(0, 0, 0, pbc_last, 33); },
       fld::PbcPesTimeWheel_portGroup, pbc_last, 33},
      {"group enable", [] { return tev_dp_esm_enable_portgroup(0, 0, 0, 58, 1); },
       fld::EsmPortGroupProfile_enablePortGroup, 58, 1},
      {"data spec", [] { return tev_dp_esm_set_port_data_spec(0, 0, 0, 3, 1); },
       fld::EsmPortGroupProfile_enableDataSpeculation, 3, 1},
      {"cpu data spec", [] { return tev_dp_esm_set_cpu_port_data_spec(0, 0, 58, 1); },
       fld::EsmPortGroupProfile_enableDataSpeculation, 58, 1},
      {"rcp data spec", [] { return tev_dp_esm_set_rcp_port_data_spec(0, 0, 57, 1); },
       fld::EsmPortGroupProfile_enableDataSpeculation, 57, 1},
      {"spec rate", [] { return tev_dp_esm_set_spec_max_rate(0, 0, 4, 31); },
       fld::EsmPortGroupProfile_maxDequeueRate, 4, 31},
      {"rcp spec rate", [] { return tev_dp_esm_rcp_set_spec_max_rate(0, 0, 57, 2); },
       fld::EsmPortGroupProfile_maxDequeueRate, 57, 2},
  };
  // Each row checks the call's status and then the one field at the named entry, so a writer that
  // hits the wrong slot or field fails here.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.call(), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, r.entry), r.value);
  }
  // Slots and groups past their tables, values past their fields.
  EXPECT_EQ(tev_dp_esm_set_timewheel_valid(0, 0, 0, 192, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_pbc_set_timewheel_entry(0, 0, 0, pbc_last + 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_esm_enable_portgroup(0, 0, 0, 59, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_esm_set_timewheel_size(0, 0, 0, 256), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Size still reads 191, the value the "esm size" row wrote, so the refused 256 left the field
  // unchanged.
  EXPECT_EQ(get(fld::EsmControl_timeWheelSize), 191u);
}

// The slot is filled with all ones first. After the call the word is exactly 3 << 1 | 1 = 7, so
// the writer builds the whole word rather than changing one field in the old value.
TEST_F(SchedWheels, IsmSlotIsRebuiltWhole) {
  poke(reg::IsmTimeWheel, 5, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_qim_ism_set_timewheel_entry(0, 0, 5, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IsmTimeWheel, 5), 3u << 1 | 1u);
  // A group past the field writes nothing.
  watch();
  EXPECT_EQ(tev_qim_ism_set_timewheel_entry(0, 0, 5, 64), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(SchedWheels, EsmWheelReadBack) {
  put(fld::EsmControl_timeWheelSize, 120);
  put(fld::EsmControl_esmEnable, 1);
  put(fld::EsmTimeWheel_valid, 1, 191);
  put(fld::EsmTimeWheel_portGroup, 42, 191);
  // Every member starts at 9 so that any field the call does not fill is easy to see.
  esm_timewheel_state s{9, 9, 9, 9, 9};
  EXPECT_EQ(tev_qim_get_esm_timewheel(0, 0, 0, 191, &s), ERR_ASIC_SW_OK);
  // changeActive was never put and reads 0 from the fixture's image.
  EXPECT_EQ(s.changeActive, 0u);
  EXPECT_EQ(s.esmEnable, 1u);
  EXPECT_EQ(s.size, 120u);
  EXPECT_EQ(s.valid, 1u);
  EXPECT_EQ(s.portGroup, 42u);

  // A slot past the wheel is refused with a trace and a backtrace, not read,
  // and the process goes on.
  tev_platform_error_enabled = 0;
  watch();
  s = {9, 9, 9, 9, 9};
  EXPECT_EQ(tev_qim_get_esm_timewheel(0, 0, 0, 192, &s), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  tev_platform_error_enabled = 1;
  // The wheel table is not read for slot 192, but s.size still comes back as 120 while s.valid
  // stays 9. So the control register is read and copied out before the slot is bounds-checked.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::EsmTimeWheel), 0u);
  EXPECT_EQ(s.valid, 9u);
  EXPECT_EQ(s.size, 120u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "SDK:"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "backtrace"));

  EXPECT_EQ(tev_qim_get_esm_timewheel(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The first EsmControl read fails, its status is returned, and the wheel table is never read,
  // which again shows the control read comes first.
  kelfault::fail_nth("asic_reg_read", reg::EsmControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_esm_timewheel(0, 0, 0, 0, &s), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::EsmTimeWheel), 0u);
}

TEST_F(SchedWheels, WheelSizes) {
  u32 n = 0;
  EXPECT_EQ(_tev_esm_get_timewheel_entries(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 192u);
  EXPECT_EQ(_tev_dp_esm_get_timewheel_size(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 192u);
  EXPECT_EQ(_tev_dp_pbc_get_timewheel_size(&n), ERR_ASIC_SW_OK);
  // The PBC wheel has 128 slots when vn() is true and 192 otherwise. The ESM wheel has 192 in both
  // cases.
  EXPECT_EQ(n, vn() ? 128u : 192u);
  EXPECT_EQ(_tev_dp_pbc_get_timewheel_size(nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_esm_get_timewheel_entries(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// keep is 0x1C0000, bits 18 to 20. The check masks each word to bits 0 to 20 (0x1FFFFF), so those
// bits must survive next to the rewritten fields.
TEST_F(SchedWheels, PortGroupProfilesKeepTheOtherBits) {
  // Every bit set before: speculation, sharp rate and the super port group stay.
  const u32 keep = 0x7u << 18;
  const struct {
    const char* name;
    std::function<tev_status()> call;
    u32 group;
    // For example, the cpu row packs to 1 + 58 << 1 + 4 << 8 + 4 << 13 = 0x75 + 0x400 + 0x8000 =
    // 0x8475.
    u32 fields;  // enable | start << 1 | ports << 8 | rate << 13
  } rows[] = {
      {"cpu", [] { return tev_dp_esm_set_cpu_portgroup_profile(0); }, 58, 1 | 58 << 1 | 4 << 8 | 4 << 13},
      {"rcp", [] { return tev_dp_esm_set_rcp_portgroup_profile(0, 0, 0, 0); }, 57,
       1 | 57 << 1 | 4 << 8 | 1 << 13},
      {"network",
       [] {
         // The expected word reads these four values as ports 8, start 16, enable 0 and rate 3.
         const esm_port_group_params p{8, 16, 0, 3};
         return tev_dp_esm_set_nw_portgroup_profile(0, 0, 2, &p);
       },
       2, 0 | 16 << 1 | 8 << 8 | 3 << 13},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Every bit is set before the call, so any field the profile writer clears or changes shows up
    // in the masked word.
    poke(reg::EsmPortGroupProfile, r.group, 0, 0xFFFFFFFF);
    EXPECT_EQ(r.call(), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(reg::EsmPortGroupProfile, r.group) & 0x1FFFFF, r.fields | keep);
  }
  // A refused field keeps what was read and the entry is still written.
  const esm_port_group_params wide{40, 9, 1, 2};
  watch();
  EXPECT_EQ(tev_dp_esm_set_nw_portgroup_profile(0, 0, 2, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 1u);
  EXPECT_EQ(get(fld::EsmPortGroupProfile_numPorts, 2), 8u);
  EXPECT_EQ(get(fld::EsmPortGroupProfile_startPortNumber, 2), 9u);
  EXPECT_EQ(tev_dp_esm_set_nw_portgroup_profile(0, 0, 2, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // A failed read writes nothing.
  watch();
  kelfault::fail_nth("asic_reg_read", reg::EsmPortGroupProfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_esm_set_rcp_portgroup_profile(0, 0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::fail_nth("asic_reg_read", reg::EsmPortGroupProfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_esm_set_cpu_portgroup_profile(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

}  // namespace
