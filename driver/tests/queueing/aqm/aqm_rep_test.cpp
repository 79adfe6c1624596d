// Egress AQM replication: port information, private VLANs, multicast range and QoS maps.
#include "queueing/egress_fixture.h"

namespace {

using AqmRep = Egress;

// Each row gives a label and group, and the entry and slot they land in. The entry is group × 4 +
// label / 16 and the slot is label % 16, so label 37 in group 2 goes to entry 10, slot 5, and
// label 16 in group 255 to entry 1021, slot 0.
TEST_F(AqmRep, DataQosMapPlacesALabelByGroup) {
  const struct {
    u32 label, group, entry, field;
  } rows[] = {{37, 2, 10, 5}, {63, 0, 3, 15}, {0, 0, 0, 0}, {16, 255, 1021, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "label " << r.label << " group " << r.group);
    // The reset for each row lets the nonzero-word count below see only that row's writes.
    zemsim_test::reset();
    const aqm_rep_qos_entry e{
        .label = r.label, .queue = 5, .thresClass = 2, .group = r.group, .virtualQueue = 7};
    EXPECT_EQ(tev_qim_set_egress_data_repqostable(0, 0, &e), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::AqmRepPortQosTable_queueDataN[r.field], r.entry), 5u);
    EXPECT_EQ(get(fld::AqmRepPortQosTable_thresClassDataN[r.field], r.entry), 2u);
    EXPECT_EQ(get(fld::AqmRepPortQosTable_virtualQueueDataN[r.field], r.entry), 7u);
    u32 queue = 0, thres = 0, vq = 0;
    EXPECT_EQ(tev_get_aqm_rep_qos_queue_map(0, 0, r.label, r.group, &queue, &thres, &vq), ERR_ASIC_SW_OK);
    EXPECT_EQ(queue, 5u);
    EXPECT_EQ(thres, 2u);
    EXPECT_EQ(vq, 7u);
    // Only the label's own fields of the entry were written.
    u32 nonzero = 0;
    for (u32 w = 0; w < words(reg::AqmRepPortQosTable); ++w)
      nonzero += word(reg::AqmRepPortQosTable, r.entry, w) != 0;
    // The three fields of one slot may occupy at most three words, so a write anywhere else in the
    // entry would raise the count.
    EXPECT_LE(nonzero, 3u);
  }
}

TEST_F(AqmRep, DataQosMapRefusals) {
  u32 queue = 0, thres = 0, vq = 0;
  watch();
  // Label 64 does not exist; a group whose entry would reach the every-entry
  // wildcard (or wrap round to a small entry) is refused too.
  for (const aqm_rep_qos_entry& e :
       {aqm_rep_qos_entry{64, 0, 0, 0, 0}, aqm_rep_qos_entry{63, 0, 0, 0x3FFF, 0},
        aqm_rep_qos_entry{0, 0, 0, 0x40000000, 0}}) {
    SCOPED_TRACE(testing::Message() << e.label << " " << e.group);
    // With label 63, group 0x3FFF gives entry 0x3FFF × 4 + 3 = 0xFFFF. Group 0x40000000 gives
    // 0x100000000, which wraps to 0 in 32 bits. Both are refused, and so is their lookup.
    EXPECT_EQ(tev_qim_set_egress_data_repqostable(0, 0, &e), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(tev_get_aqm_rep_qos_queue_map(0, 0, e.label, e.group, &queue, &thres, &vq),
              ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  }
  EXPECT_EQ(tev_qim_set_egress_data_repqostable(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_aqm_rep_qos_queue_map(0, 0, 1, 1, &queue, nullptr, &vq), ERR_ASIC_SW_NULL_PARAM);
  // No refusal and no null pointer in this block reaches a register.
  EXPECT_EQ(accesses_logged(), 0u);
  // A group past the table: the access layer refuses it.
  const aqm_rep_qos_entry past{.label = 0, .queue = 1, .thresClass = 0, .group = 256, .virtualQueue = 0};
  // Group 256 gives entry 1024, which the access layer refuses as past the table.
  EXPECT_EQ(tev_qim_set_egress_data_repqostable(0, 0, &past), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // All three writes are made; a value too wide is reported, the others land.
  const aqm_rep_qos_entry wide{.label = 1, .queue = 8, .thresClass = 1, .group = 0, .virtualQueue = 1};
  // Queue 8 is too wide for its field, yet the virtual queue of label 1 in entry 0 is still
  // written.
  EXPECT_EQ(tev_qim_set_egress_data_repqostable(0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::AqmRepPortQosTable_virtualQueueDataN[1], 0), 1u);
}

TEST_F(AqmRep, CpuQosMapUsesTheGroupWordAsEntry) {
  // virtualQueueCpu is preset to 6 and the record's 1 never replaces it. Only queue and threshold
  // class land, in entry 200, which is the record's group.
  put(fld::AqmRepQosTable_virtualQueueCpu, 6, 200);
  const aqm_rep_qos_entry e{.label = 3, .queue = 4, .thresClass = 3, .group = 200, .virtualQueue = 1};
  EXPECT_EQ(tev_qim_set_egress_cpu_repqostable(0, 0, &e), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepQosTable_queueCpu, 200), 4u);
  EXPECT_EQ(get(fld::AqmRepQosTable_thresClassCpu, 200), 3u);
  EXPECT_EQ(get(fld::AqmRepQosTable_virtualQueueCpu, 200), 6u);
  EXPECT_EQ(tev_qim_set_egress_cpu_repqostable(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(AqmRep, PortInformationByAqmPort) {
  // Port 90 is AQM port 62.
  const u32 one = 1;
  EXPECT_EQ(tev_aqm_rep_portinfo_set_pvlan(0, 0, 90, &one), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepPortInfo_pvlan, 62), 1u);
  u32 pvlan = 0;
  EXPECT_EQ(tev_aqm_rep_portinfo_get_pvlan(0, 0, 90, &pvlan), ERR_ASIC_SW_OK);
  EXPECT_EQ(pvlan, 1u);

  // Setting only the top and bottom bits checks that the full 64-bit mask comes back intact. Port
  // 80 lands in entry 52.
  const u64 mask = 0x8000000000000001ull;
  EXPECT_EQ(tev_aqm_rep_portinfo_set_groupmask(0, 0, 80, &mask), ERR_ASIC_SW_OK);
  u64 got = 0;
  EXPECT_EQ(tev_aqm_rep_portinfo_get_groupmask(0, 0, 80, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, mask);
  EXPECT_EQ(get(fld::AqmRepPortInfo_groupMask, 52), mask);

  const u32 gpn = 0xFFF, bits = 5;
  // Port 3 is below 80, so entry 3 is used as given.
  EXPECT_EQ(tev_aqm_rep_portinfo_set_gpn(0, 0, 3, &gpn, &bits), ERR_ASIC_SW_OK);
  u32 gpn_out = 0, bits_out = 0;
  EXPECT_EQ(tev_aqm_rep_portinfo_get_gpn(0, 0, 3, &gpn_out, &bits_out), ERR_ASIC_SW_OK);
  EXPECT_EQ(gpn_out, 0xFFFu);
  EXPECT_EQ(bits_out, 5u);
  // A refused first write ends it before the second.
  const u32 wide = 0x1000, other = 1;
  EXPECT_EQ(tev_aqm_rep_portinfo_set_gpn(0, 0, 3, &wide, &other), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::AqmRepPortInfo_varnLinkNumMaskBits, 3), 5u);

  watch();
  EXPECT_EQ(tev_aqm_rep_portinfo_set_pvlan(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_aqm_rep_portinfo_get_groupmask(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_aqm_rep_portinfo_set_gpn(0, 0, 1, &gpn, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_aqm_rep_portinfo_get_gpn(0, 0, 1, nullptr, &bits_out), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(AqmRep, EcMatchBypassBits) {
  const struct {
    u32 port, selector, value;
    kel_field_ref field;
    u32 entry, after;
  } rows[] = {
      {5, 0, 2, fld::AqmRepPortInfo_bypassECMatch1, 5, 0},          // only 1 sets the bit
      {5, 7, 1, fld::AqmRepPortInfo_bypassECMatch0, 5, 1},          // any selector but 0 picks match 0
      {256 + 85, 0, 1, fld::AqmRepPortInfo_bypassECMatch1, 57, 1},  // port taken modulo 256, then converted
  };
  for (const auto& r : rows) {
    // Each field is first set to the opposite of its expected result, so the call has to change
    // it; row 3's port, 341, is 85 modulo 256.
    put(r.field, r.after ? 0 : 1, r.entry);
    EXPECT_EQ(tev_qim_aqm_set_bypassEcMatch(0, 0, r.port, r.selector, r.value), ERR_ASIC_SW_OK) << r.port;
    EXPECT_EQ(get(r.field, r.entry), r.after) << r.port;
  }
}

TEST_F(AqmRep, EntryOperationsTakeTheEntryAsGiven) {
  // The entry is used as given, and 63 is the last of the 64 replication entries.
  EXPECT_EQ(tev_qim_set_qos_map_select(0, 0, 63, 6), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepPortInfo_qosMapSel, 63), 6u);
  // Entry 90 is not converted: it lies past the 64 entries.
  EXPECT_EQ(tev_qim_set_qos_map_select(0, 0, 90, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_set_port_dejavu_enable(0, 0, 10, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepPortInfo_portDejavuEn, 10), 1u);

  // Enabling sets portDejavuEn in entries 0 to 63 and leaves entry 63's qosMapSel at 6. Disabling
  // clears them all, including entry 10 set by hand.
  EXPECT_EQ(tev_set_aqm_rep_port_dejavu_enable(0), ERR_ASIC_SW_OK);
  for (u32 e : {0u, 31u, 63u}) EXPECT_EQ(get(fld::AqmRepPortInfo_portDejavuEn, e), 1u) << e;
  EXPECT_EQ(get(fld::AqmRepPortInfo_qosMapSel, 63), 6u);
  EXPECT_EQ(tev_set_aqm_rep_port_dejavu_disable(0), ERR_ASIC_SW_OK);
  for (u32 e : {0u, 10u, 63u}) EXPECT_EQ(get(fld::AqmRepPortInfo_portDejavuEn, e), 0u) << e;
}

TEST_F(AqmRep, PrivateVlanBitsAndMulticastRange) {
  put(fld::AqmRepPVlanTable_isolated, 0xFFFFFFFF, 127);
  // Value 0 clears bit 31 of entry 127's isolated mask, turning all ones into 0x7FFFFFFF. Any
  // nonzero value, such as 5, sets the bit again.
  EXPECT_EQ(tev_set_aqm_rep_pvlan_table(0, 0, 127, 31, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepPVlanTable_isolated, 127), 0x7FFFFFFFu);
  EXPECT_EQ(tev_set_aqm_rep_pvlan_table(0, 0, 127, 31, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepPVlanTable_isolated, 127), 0xFFFFFFFFu);
  watch();
  // Bit 32 is refused before any register access.
  EXPECT_EQ(tev_set_aqm_rep_pvlan_table(0, 0, 127, 32, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  // The bit is changed by reading the field and writing it back, so a failed read leaves nothing
  // written.
  kelfault::fail_nth("asic_reg_field_read", reg::AqmRepPVlanTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_set_aqm_rep_pvlan_table(0, 0, 127, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  // Only noReplicationMin and noReplicationMax are checked afterwards; the all-ones unused member
  // shows up in neither field.
  const aqm_mcast_special_index range{
      .unused = 0xFFFFFFFF, .noReplicationMin = 0x100, .noReplicationMax = 0xFFFF};
  EXPECT_EQ(tev_set_aqm_mcast_special_index(0, 0, &range), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepMcastSpecialIndex_noReplicationMin), 0x100u);
  EXPECT_EQ(get(fld::AqmRepMcastSpecialIndex_noReplicationMax), 0xFFFFu);
  // Both writes are made and their statuses ORed.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmRepMcastSpecialIndex, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  const aqm_mcast_special_index next{.unused = 0, .noReplicationMin = 1, .noReplicationMax = 2};
  EXPECT_EQ(tev_set_aqm_mcast_special_index(0, 0, &next), ERR_ASIC_HW_DEVICE_ACCESS);
  // The max write lands even though the first write failed.
  EXPECT_EQ(get(fld::AqmRepMcastSpecialIndex_noReplicationMax), 2u);
  EXPECT_EQ(tev_set_aqm_mcast_special_index(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
