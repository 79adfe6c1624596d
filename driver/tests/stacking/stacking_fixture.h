// Fixture of the stacking tests: the field fixture's fresh driver and simulated
// device of the variant under test, and golden write logs built from (field,
// value) rows.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "regdb_families.h"
#include "tev_field_fixture.h"

// One field write of a golden log.
struct field_write {
  kel_field_ref field;
  u64 value;
};

class Stacking : public FieldBringUp {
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
