// Fixture of the network-port lane engine tests: a fresh driver and simulated
// device of the variant under test (skipped where the variant has no NUG
// instance), golden write logs at a NUG instance and short names for its fields.
#pragma once
#include <vector>

#include "ports/nug/nug_internal.h"
#include "tev_field_fixture.h"

using F = kel_field_ref;
using W = field_write;

class Nug : public GoldenWrites {
 protected:
  void SetUp() override {
    GoldenWrites::SetUp();
    if (!has(reg::Nug_kvrn3_pcstop_csr32)) GTEST_SKIP() << "no network-port lane engine in this variant";
  }
  // Whether the simulator took exactly the writes of the rows, in order, at the TLA.
  static ::testing::AssertionResult wrote_rows(const std::vector<W>& rows, u8 tla = 0) {
    return wrote(writes_of(rows, tla));
  }
};

namespace nugt {
namespace top = nug::top;
namespace pcs = nug::pcs;
namespace mgig = nug::mgig;
namespace mactx = nug::mactx;
namespace macrx = nug::macrx;

// Routing rows of one lane, in the order the set-ups write them.
inline void pma_route(std::vector<W>& g, u32 p, u32 mode, std::initializer_list<u32> dsts) {
  g.push_back({top::pma_mode[p], mode});
  u32 k = 0;
  for (u32 d : dsts) g.push_back({top::dst_data_lane[k++][p], d});
}
}  // namespace nugt
