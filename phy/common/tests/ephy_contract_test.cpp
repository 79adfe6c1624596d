// The contract as the host meets it, through two tiny plug-ins opened with
// dlopen: creation, the do-nothing table, attach with and without the guard,
// the guard's warm state, destroy, and two plug-ins in one process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "phy_fixture.h"
#include "selva_test.h"
#include "tiny_phy.h"
#include "vtlog_capture.h"

namespace {

// One call reported by a tiny chip: the chip's name, the slot, and the raw words it received.
struct ChipCall {
  std::string chip;
  u32 slot;
  std::vector<uintptr_t> words;  // the object, then each argument
};
// Global because tiny_phy_record has no context argument. Each test's setup clears it.
std::vector<ChipCall> g_chip_calls;
// When nonzero, every slot answers this value instead of its per-slot default.
u32 g_chip_answer = 0;

// What the tiny chips answer for a slot.
u32 answer_for(u32 slot) { return g_chip_answer ? g_chip_answer : 40 + slot; }

}  // namespace

// Records the chip name, the slot and `count` words (the object first), then answers
// answer_for(slot), for example 40 + 16 = 56 for slot 16 when no override is set.
extern "C" u32 tiny_phy_record(const char* chip, u32 slot, const uintptr_t* words, u32 count) {
  g_chip_calls.push_back({chip, slot, std::vector<uintptr_t>(words, words + count)});
  return answer_for(slot);
}

namespace {

using phykit::PhyKit;
using phykit::PortFacts;

// Calls slot N with six argument words; each slot takes what it needs of them.
using AnySlot = dev_ephy_status (*)(dev_ephy_obj*, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t,
                                    uintptr_t);
// Indexes the callin table as a plain array of function pointers, so slot N is the table's Nth
// field. Slots that take fewer arguments ignore the extra words.
dev_ephy_status call_slot(dev_ephy_obj* obj, u32 slot, const uintptr_t (&w)[6]) {
  auto fn = reinterpret_cast<const AnySlot*>(obj->callins)[slot];
  return fn(obj, w[0], w[1], w[2], w[3], w[4], w[5]);
}
// Arguments that say which slot and position they were given for.
void words_for(u32 slot, uintptr_t (&w)[6]) {
  // Slot 16 gets 0x1100 to 0x1105; the low four bits give the position, so each word shows both
  // its slot and its place.
  for (u32 i = 0; i < 6; ++i) w[i] = 0x1000 + slot * 16 + i;
}
// Number of arguments after the object, per slot.
constexpr u32 kArgCount[EPHY_CALLIN_COUNT] = {0, 1, 1, 1, 1, 2, 2, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 0, 0, 4,
                                              4, 2, 3, 2, 1, 5, 5, 4, 1, 1, 1, 1, 5, 1, 1, 0, 2};

// Slots the guard answers with OK, without reaching the chip, while warm_init_done is set. Slot 6
// is checked separately by feature id.
constexpr u32 kQuietWhileWarm[] = {2, 7, 8, 9, 10, 11, 16, 17, 19, 21, 23, 25, 29, 42, 50};
bool quiet_while_warm(u32 slot) {
  for (u32 s : kQuietWhileWarm) {
    if (s == slot) return true;
  }
  return false;
}

class Contract : public ::testing::Test {
 protected:
  // The globals live across tests, so they are reset here. The load assertion stops a test early
  // when the plug-in is missing.
  void SetUp() override {
    g_chip_calls.clear();
    g_chip_answer = 0;
    ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  }

  // The 24-character name checks the 16-byte truncation, and lpn 0x105 shows that only its low
  // byte, 5, reaches the context.
  PhyKit kit{"libxphy_tiny_a.so"};
  PortFacts facts{
      .lpn = 0x105, .asic = 1, .bus = 2, .addr = 0x1F, .id = 77, .name = "Te1/0/5-and-more-than-16"};
};

// Failing allocation 1 hits the object and failing allocation 2 hits the context. A live count of
// 0 after the second failure shows the object is released again.
TEST_F(Contract, CreateRefusesANullRecordAndLeavesNothingWhenAllocationFails) {
  auto create = kit.plugin.function<dev_ephy_obj* (*)(const dev_ephy_create_args*)>("dev_ephy_create");
  ASSERT_NE(create, nullptr);
  selva_test_reset();
  EXPECT_EQ(create(nullptr), nullptr);
  EXPECT_EQ(selva_test_alloc_count(), 0u);

  phykit::HostPort& port = kit.port(facts);
  for (unsigned nth : {1u, 2u}) {  // the object, then the context
    SCOPED_TRACE(nth);
    selva_test_reset();
    selva_test_fail_nth(nth);
    EXPECT_EQ(create(&port.args), nullptr);
    EXPECT_EQ(selva_test_live_count(), 0);
  }
}

TEST_F(Contract, CreateFillsTheObjectFromTheRecords) {
  // Listing 5, the low byte of lpn 0x105, as a QSFP master is what makes ctx->qsfp_master 1.
  phykit::fake_board().qsfp_masters.insert(5);
  dev_ephy_obj* obj = kit.create(facts);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->base.id, 77u);
  EXPECT_EQ(obj->base.type, 18u);
  auto* desc = static_cast<ephy_port_desc*>(obj->base.port_desc);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->port_rec->lpn, 0x105u);
  EXPECT_EQ(obj->base.name_ptr, obj->base.name);
  // The name is compared over its full 16 bytes because the copy is not terminated.
  EXPECT_EQ(std::string(obj->base.name, 16), "Te1/0/5-and-more");
  EXPECT_EQ(obj->callins, kit.plugin.do_nothing());
  EXPECT_EQ(obj->access_ops, kit.host.ops());
  EXPECT_EQ(obj->chip_callins, nullptr);
  EXPECT_EQ(obj->warm_init_done, 0u);
  EXPECT_EQ(obj->base.ops, &obj->base.own_ops);
  EXPECT_NE(obj->base.own_ops.attach, nullptr);
  EXPECT_EQ(obj->base.own_ops.attach, obj->base.class_ops.attach);
  EXPECT_NE(obj->base.own_ops.destroy, nullptr);
  EXPECT_EQ(obj->base.own_ops.destroy, obj->base.class_ops.destroy);
  auto* ctx = static_cast<tiny_context*>(obj->drv_context);
  EXPECT_EQ(ctx->lpn, 5u);  // the low byte
  EXPECT_EQ(ctx->asic, 1u);
  EXPECT_EQ(ctx->phy_port, 0x1Fu);
  EXPECT_EQ(ctx->mdio_port, 2u);
  EXPECT_EQ(ctx->qsfp_master, 1u) << "the plug-in asks the test's board";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Lpn:5 PHY Port:0x1F"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MDIO Port:2, ASIC:1"));
}

// Without a port record, lpn and qsfp_master stay 0. phy_port comes from the descriptor alone, so
// it is 0x1F only when the descriptor is present.
TEST_F(Contract, CreateTakesTheHostFieldsOnlyWhenTheRecordsArePresent) {
  struct Row {
    bool with_desc, with_rec;
  } rows[] = {{false, false}, {true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.with_desc);
    PortFacts s = facts;
    s.with_desc = r.with_desc;
    s.with_rec = r.with_rec;
    dev_ephy_obj* obj = kit.create(s);
    ASSERT_NE(obj, nullptr);
    auto* ctx = static_cast<tiny_context*>(obj->drv_context);
    EXPECT_EQ(ctx->lpn, 0u);
    EXPECT_EQ(ctx->qsfp_master, 0u);
    EXPECT_EQ(ctx->phy_port, r.with_desc ? 0x1Fu : 0u);
  }
}

// Before attach, slots 0 to 44 all share one function that answers NOTHING_DONE without reaching
// the chip, and the remaining slots are null.
TEST_F(Contract, BeforeAttachEverySlotTo44AnswersFiveAndTheRestAreEmpty) {
  dev_ephy_obj* obj = kit.create(facts);
  ASSERT_NE(obj, nullptr);
  const auto* slots = reinterpret_cast<const AnySlot*>(obj->callins);
  for (u32 slot = 0; slot < EPHY_CALLIN_COUNT; ++slot) {
    SCOPED_TRACE(slot);
    if (slot < 45) {
      uintptr_t w[6];
      words_for(slot, w);
      EXPECT_EQ(call_slot(obj, slot, w), EPHY_NOTHING_DONE);
      EXPECT_EQ(slots[slot], slots[0]) << "one do-nothing operation";
    } else {
      EXPECT_EQ(slots[slot], nullptr);
    }
  }
  EXPECT_TRUE(g_chip_calls.empty());
  const auto* ptp = kit.plugin.data<const ephy_ptp_callin_table>("ephy_ptp_do_nothing_callins");
  ASSERT_NE(ptp, nullptr);
  for (ephy_any_fn fn : ptp->slot) EXPECT_EQ(fn(), EPHY_NOTHING_DONE);
}

TEST_F(Contract, AttachInstallsTheGuardBeforeTheChipTable) {
  // This first object stays tracked by the kit, which destroys it at the end.
  auto attach = reinterpret_cast<dev_attach_fn>(kit.create(facts)->base.own_ops.attach);
  EXPECT_EQ(attach(nullptr, 0, 0, 0), EPHY_BAD_ARG);

  dev_ephy_obj* obj = kit.create(facts);
  // Attach installs the guard as callins and the chip table as chip_callins, so the two differ.
  ASSERT_EQ(dev_attach(obj, 1, 2, 3), EPHY_OK);
  EXPECT_EQ(obj->base.attach_count, 1u);
  EXPECT_NE(obj->callins, kit.plugin.do_nothing());
  EXPECT_NE(obj->chip_callins, nullptr);
  EXPECT_NE(obj->callins, obj->chip_callins);
  const ephy_callin_table* guard = obj->callins;
  // A repeated attach keeps the same guard pointer and only increments attach_count.
  ASSERT_EQ(dev_attach(obj, 0, 0, 0), EPHY_OK) << "a second attach reinstalls the same tables";
  EXPECT_EQ(obj->callins, guard);
  EXPECT_EQ(obj->base.attach_count, 2u);
}

// Every slot, cold: the chip gets exactly the arguments and its answer comes back.
TEST_F(Contract, ColdEverySlotPassesItsArgumentsUnchanged) {
  dev_ephy_obj* obj = kit.attach(facts);
  ASSERT_NE(obj, nullptr);
  for (u32 slot = 0; slot < EPHY_CALLIN_COUNT; ++slot) {
    SCOPED_TRACE(slot);
    // Skipping 51 keeps the object cold for the later slots. For slot 35 the chip must see the
    // object, then 0x1230 to 0x1233.
    if (slot == 51) continue;  // warm_init leaves the cold state; see below
    g_chip_calls.clear();
    uintptr_t w[6];
    words_for(slot, w);
    EXPECT_EQ(call_slot(obj, slot, w), answer_for(slot));
    ASSERT_EQ(g_chip_calls.size(), 1u);
    EXPECT_EQ(g_chip_calls[0].chip, "TINY_A");
    EXPECT_EQ(g_chip_calls[0].slot, slot);
    std::vector<uintptr_t> expected{reinterpret_cast<uintptr_t>(obj)};
    for (u32 i = 0; i < kArgCount[slot]; ++i) expected.push_back(w[i]);
    EXPECT_EQ(g_chip_calls[0].words, expected);
  }
}

// Every slot, warm: the suppressed ones answer 0 without reaching the chip.
TEST_F(Contract, WarmTheConfiguringSlotsAnswerZeroWithoutTheChip) {
  // warm_init passes through to the chip and sets the flag. The loop starts at 1 because slot 0,
  // init, would clear the flag.
  dev_ephy_obj* obj = kit.attach(facts);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), answer_for(51));
  ASSERT_EQ(obj->warm_init_done, 1u);
  for (u32 slot = 1; slot < EPHY_CALLIN_COUNT; ++slot) {
    SCOPED_TRACE(slot);
    if (slot == 6) continue;  // by feature id, below
    g_chip_calls.clear();
    uintptr_t w[6];
    words_for(slot, w);
    dev_ephy_status status = call_slot(obj, slot, w);
    if (quiet_while_warm(slot)) {
      EXPECT_EQ(status, EPHY_OK);
      EXPECT_TRUE(g_chip_calls.empty());
    } else {
      EXPECT_EQ(status, answer_for(slot));
      ASSERT_EQ(g_chip_calls.size(), 1u);
      EXPECT_EQ(g_chip_calls[0].words.size(), kArgCount[slot] + 1);
      // The last recorded word must be the slot's last argument, or the object itself for a slot
      // without arguments.
      EXPECT_EQ(g_chip_calls[0].words.back(), kArgCount[slot] ? w[kArgCount[slot] - 1] : uintptr_t(obj));
    }
    EXPECT_EQ(obj->warm_init_done, 1u);
  }
  struct Row {
    u32 id;
    bool quiet;
  } features[] = {{7, true},   {22, true}, {23, true}, {24, true},  {26, true}, {27, true},
                  {131, true}, {6, false}, {1, false}, {25, false}, {8, false}, {130, false}};
  // set_feature is quiet for ids 7, 22, 23, 24, 26, 27 and 131 and reaches the chip for the
  // others. get_feature, slot 5, always reaches the chip.
  u32 data = 0;
  for (const Row& f : features) {
    SCOPED_TRACE(f.id);
    g_chip_calls.clear();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, f.id, &data),
              f.quiet ? u32{EPHY_OK} : answer_for(6));
    EXPECT_EQ(g_chip_calls.size(), f.quiet ? 0u : 1u);
    g_chip_calls.clear();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, f.id, &data), answer_for(5))
        << "gets always pass";
  }
  // init leaves the warm state: set_speed reaches the chip again.
  g_chip_calls.clear();
  // init clears the flag, so set_speed (slot 16) reaches the chip, giving two recorded calls.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), answer_for(0));
  EXPECT_EQ(obj->warm_init_done, 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 4u), answer_for(16));
  EXPECT_EQ(g_chip_calls.size(), 2u);
}

TEST_F(Contract, TheFlagFollowsInitAndWarmInitWhateverTheChipAnswers) {
  dev_ephy_obj* obj = kit.attach(facts);
  ASSERT_NE(obj, nullptr);
  struct Row {
    dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*);
    u32 flag_before, answer, flag_after;
  } rows[] = {
      {&ephy_callin_table::warm_init, 0, 4, 1},
      {&ephy_callin_table::warm_init, 1, 6, 1},
      {&ephy_callin_table::init, 1, 4, 0},
      {&ephy_callin_table::init, 0, 6, 0},
  };
  for (const Row& r : rows) {
    // Setting the flag and the chip's answer directly shows that warm_init sets the flag and init
    // clears it, even when the chip answers 4 or 6.
    obj->warm_init_done = r.flag_before;
    g_chip_answer = r.answer;
    EXPECT_EQ(kit.call(obj, r.slot), r.answer);
    EXPECT_EQ(obj->warm_init_done, r.flag_after);
  }
}

TEST_F(Contract, DestroyFreesObjectAndContextAndClearsTheHandle) {
  dev_ephy_obj* obj = kit.attach(facts);
  ASSERT_NE(obj, nullptr);
  // Forgotten first so the kit's destructor does not destroy the object again after this test has.
  kit.forget(obj);
  dev_destroy_fn destroy = obj->base.own_ops.destroy;
  // Neither a null pointer nor a pointer to a null handle changes the live count taken just after
  // them.
  destroy(nullptr);  // nothing happens
  void* empty = nullptr;
  destroy(&empty);
  long live = selva_test_live_count();
  void* handle = obj;
  destroy(&handle);
  EXPECT_EQ(handle, nullptr);
  // Exactly two allocations go, the object and its context, and the caller's handle is cleared.
  EXPECT_EQ(selva_test_live_count(), live - 2);
}

// tiny_b attaches without a guard. chip_callins stays null, the flag is not kept, and set_feature
// 24 reaches the chip, giving three calls. With no destroy entry, the kit releases this object
// through dev_free.
TEST(ContractChipOnly, AttachInstallsTheChipTableAndNothingIsSuppressed) {
  PhyKit kit("libxphy_tiny_b.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  g_chip_calls.clear();
  g_chip_answer = 0;
  dev_ephy_obj* obj = kit.attach({.lpn = 3});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->base.type, 3u);
  EXPECT_EQ(obj->chip_callins, nullptr);
  EXPECT_EQ(obj->base.own_ops.destroy, nullptr);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), answer_for(51));
  EXPECT_EQ(obj->warm_init_done, 0u) << "only the guard keeps the flag";
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 4u), answer_for(16));
  u32 data = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, &data), answer_for(6));
  EXPECT_EQ(g_chip_calls.size(), 3u);
}

// Two plug-ins in one process, each with its own tables and chip, and
// neither bound to the test program's own copy of the common code.
TEST(ContractTwoPlugins, EachKeepsItsOwnTablesAndChip) {
  PhyKit kit("libxphy_tiny_a.so");
  phykit::PhyPlugin b("libxphy_tiny_b.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  ASSERT_TRUE(b.loaded()) << b.error();
  ASSERT_NE(kit.plugin.do_nothing(), b.do_nothing());

  dev_ephy_obj* a_obj = kit.attach({.lpn = 1});
  // The kit lays out the port records, but b_obj comes from b's own create, so the kit does not
  // track it and the test releases it itself at the end.
  phykit::HostPort& port = kit.port({.lpn = 2});
  dev_ephy_obj* b_obj = b.create(&port.args);
  ASSERT_NE(a_obj, nullptr);
  ASSERT_NE(b_obj, nullptr);
  EXPECT_EQ(b_obj->callins, b.do_nothing());
  Dl_info info{};
  // dladdr confirms that b's init entry lives in the tiny_b library and not in a copy of the same
  // symbol.
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(b_obj->callins->init), &info), 0);
  EXPECT_NE(std::string(info.dli_fname).find("libxphy_tiny_b"), std::string::npos) << info.dli_fname;
  ASSERT_EQ(dev_attach(b_obj, 0, 0, 0), EPHY_OK);

  g_chip_calls.clear();
  // The calls run in order, so the chips must report TINY_A and then TINY_B.
  kit.call(a_obj, &ephy_callin_table::init);
  kit.call(b_obj, &ephy_callin_table::init);
  ASSERT_EQ(g_chip_calls.size(), 2u);
  EXPECT_EQ(g_chip_calls[0].chip, "TINY_A");
  EXPECT_EQ(g_chip_calls[1].chip, "TINY_B");
  dev_free(b_obj->drv_context);
  dev_free(b_obj);
}

}  // namespace
