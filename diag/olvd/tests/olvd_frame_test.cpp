// The diagnostic frame, punt entries, frame matcher, counters and the port
// logical entity's permissions, against the host stand-in.
#include <cstring>
#include <map>

#include "olvd_fixture.h"

namespace {

using olvd_kit::call;
using olvd_kit::word;
using FrameTest = OlvdTest;

// Compares the stored frame and addresses byte for byte with fixed tables, so any change to their
// initial values fails here before it reaches the tests that use them.
TEST_F(FrameTest, FrameAndAddressesAsStored) {
  const u8 golden[64] = {0xf0, 0xe0, 0xd0, 0xf0, 0xe0, 0xd0, 0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0,
                         0,    0,    0,    0,    0,    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                         0x09, 0x0a, 0x0b, 0x0c, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14,
                         0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21,
                         0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x30, 0x31, 0x32, 0x33};
  // Only the first 64 bytes of olvd_packet are checked, since the length is sizeof golden.
  EXPECT_EQ(std::memcmp(olvd_packet, golden, sizeof golden), 0);
  const u8 diag[6] = {0xf0, 0xe0, 0xd0, 0xf0, 0xe0, 0xd0};
  const u8 src[6] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x06};
  const u8 ones[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  // The pattern, the destination address and the matcher address must hold the same six bytes, or
  // the punt entries and the frame matcher would look for different frames.
  for (const u8* mac : {olvd_pattern, olvd_dst_mac, mireth_olvd_match})
    EXPECT_EQ(std::memcmp(mac, diag, 6), 0);
  for (const u8* mac : {olvd_src_mac, mireth_olvd_src_mac}) EXPECT_EQ(std::memcmp(mac, src, 6), 0);
  // A mask of all ones makes every bit of the six-byte address take part in the lookup.
  EXPECT_EQ(std::memcmp(olvd_mac_mask, ones, 6), 0);
}

// Both entries go to table 57 for the CPU service, L2 then L3, with the
// address, the mask and the fixed request bytes.
TEST_F(FrameTest, InstallAddsTheL2ThenTheL3PuntEntry) {
  std::vector<al_lookup_entry_req> requests;
  // The request struct is copied out while the call is made. Each add answers 0x100 plus the
  // number of requests so far, so the first gets 0x101 and the second 0x102, which shows which
  // handle lands in which out-parameter.
  olvd_kit::on("al_lookup_add_l2_entry", [&](const call& c, olvd_kit::answer& a) {
    requests.push_back(*reinterpret_cast<al_lookup_entry_req*>(c.args[1]));
    a.outs = {0x100 + requests.size()};
  });
  void* l2 = nullptr;
  void* l3 = nullptr;
  // These functions return 1 on success and 0 on failure, here and in every test below.
  ASSERT_EQ(tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &l2, &l3), 1u);
  EXPECT_EQ(l2, reinterpret_cast<void*>(0x101));
  EXPECT_EQ(l3, reinterpret_cast<void*>(0x102));
  const u64 si = 0x5170;  // the stand-in's CPU service handle
  // The service handle is fetched once. The priority lookup and the add are then repeated for each
  // entry, and the L3 entry goes through the same add call as the L2 one.
  const std::vector<std::string> order = {"al_get_wk_si", "al_lookup_get_priority", "al_lookup_add_l2_entry",
                                          "al_lookup_get_priority", "al_lookup_add_l2_entry"};
  EXPECT_EQ(host_calls(), order);
  EXPECT_EQ(olvd_kit::calls("al_get_wk_si")[0].args, (std::vector<u64>{70, 0}));
  EXPECT_EQ(olvd_kit::calls("al_lookup_get_priority")[0].args, std::vector<u64>{3});
  // args[1] is the request pointer, whose address changes from run to run, so only index 0 (the
  // table) and indices 2 onward are compared.
  const std::vector<u64> add = olvd_kit::calls("al_lookup_add_l2_entry")[0].args;
  EXPECT_EQ(add[0], 57u);
  EXPECT_EQ(std::vector<u64>(add.begin() + 2, add.end()), (std::vector<u64>{1, 0, 255, si}));
  ASSERT_EQ(requests.size(), 2u);
  // requests[0] must be the L2 entry (is_l3 0) and requests[1] the L3 entry (is_l3 1). Both carry
  // the same priority, key, mask and service handle as result.
  for (u32 l3_flag : {0u, 1u}) {
    const al_lookup_entry_req& r = requests[l3_flag];
    EXPECT_EQ(r.is_l3, l3_flag);
    EXPECT_EQ(r.priority, 3u);
    EXPECT_EQ(std::memcmp(r.key, olvd_dst_mac, 6), 0);
    EXPECT_EQ(std::memcmp(r.key_mask, olvd_mac_mask, 6), 0);
    EXPECT_EQ(r.result, reinterpret_cast<void*>(si));
    EXPECT_EQ(r.req_type, 2);
    EXPECT_EQ(r.req_flags, 1);
  }
  // The trace prints the service handle in hex, so 0x5170 appears as written.
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "FED-OLVD: In tolv fed_olvd_install_mac_entry: olvd_si_handle 0x5170"));
}

TEST_F(FrameTest, ForwardingModeTwoLeavesTheTablesToTheHost) {
  // With forwarding mode 2, install and uninstall both report success without touching the host,
  // and the out-handles are left as they were: l2 stays null.
  platform_test_set_forwarding_mode(0, 2);
  void* l2 = nullptr;
  void* l3 = nullptr;
  EXPECT_EQ(tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &l2, &l3), 1u);
  EXPECT_EQ(tolv_fed_olvd_uninstall_mac_entry(reinterpret_cast<void*>(1), reinterpret_cast<void*>(2)), 1u);
  EXPECT_TRUE(host_calls().empty());
  EXPECT_EQ(l2, nullptr);

  // When the mode query itself fails with rc 5, install and uninstall each return 0 and log the rc
  // once, which gives the count of 2. Neither reaches the host.
  platform_test_set_forwarding_mode(5, 0);
  EXPECT_EQ(tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &l2, &l3), 0u);
  EXPECT_EQ(tolv_fed_olvd_uninstall_mac_entry(l2, l3), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Failed to get forwarding mode rc=5"), 2u);
  EXPECT_TRUE(host_calls().empty());
}

TEST_F(FrameTest, InstallFailuresStopAtTheirStep) {
  void* l2 = nullptr;
  void* l3 = nullptr;
  // Scripted answers are used in call order, one per call, so only the next al_get_wk_si call
  // returns 4.
  olvd_kit::script("al_get_wk_si", {.ret = 4});
  EXPECT_EQ(tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &l2, &l3), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get Olvd CPU Resource handle rc=4"));

  // A null address is refused before any add is made. The L2 step then reports its own failure on
  // top of the parameter error.
  EXPECT_EQ(tolv_fed_olvd_install_mac_entry(nullptr, olvd_mac_mask, &l2, &l3), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid Parameter(s) to install lkup entry"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to install L2 entry "));
  EXPECT_TRUE(olvd_kit::calls("al_lookup_add_l2_entry").empty());

  // The L2 entry installed before a failing L3 entry stays, with its handle.
  olvd_kit::script("al_lookup_add_l2_entry", {.ret = 0, .outs = {0x201}});
  // The first queued answer lets the L2 add succeed with handle 0x201. This second one fails the
  // L3 add with rc 9, and the check on l2 and on al_lookup_free_entry shows there is no rollback.
  olvd_kit::script("al_lookup_add_l2_entry", {.ret = 9});
  EXPECT_EQ(tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &l2, &l3), 0u);
  EXPECT_EQ(l2, reinterpret_cast<void*>(0x201));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to install olvd mac entry: 9"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to install L3 entry "));
  EXPECT_TRUE(olvd_kit::calls("al_lookup_free_entry").empty());
}

TEST_F(FrameTest, UninstallFreesTheHandlesItIsGiven) {
  // A null handle is skipped, so only the non-null 0x31 is freed: one free call.
  EXPECT_EQ(tolv_fed_olvd_uninstall_mac_entry(reinterpret_cast<void*>(0x31), nullptr), 1u);
  EXPECT_EQ(olvd_kit::calls("al_lookup_free_entry"), (std::vector<call>{{"al_lookup_free_entry", {0x31}}}));

  // L2 is freed first. Its success (ret 0) lets the L3 free run, which fails with rc 6. This call
  // makes two frees.
  olvd_kit::script("al_lookup_free_entry", {.ret = 0});
  olvd_kit::script("al_lookup_free_entry", {.ret = 6});
  EXPECT_EQ(tolv_fed_olvd_uninstall_mac_entry(reinterpret_cast<void*>(0x31), reinterpret_cast<void*>(0x32)),
            0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to free L3 entry: 6"));
  // Failing the first free (L2, rc 8) returns at once. The total is 1 + 2 + 1 = 4 frees across the
  // three uninstalls.
  olvd_kit::script("al_lookup_free_entry", {.ret = 8});
  EXPECT_EQ(tolv_fed_olvd_uninstall_mac_entry(reinterpret_cast<void*>(0x31), reinterpret_cast<void*>(0x32)),
            0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to free L2 entry: 8"));
  EXPECT_EQ(olvd_kit::calls("al_lookup_free_entry").size(), 4u)
      << "a failed L2 free stops before the L3 entry";
}

// Installs once, programs the matcher with the pattern left-aligned, every time.
TEST_F(FrameTest, InitInstallsOnceAndProgramsTheMatcherEachTime) {
  std::vector<std::vector<u32>> programmed;
  // Captures the two 32-bit words of both pattern and mask, plus the third argument, each time the
  // matcher is programmed.
  olvd_kit::on("al_olvd_set_frame_match", [&](const call& c, olvd_kit::answer&) {
    const u32* pattern = reinterpret_cast<const u32*>(c.args[0]);
    const u32* mask = reinterpret_cast<const u32*>(c.args[1]);
    programmed.push_back({pattern[0], pattern[1], mask[0], mask[1], static_cast<u32>(c.args[2])});
  });
  EXPECT_EQ(tolv_fed_olvd_init(), 1u);
  // The second init skips the install because postmac_installed is already 1, yet it still
  // programs the matcher, so the install count stays 2 while programmed gets two rows.
  EXPECT_EQ(tolv_fed_olvd_init(), 1u);
  EXPECT_EQ(postmac_installed, 1);
  EXPECT_EQ(olvd_l2handle, reinterpret_cast<void*>(0x5700));
  EXPECT_EQ(olvd_kit::calls("al_lookup_add_l2_entry").size(), 2u) << "one L2 and one L3 entry, once";
  // The six address bytes are packed left-aligned into two big-endian words: F0E0D0F0, then E0D0
  // followed by two zero bytes.
  const std::vector<u32> words = {0xF0E0D0F0, 0xE0D00000, 0xFFFFFFFF, 0x00000000, 0};
  EXPECT_EQ(programmed, (std::vector<std::vector<u32>>{words, words}));

  // On switching architecture 0, init succeeds without calling the matcher at all.
  platform_test_set_switching_architecture(0);
  EXPECT_EQ(tolv_fed_olvd_init(), 1u);
  EXPECT_EQ(programmed.size(), 2u) << "no matcher on this switching architecture";

  platform_test_set_switching_architecture(1);
  // A failed matcher call makes init return 0. The message is logged once by the matcher call and
  // once more by init, hence 2.
  olvd_kit::script("al_olvd_set_frame_match", {.ret = 1});
  EXPECT_EQ(tolv_fed_olvd_init(), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Failed to initialize Olvd pattern"), 2u);
}

TEST_F(FrameTest, InitFailsWhenTheEntriesCannotBeInstalled) {
  olvd_kit::script("al_get_wk_si", {.ret = 1});
  // A failed install leaves postmac_installed at 0 and returns before the matcher is programmed.
  EXPECT_EQ(tolv_fed_olvd_init(), 0u);
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to install OLVD Mac entry"));
  EXPECT_TRUE(olvd_kit::calls("al_olvd_set_frame_match").empty());
}

TEST_F(FrameTest, MatcherSetAndDisable) {
  const u32 pattern[2] = {1, 2}, mask[2] = {3, 4};
  // The pattern and mask pointers and the third argument are handed to the host as given.
  EXPECT_EQ(tolv_fed_olvd_set_frame_match(pattern, mask, 5), 1u);
  EXPECT_EQ(olvd_kit::calls("al_olvd_set_frame_match")[0].args,
            (std::vector<u64>{word(pattern), word(mask), 5}));
  olvd_kit::script("al_olvd_set_frame_match", {.ret = 2});
  EXPECT_EQ(tolv_fed_olvd_set_frame_match(pattern, mask, 5), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Failed to initialize Olvd pattern"), 1u);

  std::vector<u32> cleared;
  // Disable programs an all-zero pattern, mask and third argument. Failing it logs both the
  // matcher's error and the unset error, but disable has no result to return.
  olvd_kit::on("al_olvd_set_frame_match", [&](const call& c, olvd_kit::answer& a) {
    const u32* p = reinterpret_cast<const u32*>(c.args[0]);
    const u32* m = reinterpret_cast<const u32*>(c.args[1]);
    cleared = {p[0], p[1], m[0], m[1], static_cast<u32>(c.args[2])};
    a.ret = 1;
  });
  tolv_fed_olvd_packet_disable();
  EXPECT_EQ(cleared, (std::vector<u32>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to unset OLVD frame match"));
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Failed to initialize Olvd pattern"), 2u);
}

TEST_F(FrameTest, FrameStatsAreTheLayersInTheirOrder) {
  // The three scripted outputs land in the three out-parameters in order, 10, 20 and 30. A failure
  // logs the interface id in hex.
  olvd_kit::script("al_olvd_get_frame_stats", {.ret = 0, .outs = {10, 20, 30}});
  u64 a = 0, b = 0, c = 0;
  EXPECT_EQ(tolv_fed_olvd_get_frame_stats(0xabc, &a, &b, &c), 1u);
  EXPECT_EQ(std::vector<u64>({a, b, c}), (std::vector<u64>{10, 20, 30}));
  olvd_kit::script("al_olvd_get_frame_stats", {.ret = 1});
  EXPECT_EQ(tolv_fed_olvd_get_frame_stats(0xabc, &a, &b, &c), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get frame stats for if_id:0xabc"));
}

// The layer's first output is the caller's second counter.
TEST_F(FrameTest, CountersComeThroughThePortLogicalEntity) {
  using reader = u32 (*)(u64, u64*, u64*, u32);
  // Rx and tx share one path. reset() at the top of each pass clears the scripts, the calls and
  // the log from the previous reader.
  for (reader read : {tolv_fed_olvd_rx_counter, tolv_fed_olvd_tx_counter}) {
    reset();
    olvd_kit::script("al_read_stats_counter", {.ret = 0, .outs = {11, 22}});
    u64 first = 0, second = 0;
    EXPECT_EQ(read(0x1000, &first, &second, 42), 1u);
    EXPECT_EQ(first, 22u);
    EXPECT_EQ(second, 11u);
    // The fourth parameter (42) is passed first, then the port's logical entity handle 0x5e00.
    EXPECT_EQ(olvd_kit::calls("al_read_stats_counter")[0].args, (std::vector<u64>{42, 0x5e00}));

    olvd_kit::script("al_read_stats_counter", {.ret = 3});
    EXPECT_EQ(read(0x1000, &first, &second, 4), 0u);

    // A lookup that succeeds but yields a null entity makes the read fail quietly before the
    // counter call, so the counter call count stays at 2.
    olvd_kit::script("fed_ifm_get_le", {.ret = 0, .outs = {0, 0}});
    EXPECT_EQ(read(0x1000, &first, &second, 4), 0u);
    EXPECT_TRUE(vtlog_records().empty()) << "a port without logical entity fails without a trace";
    EXPECT_EQ(olvd_kit::calls("al_read_stats_counter").size(), 2u);

    // A failed lookup logs the port id in decimal (4096) followed by the rc.
    olvd_kit::script("fed_ifm_get_le", {.ret = 3});
    EXPECT_EQ(read(4096, &first, &second, 4), 0u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "if_id to port le failed 4096 3"));
  }
}

// A port logical entity of three permission fields held by the stand-in.
class PortLe : public OlvdTest {
 protected:
  PortLe() {
    // The get handler fills in the stored value even when it reports failure. Using operator[]
    // means an id not in the map would be added with 0.
    olvd_kit::on("al_le_get_lead", [this](const call& c, olvd_kit::answer& a) {
      al_le_field& f = request(c)->fields[0];
      if (fail_get_ == f.id) a.ret = 1;
      f.value = fields_[f.id];
    });
    olvd_kit::on("al_le_set_lead", [this](const call& c, olvd_kit::answer& a) {
      const al_le_field& f = request(c)->fields[0];
      // Every set request must carry exactly one field.
      EXPECT_EQ(request(c)->count, 1);
      if (fail_set_ == f.id) {
        a.ret = 1;
        return;
      }
      fields_[f.id] = f.value;
    });
  }
  static al_le_field_req* request(const call& c) { return reinterpret_cast<al_le_field_req*>(c.args[1]); }
  std::map<u32, u32> fields_ = {{8, 0}, {10, 0}, {5, 0}};  // unicast, unknown unicast, native
  // Zero means no step fails, since no field uses id 0.
  u32 fail_get_ = 0, fail_set_ = 0;
  void* le_ = reinterpret_cast<void*>(0x5e00);
};

// Save reads each field and forces it to 1, one get/set pair per field. Restore writes back what
// was read, so unknown unicast keeps its 1 and the others return to 0.
TEST_F(PortLe, SaveForcesThenRestoreGivesBack) {
  fields_ = {{8, 0}, {10, 1}, {5, 0}};
  ASSERT_EQ(tolv_fed_olvd_save_port_le(le_), 1u);
  EXPECT_EQ(fields_, (std::map<u32, u32>{{8, 1}, {10, 1}, {5, 1}}));
  const std::vector<std::string> order = {"al_le_get_lead", "al_le_set_lead", "al_le_get_lead",
                                          "al_le_set_lead", "al_le_get_lead", "al_le_set_lead"};
  EXPECT_EQ(host_calls(), order);
  ASSERT_EQ(tolv_fed_olvd_restore_port_le(le_), 1u);
  EXPECT_EQ(fields_, (std::map<u32, u32>{{8, 0}, {10, 1}, {5, 0}}));
}

TEST_F(PortLe, FailedNativeReadLeavesTheFirstTwoForced) {
  // Failing the read of field 5 (native) stops save after the first two fields are already forced,
  // and they are not rolled back.
  fail_get_ = 5;
  EXPECT_EQ(tolv_fed_olvd_save_port_le(le_), 0u);
  EXPECT_EQ(fields_, (std::map<u32, u32>{{8, 1}, {10, 1}, {5, 0}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "field id ALLOW_NATIVE Failed to get Port LE"));
}

TEST_F(PortLe, EachStepFailureIsNamed) {
  struct Row {
    u32 get, set;
    const char* text;
  };
  // Each row fails one get or set. The expected text is matched exactly, including its differing
  // commas and leading space.
  const Row rows[] = {{8, 0, "field id ALLOW_UNICAST, Failed to get Port LE"},
                      {0, 8, "field id ALLOW_UNICAST, Failed to set Port LE"},
                      {10, 0, " field id ALLOW_UNKNOWN_UNICAST, Failed to get Port LE"},
                      {0, 10, "field id ALLOW_UNKNOWN_UNICAST Failed to set Port LE"},
                      {0, 5, "field id ALLOW_NATIVE Failed to set Port LE"}};
  for (const Row& r : rows) {
    // Only the log is cleared between rows, so fields_ carries over, but each row is checked
    // through its single log record.
    vtlog_clear();
    fail_get_ = r.get;
    fail_set_ = r.set;
    EXPECT_EQ(tolv_fed_olvd_save_port_le(le_), 0u) << r.text;
    EXPECT_EQ(vtlog_records().size(), 1u) << r.text;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.text));
  }
}

// A second save before the restore keeps the forced values as the saved ones.
TEST_F(PortLe, SecondSaveOverwritesTheSavedValues) {
  ASSERT_EQ(tolv_fed_olvd_save_port_le(le_), 1u);
  // The second save reads the values the first one forced, so restore can only write 1s back.
  ASSERT_EQ(tolv_fed_olvd_save_port_le(le_), 1u);
  ASSERT_EQ(tolv_fed_olvd_restore_port_le(le_), 1u);
  EXPECT_EQ(fields_, (std::map<u32, u32>{{8, 1}, {10, 1}, {5, 1}}));
}

TEST_F(PortLe, PostSetWritesAllThreeAndStopsAtAFailure) {
  // Post-set writes the same value to all three fields in the order 8, 10, 5. A failure on field
  // 10 leaves field 8 at the new 2 and field 5 at the old 7.
  ASSERT_EQ(tolv_fed_post_set_port_le(le_, 7), 1u);
  EXPECT_EQ(fields_, (std::map<u32, u32>{{8, 7}, {10, 7}, {5, 7}}));
  fail_set_ = 10;
  EXPECT_EQ(tolv_fed_post_set_port_le(le_, 2), 0u);
  EXPECT_EQ(fields_, (std::map<u32, u32>{{8, 2}, {10, 7}, {5, 7}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to set Port LE"));
  // fail_set_ is still 10, so restore fails at the same field.
  EXPECT_EQ(tolv_fed_olvd_restore_port_le(le_), 0u);
}

}  // namespace
