// Port and stack statistics counters: every reader and width getter of the
// counter table exported by name, the network-port rows in counter-id order,
// each reader adding its own field of a run of entries, the failure and edge
// rules of the readers, and the widths.
#include <dlfcn.h>

#include <string>
#include <string_view>
#include <vector>

#include "kel_fault.h"
#include "ports/nif/nif_internal.h"
#include "tev_field_fixture.h"

namespace {

using nif_reader = tev_status (*)(u32, u32, u32, u32, u32, u32, u64*);
using sif_reader = tev_status (*)(u32, u32, u32, u32, u64*);
using width_getter = u32 (*)(u32);

// One row of the counter table as the test sees it.
struct counter {
  const char* name;
  nif_reader nif;  // null for a stack-interface counter
  sif_reader sif;  // null for a network-port counter
  width_getter width;
  kel_field_ref split;  // the field (the unsplit memory's for a stack counter too)
  kel_field_ref unsplit;
  bool each_entry;
};

// A counter's name is its reader's without the common prefix.
constexpr const char* counter_name(const char* reader) { return reader + sizeof "tev_sm_get_" - 1; }
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field) \
  {counter_name(#reader), reader, nullptr, width, fld::memory##_##field, fld::unsplit_memory##_##field, true},
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk) \
  {counter_name(#reader),                                   \
   nullptr,                                                 \
   reader,                                                  \
   width,                                                   \
   fld::reg##_##field,                                      \
   fld::reg##_##field,                                      \
   std::string_view(#walk) == "each_entry"},
const counter kCounters[] = {
#include "tev/sm_counters.def"
};
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER

constexpr u32 kNifCounters = 95;

// The field the linked variant counts in.
const kel_field_ref& field_of(const counter& c) { return kVariant == variant::VN ? c.unsplit : c.split; }

const counter& by_name(std::string_view name) {
  for (const counter& c : kCounters)
    if (name == c.name) return c;
  ADD_FAILURE() << name;
  return kCounters[0];
}

// A value that tells counter, entry and call apart, wider than 32 bits where
// the field is.
u64 planted(u32 row, u32 entry, u32 width) {
  const u64 v = u64{row + 1} * 1000 + entry;
  return width > 32 ? v | (u64{row % ((1u << (width > 36 ? 4 : width - 32)) - 1) + 1} << 32) : v;
}

class SmCounters : public FieldBringUp {
 protected:
  static u32 entries(u16 reg_id) {
    u32 n = 0;
    EXPECT_EQ(asic_get_reg_num_entries(0, reg_id, &n), ERR_ASIC_SW_OK);
    return n;
  }
  static u32 width(const kel_field_ref& f) {
    u8 w = 0;
    EXPECT_EQ(asic_reg_field_get_size(0, f.reg, f.index, f.id, &w), ERR_ASIC_SW_OK);
    return w;
  }
  static tev_status read(const counter& c, u32 count, u32 first, u64* out) {
    return c.nif ? c.nif(0, 7, 7, 7, count, first, out) : c.sif(0, 7, 7, count, out);
  }
};

TEST_F(SmCounters, EveryReaderAndWidthGetterIsExportedByName) {
  const std::string path = std::string(TEV_LIB_DIR) + "/libtev_" + kel_variant_name + ".so";
  void* lib = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  unsigned found = 0;
  for (const counter& c : kCounters) {
    for (const std::string& name :
         {"tev_sm_get_" + std::string(c.name), "tev_sm_get_size_" + std::string(c.name)}) {
      EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
      found += dlsym(lib, name.c_str()) != nullptr;
    }
  }
  EXPECT_EQ(found, 202u);
  dlclose(lib);
}

// The port objects map a counter id to its getter by position: the table's
// network-port rows follow the ids of the port statistics records.
TEST_F(SmCounters, NetworkPortRowsStandInCounterIdOrder) {
  ASSERT_EQ(std::size(kCounters), 101u);
  for (u32 id = 1; id <= kNifCounters; ++id) {
    const counter& c = kCounters[id - 1];
    ASSERT_NE(c.nif, nullptr) << c.name;
    const kel_field_ref& f = nif::stats_counter_of(id)->field;
    EXPECT_TRUE(c.split.reg == f.reg && c.split.index == f.index && c.split.id == f.id)
        << id << " " << c.name;
  }
  for (u32 row = kNifCounters; row < std::size(kCounters); ++row) EXPECT_NE(kCounters[row].sif, nullptr);
}

// Every counter planted with its own values: each reader adds its own field
// of each entry into its slot, and a second call adds it again.
TEST_F(SmCounters, EachReaderAddsItsOwnFieldOfARunOfEntries) {
  constexpr u32 kFirstPort = 5;
  for (u32 row = 0; row < std::size(kCounters); ++row) {
    const counter& c = kCounters[row];
    const u32 first = c.nif ? kFirstPort : 0;
    const u32 run = c.each_entry ? 2 : 1;
    for (u32 e = first; e < first + run; ++e) plant(field_of(c), planted(row, e, width(field_of(c))), e);
  }
  for (u32 row = 0; row < std::size(kCounters); ++row) {
    const counter& c = kCounters[row];
    const u32 w = width(field_of(c));
    // A stack reader of the single-entry register reads entry 0 into each slot.
    const u32 first = c.nif ? kFirstPort : 0;
    const u64 v0 = planted(row, first, w);
    const u64 v1 = c.each_entry ? planted(row, first + 1, w) : v0;
    u64 out[3] = {100, 200, 300};
    ASSERT_EQ(read(c, 2, first, out), ERR_ASIC_SW_OK) << c.name;
    EXPECT_EQ(out[0], 100 + v0) << c.name;
    EXPECT_EQ(out[1], 200 + v1) << c.name;
    EXPECT_EQ(read(c, 2, first, out), ERR_ASIC_SW_OK) << c.name;
    EXPECT_EQ(out[0], 100 + 2 * v0) << c.name;
    EXPECT_EQ(out[1], 200 + 2 * v1) << c.name;
    EXPECT_EQ(out[2], 300u) << c.name;
  }
}

TEST_F(SmCounters, AnAdditionWrapsRoundSixtyFourBits) {
  const counter& c = by_name("rx_port_unicast_bytes");
  plant(field_of(c), 5, 0);
  u64 out[1] = {~u64{0} - 1};
  EXPECT_EQ(read(c, 1, 0, out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out[0], 3u);
}

// A failed read adds nothing from there on, yet every read is made; its flags
// and those of the later reads make the status.
TEST_F(SmCounters, AFailedFirstReadLeavesEverySlotAsItWas) {
  for (const char* name :
       {"tx_port_bytes", "rx_port_pause_frames", "rsc_sif_rac_copied_stats", "rsc_sif_sifpbc_stats"}) {
    const counter& c = by_name(name);
    const kel_field_ref& f = field_of(c);
    plant(f, 9, 0);
    if (c.each_entry) plant(f, 9, 1);
    kelfault::reset();
    kelfault::fail_nth("asic_reg_field_read", f.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    kelfault::fail_nth("asic_reg_field_read", f.reg, 1, ERR_ASIC_SW_ACCESS_FLAG);  // the one after
    u64 out[2] = {1, 2};
    EXPECT_EQ(read(c, 2, 0, out), ERR_ASIC_HW_DEVICE_ACCESS | ERR_ASIC_SW_ACCESS_FLAG) << name;
    EXPECT_EQ(out[0], 1u) << name;
    EXPECT_EQ(out[1], 2u) << name;
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", f.reg), 2u) << name;

    // A failure on a later entry keeps what the earlier ones added.
    kelfault::reset();
    kelfault::fail_nth("asic_reg_field_read", f.reg, 2, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(read(c, 2, 0, out), ERR_ASIC_HW_DEVICE_ACCESS) << name;
    EXPECT_EQ(out[0], 10u) << name;
    EXPECT_EQ(out[1], 2u) << name;
  }
}

TEST_F(SmCounters, NothingIsReadForNoSlotsAWrappingRunOrNoOutput) {
  const counter& port = by_name("rx_port_64_byte_frames");
  const counter& rac = by_name("rsc_sif_rac_inserted_stats");
  u64 out[2] = {7, 8};
  const struct {
    const counter* c;
    u32 count, first;
    u64* out;
    tev_status status;
  } rows[] = {{&port, 0, 5, out, ERR_ASIC_SW_OK},
              {&port, 2, 0xFFFFFFFF, out, ERR_ASIC_SW_OK},
              {&port, 0x10, 0xFFFFFFF8, out, ERR_ASIC_SW_OK},
              {&rac, 0, 0, out, ERR_ASIC_SW_OK},
              {&port, 2, 5, nullptr, ERR_ASIC_SW_NULL_PARAM},
              {&rac, 2, 0, nullptr, ERR_ASIC_SW_NULL_PARAM}};
  for (const auto& r : rows) {
    watch();
    EXPECT_EQ(read(*r.c, r.count, r.first, r.out), r.status) << r.c->name << " " << r.count << "@" << r.first;
    EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 0u);
    if (!r.out) {
      EXPECT_EQ(kelfault::calls("asic_reg_field_get_size"), 0u);
    }
  }
  EXPECT_EQ(out[0], 7u);
  EXPECT_EQ(out[1], 8u);
}

// The field read does not check its entry: the reader refuses an entry past
// the memory (or past the controllers) before reading it, and the rest of the
// run with it.
TEST_F(SmCounters, EntriesPastTheTableAreRefusedUnread) {
  for (const char* name : {"rx_port_bytes", "tx_port_olvd_frames_truncated", "rsc_sif_rac_transfifo_stats"}) {
    const counter& c = by_name(name);
    const kel_field_ref& f = field_of(c);
    const u32 last = entries(f.reg) - 1;
    plant(f, 4, last);
    u64 out[3] = {0, 50, 60};
    kelfault::reset();
    // A port run starts at the last port; the controllers' run at controller 0.
    const tev_status st = c.nif ? c.nif(0, 0, 0, 0, 3, last, out) : c.sif(0, 0, 0, 3, out);
    EXPECT_EQ(st, ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << name;
    const u64 want[2][3] = {{4, 50, 60}, {0, 54, 60}};
    for (u32 k = 0; k < 3; ++k) EXPECT_EQ(out[k], want[c.nif ? 0 : 1][k]) << name << " slot " << k;
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", f.reg), c.nif ? 1u : last + 1) << name;
  }
}

// The width of every counter, from the port statistics table where it gives
// one; the unsplit memories count frames in 32 bits.
TEST_F(SmCounters, WidthGettersAnswerTheFieldWidth) {
  for (u32 id = 1; id <= kNifCounters; ++id) {
    const u32 wide = nif::stats_counter_of(id)->width;
    const u32 want = kVariant == variant::VN && wide == 36 ? 32 : wide;
    EXPECT_EQ(kCounters[id - 1].width(0), want) << kCounters[id - 1].name;
  }
  const struct {
    const char* name;
    u32 split, unsplit;
  } rows[] = {{"rx_port_unicast_bytes", 64, 64},       {"rx_port_ipg_violation_frames", 36, 32},
              {"rx_port_unicast_frames", 36, 32},      {"tx_port_1_collision_frames", 32, 32},
              {"rsc_sif_rac_transfifo_stats", 40, 40}, {"rsc_sif_sifpbc_stats", 41, 41}};
  for (const auto& r : rows)
    EXPECT_EQ(by_name(r.name).width(0), kVariant == variant::VN ? r.unsplit : r.split) << r.name;
}

TEST_F(SmCounters, AWidthTheDatabaseCannotGiveIsZero) {
  const counter& c = by_name("tx_port_oam_frames");
  kelfault::fail_always("asic_reg_field_get_size", field_of(c).reg, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(c.width(0), 0u);
}

// The reader's 64-bit accumulator must hold the field; a field of 72 bits or
// more is a broken database and ends the process.
TEST_F(SmCounters, AFieldTooWideForTheAccumulatorEndsTheProcess) {
  const counter& c = by_name("tx_port_extra_idle_bytes");
  const kel_field_ref& f = field_of(c);
  u64 out[1] = {0};
  kelfault::set_field_width(f.reg, f.index, 71);
  EXPECT_EQ(read(c, 1, 0, out), ERR_ASIC_SW_OK);
  kelfault::set_field_width(f.reg, f.index, 72);
  EXPECT_DEATH(read(c, 1, 0, out), "sizeof\\(temp_cnt\\) >= \\(field_width / 8\\)");
}

}  // namespace
