/*
 * Checks that block and word calls share one store that keeps only non-zero words, and that
 * walking the simulator with cosim_replay_data is expected to copy each simulator word into the
 * store and count it.
 */
#include "cosim.h"

#include <gtest/gtest.h>

#include <vector>

#include "cosim_test.h"
#include "zemsim.h"
#include "zemsim_test.h"

namespace {

class Cosim : public ::testing::Test {
 protected:
  void SetUp() override {
    cosim_test::reset();
    zemsim_test::reset();
  }
};

// Adapters that give the simulator walk write and read hooks landing in the co-simulation store.
void cosim_write32(uintptr_t address, uint32_t value) { cosim_write_word(address, value); }
uint32_t cosim_read32(uintptr_t address) { return cosim_read_word(address); }

TEST_F(Cosim, BlocksAndWordsShareOneStore) {
  const uint32_t out[3] = {1, 0, 3};
  EXPECT_EQ(cosim_write(0x1000, out, 3), 0);
  EXPECT_EQ(cosim_read_word(0x1008), 3u);
  cosim_write_word(0x1004, 2);
  uint32_t in[4] = {9, 9, 9, 9};
  EXPECT_EQ(cosim_read(0x1000, in, 4), 0);
  EXPECT_EQ(std::vector<uint32_t>(in, in + 4), (std::vector<uint32_t>{1, 2, 3, 0}));
  EXPECT_EQ(cosim_test::word_count(), 3u);  // the zero word was not stored
  EXPECT_EQ(cosim_read(0x1000, nullptr, 1), -1);
}

TEST_F(Cosim, ReplayOfTheSimulatorCopiesEveryWord) {
  zem_sim_write32(0x200, 0xA);
  zem_sim_write32(0x100, 0xB);
  EXPECT_EQ(zem_sim_walk(cosim_replay_data, cosim_write32, cosim_read32, nullptr), 0);
  cosim_post_replay_data();
  using W = std::vector<std::pair<uint32_t, uint32_t>>;
  // Listed in ascending address order although 0x200 was written first.
  EXPECT_EQ(cosim_test::words(), (W{{0x100, 0xB}, {0x200, 0xA}}));
  EXPECT_EQ(cosim_test::replay_count(), 2u);
  EXPECT_TRUE(cosim_test::post_replay_done());
  cosim_test::reset();
  // Reset clears the flag and the replay count, not only the store.
  EXPECT_FALSE(cosim_test::post_replay_done());
  EXPECT_EQ(cosim_test::replay_count(), 0u);
}

}  // namespace
