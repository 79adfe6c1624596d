// Security engine services: what each service set-up writes and in which
// order, the lookup bypass after the global controls 2 and 3 (process-wide,
// cleared by the test reset), the flow flags, the resets and the counters.
#include "ports/ports_fixture.h"
#include "regdb_families.h"
#include "tev_kit.h"

namespace {

// Fixture for the security-service set-ups; every set-up test first checks has_services and skips
// the variants that lack the SecControl register.
class SecServices : public Ports {
 protected:
  // The registers the set-ups program beside the flow flags: VK and ORVEN only.
  static bool has_services() { return has(reg::SecControl); }

  // One fixed configuration serves every set-up test, and only the direction changes. Its values
  // are chosen so that each can be found again. SA 37 lands on bit 5 of GCM entry 2 (37 = 2 × 16 +
  // 5), and service 12 is the RcpServiceIdMap entry. SC index 100, SC/AN entry 200 and egress TCAM
  // entry 300 are the entries the lookups write. Element 24 of format_checks is the first inbound
  // L2 header check.
  static sec_service_config config(u32 direction) {
    sec_service_config c{};
    c.sa = 37;
    c.gcm = 1;
    c.direction = direction;
    c.crypto_protocol = 2;
    c.crypto_algorithm = 5;
    c.ipsec_protocol = 1;
    c.format_checks[24] = 1;
    c.sub_port = 0x12;
    c.port_sak_index = 0x805;
    c.sci_lo = 2;
    c.sci_hi = 1;
    c.sc_index = 100;
    c.sc_an_entry = 200;
    c.egress_tcam_entry = 300;
    c.l4_checksum_to_zero = 1;
    c.ethertype_swap_disabled = 1;
    c.inssec_ethertype = 0x88E5;
    c.service_id = 12;
    c.capwap_flow = 1;
    return c;
  }
  // Runs one set-up on device 0, port 0, checks its status and returns the registers it wrote, in
  // the order it wrote them.
  static std::vector<u16> written_by(tev_status (*op)(u32, u32, const sec_service_config*),
                                     const sec_service_config& c, tev_status want = ERR_ASIC_SW_OK) {
    // The write log is cleared first, so the list holds only this call's writes.
    kelfault::reset();
    EXPECT_EQ(op(0, 0, &c), want);
    return kelfault::written_regs();
  }
};

using Regs = std::vector<u16>;
// Direction values as stored in the service map: RcpServiceIdMap_direction reads back 1 after an
// egress set-up and 0 after an ingress one.
constexpr u32 kEgress = 1, kIngress = 0;

// Each set-up writes a fixed sequence of registers. The test compares the whole ordered list, so
// reordering, adding or dropping a step in a set-up breaks it.
TEST_F(SecServices, SetUpsWriteTheirStepsInOrder) {
  if (!has_services()) GTEST_SKIP() << "no security services in this variant";
  // An egress lookup is one TCAM entry. An ingress lookup is a TCAM entry followed by its
  // SC/AN-to-SA map entry.
  const Regs egress_lookup = {reg::SecEgressTcam};
  const Regs ingress_lookup = {reg::SecIngressTcam, reg::SecIngressScAnToSaMap};
  const Regs common = {reg::SecSAGcmTable, reg::SecRcpServiceIdMap, reg::SecPacketFormatCheckControl};
  // Takes its first list by value, so the shared lists above are never changed by building a row.
  auto plus = [](Regs a, const Regs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // DTLS is the one set-up that does not start with the common steps: it writes the map and the
  // checks before the GCM flag and ends with its CAPWAP flag.
  const struct {
    const char* name;
    tev_status (*op)(u32, u32, const sec_service_config*);
    u32 direction;
    Regs written;
  } rows[] = {
      {"IPsec", tev_sec_ipsec_set, kEgress, plus(common, {reg::SecSupportedIpv6ExtHdr})},
      {"WAN MACsec egress", tev_sec_wanmacsec_set, kEgress,
       plus(plus(common, {reg::SecFdFlexFields}), egress_lookup)},
      {"WAN MACsec ingress", tev_sec_wanmacsec_set, kIngress,
       plus(plus(common, {reg::SecFdFlexFields}), ingress_lookup)},
      {"DTLS: map, checks, GCM flag, CAPWAP flag",
       tev_sec_dtlssec_set,
       kEgress,
       {reg::SecRcpServiceIdMap, reg::SecPacketFormatCheckControl, reg::SecSAGcmTable,
        reg::SecCapwapDtlsTable}},
      {"fabric egress", tev_sec_fabricsec_set, kEgress,
       plus(plus(plus(common, {reg::SecFdFlexFields}), egress_lookup), {reg::SecInssecControl})},
      {"fabric ingress", tev_sec_fabricsec_set, kIngress,
       plus(plus(plus(common, {reg::SecFdFlexFields}), ingress_lookup), {reg::SecInssecControl})},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(written_by(r.op, config(r.direction)), r.written);
  }
}

TEST_F(SecServices, WhatTheStepsWrite) {
  if (!has_services()) GTEST_SKIP() << "no security services in this variant";
  // SA 37: bit 5 of entry 2; the other flags of the word stay.
  poke(reg::SecSAGcmTable, 2, 0, 0x8001);
  // All ones beforehand, so every select read back below proves that the flex register was
  // rebuilt, not merged.
  poke(reg::SecFdFlexFields, 0, 0, 0xFFFFFFFF);
  const sec_service_config fabric = config(kIngress);
  EXPECT_EQ(tev_sec_fabricsec_set(0, 0, &fabric), ERR_ASIC_SW_OK);
  // 0x8001 | 1 << 5 = 0x8021: only the SA's own bit is added.
  EXPECT_EQ(word(reg::SecSAGcmTable, 2), 0x8021u);
  EXPECT_EQ(get(fld::SecRcpServiceIdMap_direction, 12), 0u);
  EXPECT_EQ(get(fld::SecRcpServiceIdMap_cryptoProtocol, 12), 2u);
  EXPECT_EQ(get(fld::SecRcpServiceIdMap_cryptoAlgorithm, 12), 5u);
  EXPECT_EQ(get(fld::SecRcpServiceIdMap_ipsecProtocol, 12), 1u);
  EXPECT_EQ(get(fld::SecPacketFormatCheckControl_l2HeaderCheckDisableInbound0), 1u);
  // The flex selects as one 2-bit word select can hold them.
  EXPECT_EQ(get(fld::SecFdFlexFields_wanMacSecOffsetByteSelect), 3u);
  // A word select of 0 after an all-ones start shows that the field was written, not left over.
  EXPECT_EQ(get(fld::SecFdFlexFields_wanMacSecOffsetWordSelect), 0u);
  EXPECT_EQ(get(fld::SecFdFlexFields_backTrackByteSectagByteSelect), 4u);
  // The ingress lookup: sub-port and SCI, and the SC/AN entry naming the SC index.
  EXPECT_EQ(get(fld::SecIngressTcam_subPortIdY, 100), 0x12u);
  EXPECT_EQ(get(fld::SecIngressTcam_sciLoY, 100), 2u);
  EXPECT_EQ(get(fld::SecIngressTcam_sciHiY, 100), 1u);
  // The SC/AN entry (200) points back at the SC's TCAM entry (100).
  EXPECT_EQ(get(fld::SecIngressScAnToSaMap_saIndex, 200), 100u);
  EXPECT_EQ(get(fld::SecInssecControl_inssecEthertype), 0x88E5u);
  EXPECT_EQ(get(fld::SecInssecControl_inssecEthertypeSwapDisabled), 1u);
  EXPECT_EQ(get(fld::SecInssecControl_l4headerCheckSumOverwriteToZero), 1u);

  // GCM off clears the bit; the egress lookup by sub-port and port SAK index.
  sec_service_config c = config(kEgress);
  // With GCM off, the same bit 5 is cleared and 0x8021 returns to 0x8001.
  c.gcm = 0;
  EXPECT_EQ(tev_sec_wanmacsec_set(0, 0, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SecSAGcmTable, 2), 0x8001u);
  EXPECT_EQ(get(fld::SecRcpServiceIdMap_direction, 12), 1u);
  EXPECT_EQ(get(fld::SecEgressTcam_subPortIdY, 300), 0x12u);
  // 0x805 reads back as 0x005; the test sets only the low 11 bits as the TCAM's key (see the X
  // complement 0x7FA in sec_tables_test).
  EXPECT_EQ(get(fld::SecEgressTcam_portSakIdxY, 300), 0x005u);

  // IPsec: hop-by-hop, fragment, routing and destination options, six each.
  EXPECT_EQ(tev_sec_ipsec_set(0, 0, &c), ERR_ASIC_SW_OK);
  const struct {
    kel_field_ref header, valid, count;
    u32 next_header;
  } ext[] = {
      {fld::SecSupportedIpv6ExtHdr_extHdr1, fld::SecSupportedIpv6ExtHdr_extHdr1Valid,
       fld::SecSupportedIpv6ExtHdr_extHdr1Cnt, 0},
      {fld::SecSupportedIpv6ExtHdr_extHdr2, fld::SecSupportedIpv6ExtHdr_extHdr2Valid,
       fld::SecSupportedIpv6ExtHdr_extHdr2Cnt, 44},
      {fld::SecSupportedIpv6ExtHdr_extHdr3, fld::SecSupportedIpv6ExtHdr_extHdr3Valid,
       fld::SecSupportedIpv6ExtHdr_extHdr3Cnt, 43},
      {fld::SecSupportedIpv6ExtHdr_extHdr4, fld::SecSupportedIpv6ExtHdr_extHdr4Valid,
       fld::SecSupportedIpv6ExtHdr_extHdr4Cnt, 60},
  };
  for (const auto& e : ext) {
    SCOPED_TRACE(e.next_header);
    EXPECT_EQ(get(e.header), e.next_header);
    EXPECT_EQ(get(e.valid), 1u);
    EXPECT_EQ(get(e.count), 6u);
  }
}

TEST_F(SecServices, FailuresAreORedAndTheOtherStepsMade) {
  if (!has_services()) GTEST_SKIP() << "no security services in this variant";
  // A failed GCM read: its word is not written, every other step is.
  kelfault::fail_nth("asic_reg_read", reg::SecSAGcmTable, 1, ERR_ASIC_SW_REG_INVALID);
  const sec_service_config eg = config(kEgress);
  EXPECT_EQ(tev_sec_wanmacsec_set(0, 0, &eg), ERR_ASIC_SW_REG_INVALID);
  // The GCM step, normally first, is missing from the list. The remaining four steps still run and
  // the read's error is returned.
  EXPECT_EQ(kelfault::written_regs(), (Regs{reg::SecRcpServiceIdMap, reg::SecPacketFormatCheckControl,
                                            reg::SecFdFlexFields, reg::SecEgressTcam}));

  // A sub-port too wide for the egress TCAM: refused, the entry written with it 0.
  sec_service_config c = config(kEgress);
  // 0x100 needs 9 bits, while the egress sub-port field holds 8 (0x12 has the complement 0xED).
  c.sub_port = 0x100;
  EXPECT_EQ(tev_sec_wanmacsec_set(0, 0, &c), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The refused sub-port is stored as 0, yet the port SAK index in the same entry is still
  // written.
  EXPECT_EQ(get(fld::SecEgressTcam_subPortIdY, 300), 0u);
  EXPECT_EQ(get(fld::SecEgressTcam_portSakIdxY, 300), 0x005u);

  // Entries from the caller that would reach every entry are refused, the other steps made.
  c = config(kIngress);
  c.service_id = tev::kAllEntries;
  c.sc_an_entry = tev::kAllEntries;
  // Poisoning marks both tables, so that still_poisoned can prove that the steps using the
  // every-entry number never touched them.
  poison(reg::SecRcpServiceIdMap);
  poison(reg::SecIngressScAnToSaMap);
  // Clears the log after the poisoning writes, so only the set-up's own writes are compared.
  kelfault::reset();
  EXPECT_EQ(tev_sec_wanmacsec_set(0, 0, &c), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // Only the service map and the SC/AN map steps are skipped. Their refusal is the returned
  // status, and the GCM, check, flex and TCAM steps are all made.
  EXPECT_EQ(kelfault::written_regs(), (Regs{reg::SecSAGcmTable, reg::SecPacketFormatCheckControl,
                                            reg::SecFdFlexFields, reg::SecIngressTcam}));
  EXPECT_TRUE(still_poisoned(reg::SecRcpServiceIdMap));
  EXPECT_TRUE(still_poisoned(reg::SecIngressScAnToSaMap));

  // A null configuration must be rejected before any register access, by all four set-ups.
  watch();
  for (auto op : {tev_sec_ipsec_set, tev_sec_wanmacsec_set, tev_sec_dtlssec_set, tev_sec_fabricsec_set})
    EXPECT_EQ(op(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(SecServices, BypassedLookupsAreNotProgrammed) {
  if (!has_services()) GTEST_SKIP() << "no security services in this variant";
  const Regs wan_without_lookup = {reg::SecSAGcmTable, reg::SecRcpServiceIdMap,
                                   reg::SecPacketFormatCheckControl, reg::SecFdFlexFields};
  Regs fabric_without_lookup = wan_without_lookup;
  fabric_without_lookup.push_back(reg::SecInssecControl);

  // Service 3 bypasses the WAN-MACsec lookup only; the flag holds even when its write failed.
  kelfault::fail_nth("asic_reg_field_write", reg::SecControl, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_sec_control_set(0, 0, 3), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(written_by(tev_sec_wanmacsec_set, config(kEgress)), wan_without_lookup);
  EXPECT_EQ(written_by(tev_sec_wanmacsec_set, config(kIngress)), wan_without_lookup);
  // Service 3 leaves the fabric set-up's egress TCAM step in place; only WAN MACsec loses its
  // lookup.
  EXPECT_EQ(written_by(tev_sec_fabricsec_set, config(kEgress)),
            (Regs{reg::SecSAGcmTable, reg::SecRcpServiceIdMap, reg::SecPacketFormatCheckControl,
                  reg::SecFdFlexFields, reg::SecEgressTcam, reg::SecInssecControl}));

  // Service 2: the fabric lookup too; its INS-sec control is still written.
  EXPECT_EQ(tev_sec_control_set(0, 0, 2), ERR_ASIC_SW_OK);
  // After service 2, the fabric ingress set-up drops both the TCAM and the SC/AN steps but still
  // ends with its INS-sec control write.
  EXPECT_EQ(written_by(tev_sec_fabricsec_set, config(kIngress)), fabric_without_lookup);

  // The flags are process state: the registered test reset clears them.
  tev::run_registered_resets();
  // With the flags cleared, the egress TCAM is again the last step of a WAN MACsec egress set-up.
  EXPECT_EQ(written_by(tev_sec_wanmacsec_set, config(kEgress)).back(), reg::SecEgressTcam);
}

TEST_F(SecServices, GlobalControlsAndTagChecks) {
  if (!has_services()) {
    // VN exports these three as stubs.
    const tev_status stub = kVariant == variant::VN ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
    EXPECT_EQ(tev_sec_control_set(0, 0, 0), stub);
    EXPECT_EQ(tev_sec_macsec_tag_check_control(0), stub);
    EXPECT_EQ(tev_sec_ingress_tcam_reset(0, 0, 1), stub);
    // Its set-ups program the GCM flag only (tev_vn_test).
    sec_service_config c = config(kEgress);
    // Even without the service registers, the IPsec set-up reports success here.
    EXPECT_EQ(tev_sec_ipsec_set(0, 0, &c), ERR_ASIC_SW_OK);
    GTEST_SKIP() << "no security services in this variant";
  }
  // Service n of tev_sec_control_set sets exactly the field at index n, for n from 0 to 6.
  const kel_field_ref fields[] = {fld::SecControl_hopByHopIsNotFirstExtensionHeaderErrorDisabled,
                                  fld::SecControl_bypassOnMFBitSetForV4,
                                  fld::SecControl_bypassINSSecSaIndexGen,
                                  fld::SecControl_bypassWanMacSecSaIndexGen,
                                  fld::SecControl_seqNIncDisabledIPSecOutbound,
                                  fld::SecControl_encapPktInStdFormat,
                                  fld::SecControl_decapPktInStdFormat};
  for (u32 service = 0; service < std::size(fields); ++service) {
    SCOPED_TRACE(service);
    // The word is cleared before each service, so the popcount of 1 proves that a service sets its
    // own field and nothing else.
    poke(reg::SecControl, 0, 0, 0);
    EXPECT_EQ(tev_sec_control_set(0, 0, service), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fields[service]), 1u);
    EXPECT_EQ(__builtin_popcount(word(reg::SecControl)), 1);
  }
  // Services 7 and above return OK without any register access.
  watch();
  EXPECT_EQ(tev_sec_control_set(0, 0, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sec_control_set(0, 0, 0xFFFFFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);

  // All ones beforehand: the expected 0x1FF shows that the nine check disables are written into a
  // word built from zero, so every higher bit ends cleared.
  poke(reg::SecMacSecTagChkControl, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_sec_macsec_tag_check_control(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SecMacSecTagChkControl), 0x1FFu) << "the nine check disables, from zero";
}

TEST_F(SecServices, CapwapFlowFlag) {
  // Entry 2 holds SA 37's flag at bit 5 (37 = 2 × 16 + 5), beside two other flags that must
  // survive.
  poke(reg::SecCapwapDtlsTable, 2, 0, 0x8001);
  EXPECT_EQ(tev_asic_set_capwap_flow_bit(0, 0, 37, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SecCapwapDtlsTable, 2), 0x8021u);
  EXPECT_EQ(get(fld::SecCapwapDtlsTable_capwapDtls5, 2), 1u);
  // ORed in: a value of 0 leaves a set flag set, through the DTLS set-up too.
  EXPECT_EQ(tev_asic_set_capwap_flow_bit(0, 0, 37, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SecCapwapDtlsTable, 2), 0x8021u);
  sec_service_config c = config(kEgress);
  c.capwap_flow = 0;
  tev_sec_dtlssec_set(0, 0, &c);
  EXPECT_EQ(word(reg::SecCapwapDtlsTable, 2), 0x8021u);
  // Without the write flag only the read is made.
  watch();
  EXPECT_EQ(tev_asic_set_capwap_flow_bit(0, 0, 38, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
  // A failed read returns its error and skips the write.
  kelfault::fail_nth("asic_reg_read", reg::SecCapwapDtlsTable, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_asic_set_capwap_flow_bit(0, 0, 38, 1, 1), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(SecServices, EntryResets) {
  // Each reset fills every word of one entry with its value: zeros for the SA and statistics
  // tables, all ones for both TCAMs.
  const struct {
    const char* name;
    tev_status (*op)(u32, u32, u32);
    u16 reg;
    u32 words;
    u32 value;
  } rows[] = {
      {"invalidate SA", tev_sec_invalidate_sa, reg::SecSAEntryTable, 32, 0},
      {"ingress TCAM", tev_sec_ingress_tcam_reset, reg::SecIngressTcam, 8, 0xFFFFFFFF},
      {"egress TCAM", tev_sec_egress_tcam_reset, reg::SecEgressTcam, 2, 0xFFFFFFFF},
      {"statistics", tev_SecStatisticsTable_clear, reg::SecStatisticsTable, 16, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Variants without the table return REG_INVALID, except VN, whose TCAM resets return OK.
    if (!has(r.reg)) {
      // VN exports the TCAM resets as stubs.
      const bool stub =
          kVariant == variant::VN && (r.reg == reg::SecIngressTcam || r.reg == reg::SecEgressTcam);
      EXPECT_EQ(r.op(0, 0, 1), stub ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID);
      continue;
    }
    // Stops the row at once if the word count differs, because the loops below would otherwise
    // compare the wrong words.
    ASSERT_EQ(words(r.reg), r.words);
    const u32 last = geometry(r.reg).numEntries - 1;
    // Every word starts as the complement of the reset value, so each expected word shows a write.
    poison(r.reg, ~r.value);
    EXPECT_EQ(r.op(0, 0, last), ERR_ASIC_SW_OK);
    for (u32 w = 0; w < r.words; ++w) EXPECT_EQ(word(r.reg, last, w), r.value) << w;
    // Entry 0 still holds the poison, so a reset clears only the entry it is given.
    EXPECT_EQ(word(r.reg, 0, 0), ~r.value) << "one entry";
    watch();
    // Both the every-entry number and the first entry past the table are refused without a write.
    EXPECT_EQ(r.op(0, 0, tev::kAllEntries), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.op(0, 0, last + 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(writes_logged(), 0u);
  }
}

TEST_F(SecServices, Counters) {
  // Each count fills its VK counter width: 0x1FFFFFF is 25 ones, 0x1000000 and 0xFFFFFF fit in 25
  // and 24 bits, and 0x3FFFFFFFFF and 0xFFFFFFFFFFF are 38 and 44 ones (compare CounterWidths in
  // sec_tables_test).
  const u64 counts[] = {0x1FFFFFF, 1, 2, 3, 0x1000000, 0xFFFFFF, 0x3FFFFFFFFF, 0xFFFFFFFFFFF};
  for (u32 i = 0; i < 8; ++i) put(fld::SecStatisticsTable_countN[i], counts[i], 7);
  sec_statistics_entry s{};
  EXPECT_EQ(tev_SecStatisticsTable_get(0, 0, 7, &s), ERR_ASIC_SW_OK);
  const u64 got[] = {s.count0, s.count1, s.count2, s.count3, s.count4, s.count5, s.count6, s.count7};
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(got[i], counts[i]) << i;
  EXPECT_EQ(tev_SecStatisticsTable_get(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // numEntries is one past the last entry, so it must be refused.
  EXPECT_EQ(tev_SecStatisticsTable_get(0, 0, geometry(reg::SecStatisticsTable).numEntries, &s),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  const struct {
    tev_status (*op)(u32, u32, u64*);
    kel_field_ref field;
    u64 value;
  } frames[] = {
      {tev_SecBypassFrameCount_get, fld::SecBypassFrameCount_val, 0x7FFFFFFFFFF},
      {tev_SecFramesInCount_get, fld::SecFramesInCount_val, 0xFEDCBA9876543210},
      {tev_SecFramesOutCount_get, fld::SecFramesOutCount_val, 0x0123456789ABCDEF},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.value);
    put(f.field, f.value);
    u64 n = 0;
    EXPECT_EQ(f.op(0, 0, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, f.value);
    kelfault::fail_nth("asic_reg_field_read", f.field.reg, 1, ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(f.op(0, 0, &n), ERR_ASIC_SW_REG_INVALID);
    // A failed read leaves n at 0, not at the value from the previous read.
    EXPECT_EQ(n, 0u) << "0 after a failed read";
    EXPECT_EQ(f.op(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

}  // namespace
