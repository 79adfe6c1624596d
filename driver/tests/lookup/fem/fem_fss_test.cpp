// Front-side stacking: the six blocks a stack port touches, the LC stack-port
// descriptor, the egress drop map, segment id, descriptor size and stubs.
#include "tev/lookup.h"
#include "tev_field_fixture.h"

namespace {

// FemFss adds no members of its own; the tests use FieldBringUp as it stands.
class FemFss : public FieldBringUp {};

TEST_F(FemFss, StackPortFlipsOnlyItsBits) {
  const kel_field_ref map = fld::NifFrontSideStackControlPerPort_fssPortMap;
  // Bits 53, 39 and 0 stand for other ports, so the test can check that only bit 40 is set and
  // later cleared.
  const u64 others = (u64{1} << 53) | (u64{1} << 39) | 1;
  put(map, others);
  // The descriptor preset 0xF is replaced by 2, while nibble0's preset 7 survives, so the defaults
  // table gets field writes, not whole-entry writes.
  put(fld::FpePortDescriptorTable_portDescriptor, 0xF, 40, 1);     // overwritten
  put(fld::FpePortDefaultsTable_portDefaultsNibble0, 0x7, 40, 1);  // kept
  EXPECT_EQ(tev_fss_stackport(0, 0, 40, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(map), others | u64{1} << 40);
  EXPECT_EQ(get(fld::IpfPortInfo_descPresent, 40), 1u);
  // Both instances, t = 0 and t = 1, receive the same descriptor and defaults values.
  for (u8 t = 0; t < 2; ++t) {
    EXPECT_EQ(get(fld::FpePortDescriptorTable_placeDescriptorOnPhf, 40, t), 1u) << unsigned{t};
    EXPECT_EQ(get(fld::FpePortDescriptorTable_portDescriptor, 40, t), 2u) << unsigned{t};
    EXPECT_EQ(get(fld::FpePortDefaultsTable_portDefaultsNibble12, 40, t), 2u) << unsigned{t};
  }
  EXPECT_EQ(get(fld::FpePortDefaultsTable_portDefaultsNibble0, 40, 1), 7u);
  EXPECT_EQ(get(fld::FpeFormatIndirectionTable_finalFrameDescWriteEnable, 1, 1), 1u);
  EXPECT_EQ(get(fld::IgrPortLeTable_stackPort, 40), 1u);
  EXPECT_EQ(get(fld::AqmRepPortInfo_frontSideStackPort, 40), 1u);

  // Disabling clears bit 40 of the map and returns the descriptor, nibble12 and AQM flag to 0.
  EXPECT_EQ(tev_fss_stackport(0, 0, 40, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(map), others);
  for (u8 t = 0; t < 2; ++t) {
    EXPECT_EQ(get(fld::FpePortDescriptorTable_portDescriptor, 40, t), 0u);
    EXPECT_EQ(get(fld::FpePortDefaultsTable_portDefaultsNibble12, 40, t), 0u);
  }
  EXPECT_EQ(get(fld::AqmRepPortInfo_frontSideStackPort, 40), 0u);
}

TEST_F(FemFss, PortPastTheMapAndAqmPortMapping) {
  const kel_field_ref map = fld::NifFrontSideStackControlPerPort_fssPortMap;
  watch();
  // Port 85 has no map bit nor IPF entry (refused there), the other steps still run.
  EXPECT_EQ(tev_fss_stackport(0, 0, 85, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // The map register is neither read nor written for port 85.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", map.reg), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", map.reg), 0u);
  EXPECT_EQ(get(fld::IgrPortLeTable_stackPort, 85), 1u);
  // The remaining steps still run: the IgrPortLe entry 85 is set, and the AQM flag lands on entry
  // 57, the AQM port for driver port 85.
  EXPECT_EQ(get(fld::AqmRepPortInfo_frontSideStackPort, 57), 1u) << "AQM port of driver port 85";
  // Every step is made after a failure.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::IpfPortInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The injected IPF failure is returned, yet the AQM flag and map bit 3 (value 8) are still set.
  EXPECT_EQ(tev_fss_stackport(0, 0, 3, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::AqmRepPortInfo_frontSideStackPort, 3), 1u);
  EXPECT_EQ(get(map), u64{1} << 3);
}

TEST_F(FemFss, LcStackPortWritesNothingAfterAFailedRead) {
  put(fld::FpePortDescriptorTable_placeDescriptorOnPhf, 1, 7);
  // Value 3 reads back as descriptor 6, and the preset placeDescriptorOnPhf bit survives, so the
  // entry is read and then modified.
  EXPECT_EQ(tev_fss_set_lc_fss_stackport(0, 0, 7, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FpePortDescriptorTable_portDescriptor, 7), 6u);
  EXPECT_EQ(get(fld::FpePortDescriptorTable_placeDescriptorOnPhf, 7), 1u);
  watch();
  // Entry 0xFFFF is refused with no writes at all.
  EXPECT_EQ(tev_fss_set_lc_fss_stackport(0, 0, 0xFFFF, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u) << "the every-entry wildcard is never written";
  kelfault::fail_nth("asic_get_tla_num_inst", reg::FpePortDescriptorTable, 1, ERR_ASIC_SW_REG_INVALID);
  // The entry has been read once when the instance-count query fails; that failure comes back as
  // ERR_ASIC_SW_PARAM.
  EXPECT_EQ(tev_fss_set_lc_fss_stackport(0, 0, 7, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::FpePortDescriptorTable), 1u);
  // A value too wide for the descriptor still writes the entry read.
  EXPECT_EQ(tev_fss_set_lc_fss_stackport(0, 0, 7, 8), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The descriptor still reads 6, the value already in the entry that was read.
  EXPECT_EQ(get(fld::FpePortDescriptorTable_portDescriptor, 7), 6u);
}

TEST_F(FemFss, EgressDropMap) {
  const kel_field_ref drop = fld::EgrFrontSideStackDropTable_dropMap;
  put(drop, 0x0001, 127);
  put(fld::EgrFrontSideStackDropTable_destStackLinkId, 0x2A, 127);
  // Segment s sets or clears bit s of the drop map. Starting from 0x0001, segment 3 gives 0x0009,
  // clearing segment 0 gives 0x0008, and segment 15 gives 0x8008. Segment 16 and port 128 are
  // refused and leave the map as it was.
  const struct {
    u32 port, segment, drop;
    tev_status want;
    u64 after;
  } rows[] = {
      {127, 3, 1, ERR_ASIC_SW_OK, 0x0009},    {127, 0, 0, ERR_ASIC_SW_OK, 0x0008},
      {127, 15, 1, ERR_ASIC_SW_OK, 0x8008},   {127, 16, 1, ERR_ASIC_SW_PARAM, 0x8008},
      {128, 0, 1, ERR_ASIC_SW_PARAM, 0x8008},
  };
  for (const auto& r : rows) {
    watch();
    EXPECT_EQ(tev_fss_egr_droptable_cfg(0, 0, r.port, r.segment, r.drop), r.want)
        << r.port << "/" << r.segment;
    EXPECT_EQ(get(drop, 127), r.after);
    if (r.want == ERR_ASIC_SW_PARAM) {
      EXPECT_EQ(writes_logged(), 0u);
    }
  }
  // The neighbouring destStackLinkId field keeps 0x2A through all the updates.
  EXPECT_EQ(get(fld::EgrFrontSideStackDropTable_destStackLinkId, 127), 0x2Au);
  watch();
  kelfault::fail_nth("asic_reg_read", reg::EgrFrontSideStackDropTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed read returns its status before anything is written.
  EXPECT_EQ(tev_fss_egr_droptable_cfg(0, 0, 1, 1, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty());
}

TEST_F(FemFss, ConstantsCapabilityAndStubs) {
  EXPECT_EQ(tev_fss_segmentid_cfg(0, 0, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrFdConstants_fourBitConstant7), 9u);
  // Segment id 9 fits fourBitConstant7 but 16 does not.
  EXPECT_EQ(tev_fss_segmentid_cfg(0, 0, 16), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_fss_inline_descsize_cfg(0, 0, 0xBEEF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IpfInlineFrameDescSize_descSize), 0xBEEFu);
  fss_cap_attr cap{};
  EXPECT_EQ(tev_get_fss_cap_attr_list(&cap), ERR_ASIC_SW_OK);
  EXPECT_EQ(cap.count, 128u);
  EXPECT_EQ(cap.present, 1);
  EXPECT_EQ(tev_get_fss_cap_attr_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
  watch();
  EXPECT_EQ(tev_fss_stackport_show(), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  for (auto stub :
       {tev_fss_global, tev_fss_set_bypassEcMatch, tev_fss_set_gpnDi_ec_mask,
        tev_fss_set_cpu_replication_bitmap, tev_fss_set_global_to_local_index, tev_fss_set_fdCrcChkEn})
    EXPECT_EQ(stub(), ERR_ASIC_SW_OK);
  // The show call and the six no-argument calls make no register access at all.
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
