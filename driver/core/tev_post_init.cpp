// Post-initialisation defaults, the last driver step of an ASIC's bring-up,
// and the bubble-insert periods of the CMM and FPE blocks.
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

// IPF ports that carry a descriptor: the two CPU ports.
constexpr u32 kIpfPorts = 54;
// With 54 ports and the CPU ports from 52, entries 52 and 53 get descPresent 1 and entries 0 to 51
// get 0.
constexpr u32 kIpfFirstCpuPort = 52;

// The one MTU written to the IPv4, IPv6 and L2 MTU fields of each of the kMtuEntries table
// entries, with kFragmentBytes as every fragment size.
constexpr u32 kMtuBytes = 9238;
constexpr u32 kFragmentBytes = 256;
constexpr u32 kMtuEntries = 256;
// Egress port LE entries of the stack ports.
constexpr u32 kStackPortLeFirst = 96;
// Inclusive bound: entries 96 through 127, 32 in all, are edited.
constexpr u32 kStackPortLeLast = 127;
constexpr u32 kEsmPortGroup = 58;

}  // namespace

extern "C" {

// {word 0, word 1} of each EsmPortZeroQueueProfile entry: weight, step,
// priority and profile type in word 1.
const u32 esm_port_zero_queue_profiles[8][2] = {
    {0, 0x08020002}, {0, 0x09020002}, {0, 0x02020006}, {0, 0x02020006},
    {0, 0x0202000A}, {0, 0x0202000A}, {0, 0x0202000F}, {0, 0x0202000F},
};

}  // extern "C"

namespace {

// Stops at the first refused write and returns its status, so the ports after it keep whatever
// they held.
tev_status ipf_port_info(u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 p = 0; p < kIpfPorts && st == ERR_ASIC_SW_OK; ++p)
    st = tev::field_write(asic, fld::IpfPortInfo_descPresent, {.entry = p}, u8{p >= kIpfFirstCpuPort});
  return st;
}

tev_status ipp_default_client(u32 asic) {
  // Every entry is written here, while epp_default_client below sets only the entry that the empty
  // coordinates select.
  return tev::word_write<reg::IppDefaultClientTable>(asic, tev::kEveryEntry, 1);  // defaultClientLeIndex 1
}

tev_status ile_port_or(u32 asic) { return tev::word_write<reg::IlePortOrConfig>(asic, {}, 0); }

tev_status epp_default_client(u32 asic) {
  return tev::field_write(asic, fld::EppDefaultClientTable_defaultClientLeIndex, {}, 1);
}

// Both loops read-modify-write, so fields not listed keep what was read; the first failing entry
// returns at once, and a failure in the MTU loop leaves the stack-port entries untouched.
tev_status egress_mtu_and_stack_ports(u32 asic) {
  const tev::field_value mtu[] = {
      {fld::EgrMtuFragmentSizeTable_ipv4Mtu, kMtuBytes},
      {fld::EgrMtuFragmentSizeTable_ipv6Mtu, kMtuBytes},
      {fld::EgrMtuFragmentSizeTable_l2Mtu, kMtuBytes},
      {fld::EgrMtuFragmentSizeTable_ipv4FragmentSize, kFragmentBytes},
      {fld::EgrMtuFragmentSizeTable_ipv6FragmentSize, kFragmentBytes},
      {fld::EgrMtuFragmentSizeTable_l2FragmentSize, kFragmentBytes},
  };
  // Each stack-port entry gets portSpare0 cleared and portSpare1 set.
  const tev::field_value stack_port[] = {
      {fld::EgrPortLeTable_portSpare0, 0},
      {fld::EgrPortLeTable_portSpare1, 1},
  };
  for (u32 e = 0; e < kMtuEntries; ++e) {
    if (tev_status st =
            tev::modify(asic, reg::EgrMtuFragmentSizeTable, {.entry = e}, mtu, tev::on_fail::stop))
      return st;
  }
  for (u32 e = kStackPortLeFirst; e <= kStackPortLeLast; ++e) {
    if (tev_status st = tev::modify(asic, reg::EgrPortLeTable, {.entry = e}, stack_port, tev::on_fail::stop))
      return st;
  }
  return ERR_ASIC_SW_OK;
}

tev_status sqs_dpu_buffer_size(u32 asic) {
  return tev::field_write(asic, fld::SqsDpuBufferSize_bufferSize, tev::kEveryEntry, u16{255});
}

// A variant may hook in a step that runs before any ESM write, and its failure ends this step with
// nothing written.
tev_status esm_port_zero_queues(u32 asic) {
  if (tev_variant_esm_group_prelude) {
    if (tev_status st = tev_variant_esm_group_prelude(asic)) return st;
  }
  // One whole two-word entry per row of esm_port_zero_queue_profiles, in row order; a failed write
  // leaves the later profiles and the port group unwritten.
  for (u32 e = 0; e < 8; ++e) {
    if (tev_status st =
            tev::reg_write(asic, reg::EsmPortZeroQueueProfile, {.entry = e}, esm_port_zero_queue_profiles[e]))
      return st;
  }
  return tev::field_write(asic, fld::EsmPortGroupProfile_maxDequeueRate, {.entry = kEsmPortGroup}, 4);
}

tev_status eqc_edram(u32 asic) {
  const tev::field_value burst[] = {{fld::EqcEdramCtl_burst, u16{5}}};
  // Built from zero, so every EqcEdramCtl field but the burst is written as 0.
  return tev::write_from_zero(asic, reg::EqcEdramCtl, {}, burst, tev::on_fail::or_all);
}

tev_status fpe_descriptor_defaults(u32 asic, u8 tla) {
  const tev::field_value defaults[] = {
      {fld::FpeDescriptorDefaults_eightBitDefault0, 63},
      {fld::FpeDescriptorDefaults_eightBitDefault1, 63},
      {fld::FpeDescriptorDefaults_fourBitDefault0, 15},
      {fld::FpeDescriptorDefaults_fourBitDefault1, 15},
  };
  // Written at the given TLA only; the two wrappers below fix TLA 0 and TLA 1 to fit the step
  // list's one-argument shape.
  return tev::field_writes(asic, {.tla = tla}, defaults, tev::on_fail::or_all);
}
tev_status fpe0_descriptor_defaults(u32 asic) { return fpe_descriptor_defaults(asic, 0); }
tev_status fpe1_descriptor_defaults(u32 asic) { return fpe_descriptor_defaults(asic, 1); }

tev_status spq_axi_master(u32 asic) { return tev::word_write<reg::SpqAxiMstControl>(asic, {}, 0x3A00); }

// Every step is made whatever the earlier ones returned.
constexpr tev::step_fn kPostInitSteps[] = {
    ipf_port_info,
    ipp_default_client,
    ile_port_or,
    epp_default_client,
    egress_mtu_and_stack_ports,
    sqs_dpu_buffer_size,
    esm_port_zero_queues,
    eqc_edram,
    fpe0_descriptor_defaults,
    fpe1_descriptor_defaults,
    spq_axi_master,
};

}  // namespace

extern "C" {

// Each step gets only the ASIC number, so steps that need more are wrapped, as the FPE ones are.
tev_status tev_post_init(u32 asic) { return tev::run_steps(asic, kPostInitSteps, tev::on_fail::or_all); }

tev_status tev_misc_set_bubble_insert(u32 asic) {
  tev_status st = tev::field_write(asic, fld::CmmBubbleInsert_bubbleInsertPeriod, {}, 60);
  // Both writes are always made; CMM at the default coordinates, FPE on every TLA, and their
  // statuses are ORed.
  return st | tev::field_write(asic, fld::FpeBubbleInsert_bubblesInsertPeriod, {.tla = tev::kAllTlas}, 56);
}

}  // extern "C"
