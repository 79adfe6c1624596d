// The shimmed driver fixture with helpers that read and write whole fields of
// up to 64 bits, watch the accesses of one operation and name the linked
// variant.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tev_shim_fixture.h"

// The variant whose driver and database the test binary links.
enum class variant { VK, ORVEN, VN };
inline variant linked_variant() {
  const std::string_view name = kel_variant_name;
  return name == "VN" ? variant::VN : name == "ORVEN" ? variant::ORVEN : variant::VK;
}
inline const variant kVariant = linked_variant();

class FieldBringUp : public ShimmedBringUp {
 protected:
  // Whether the variant's database has the register.
  static bool has(u16 reg_id) { return reg_list[reg_id] != nullptr; }
  // The global control's 12-MAC limit: the KVRN MACs' own field on VN.
  static kel_field_ref mac_limit() {
    return kVariant == variant::VN ? fld::NifGlobalControl_macNum12Limit : fld::NifGlobalControl_macNumLimit;
  }
  static u64 get(const kel_field_ref& f, u32 entry = 0, u8 tla = 0) {
    u64 v = 0xDEADBEEF;
    EXPECT_EQ(asic_reg_field_read(0, 0, tla, 0, entry, f.reg, f.index, f.id, 8, &v), ERR_ASIC_SW_OK) << f.reg;
    return v;
  }
  static void put(const kel_field_ref& f, u64 v, u32 entry = 0, u8 tla = 0) {
    ASSERT_EQ(asic_reg_field_write(0, 0, tla, 0, entry, f.reg, f.index, f.id, 8, &v), ERR_ASIC_SW_OK)
        << f.reg;
  }
  // Puts v into the field as the hardware shows it, read-only fields too.
  static void plant(const kel_field_ref& f, u64 v, u32 entry = 0) {
    std::vector<u32> img(words(f.reg));
    for (u32 w = 0; w < img.size(); ++w) img[w] = word(f.reg, entry, w);
    place(f, v, img.data());
    for (u32 w = 0; w < img.size(); ++w) poke(f.reg, entry, w, img[w]);
  }
  // Accesses of the operation under test only: the log starts empty and the
  // shim's counts at zero.
  static void watch() {
    kelfault::reset();
    zemsim_test::clear_log();
    zemsim_test::enable_log();
  }
  static size_t writes_logged() { return zemsim_test::logged_writes().size(); }
  static size_t accesses_logged() { return zemsim_test::log().size(); }
  // The watched accesses to the listed entries as steps: 'r' or 'w' and the
  // entry's letter, one step per run of accesses to one entry (an entry is
  // several words); accesses to other entries are left out.
  struct named_entry {
    char letter;
    u16 reg_id;
    u32 entry;
    u8 tla = 0;
  };
  static std::string access_steps(std::initializer_list<named_entry> entries) {
    std::string steps;
    for (const ZemsimAccess& a : zemsim_test::log()) {
      for (const named_entry& e : entries) {
        const u32 first = addr(e.reg_id, e.tla, 0, e.entry);
        if (a.address < first || a.address >= first + 4 * words(e.reg_id)) continue;
        const std::string step{a.op == ZemsimOp::Read ? 'r' : 'w', e.letter};
        if (steps.size() < 2 || steps.substr(steps.size() - 2) != step) steps += step;
      }
    }
    return steps;
  }
};

// One field write of a golden log.
struct field_write {
  kel_field_ref field;
  u64 value;
};

// Field fixture with golden write logs built from (field, value) rows.
class GoldenWrites : public FieldBringUp {
 protected:
  // The simulator writes that single-word field writes in this order make,
  // from the words the simulator holds now, at one TLA.
  static std::vector<ZemsimAccess> writes_of(const std::vector<field_write>& rows, u8 tla = 0) {
    std::map<u32, u32> shadow;
    std::vector<ZemsimAccess> out;
    for (const field_write& r : rows) {
      const field_desc& d = geometry(r.field.reg).fields[r.field.index];
      EXPECT_LE(d.sbp + d.width, 32u) << "a golden row spans words";
      const u32 a = addr(r.field.reg, tla) + 4 * d.word_offset;
      if (!shadow.count(a)) shadow[a] = zemsim_test::peek(a);
      const u32 mask = (d.width == 32 ? ~0u : (1u << d.width) - 1) << d.sbp;
      shadow[a] = (shadow[a] & ~mask) | (static_cast<u32>(r.value << d.sbp) & mask);
      out.push_back(zemsim_test::write(a, shadow[a]));
    }
    return out;
  }
  static ::testing::AssertionResult wrote(const std::vector<ZemsimAccess>& expected) {
    const std::vector<ZemsimAccess> got = zemsim_test::logged_writes();
    if (got == expected) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    return ::testing::AssertionFailure() << "writes differ at #" << i << "\nexpected:\n"
                                         << zemsim_test::format(expected) << "written:\n"
                                         << zemsim_test::format(got);
  }
};
