/*
 * Checks the generated placeholder images and programs against values recomputed with blob_prng.h.
 * It covers size under the array, length and _binary names, byte content for explicit and
 * symbol-derived seeds, and a program's given ends around its generated middle. The images and
 * programs come from generated headers, so the sizes, seeds, limits and ends asserted here must
 * match the blobgen arguments that produced them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "blob_prng.h"
#include "blob_test_a.h"
#include "blob_test_b.h"
#include "blob_test_c.h"
#include "blob_test_odd.h"
#include "blob_test_prog.h"
#include "blob_test_prog_ends.h"

namespace {

// Recomputes an image's bytes from the same stream blobgen uses.
std::vector<uint8_t> expected(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  blob_fill(bytes.data(), size, seed);
  return bytes;
}

TEST(PlaceholderBlob, HasTheRequestedSizeUnderEveryName) {
  EXPECT_EQ(blob_test_a_len, 54632u);
  EXPECT_EQ(_binary_blob_test_a_end - _binary_blob_test_a_start, 54632);
  EXPECT_EQ(_binary_blob_test_a_start, blob_test_a);
  EXPECT_EQ(blob_test_odd_len, 3u);
  EXPECT_EQ(_binary_blob_test_odd_end - _binary_blob_test_odd_start, 3);
}

TEST(PlaceholderBlob, SameSeedGivesTheSameBytesInEveryBuild) {
  // The content is a fixed function of the seed, so recomputing it here stands
  // for any other build of the image.
  std::vector<uint8_t> ref = expected(54632, 7);
  EXPECT_EQ(std::memcmp(blob_test_a, ref.data(), ref.size()), 0);
  EXPECT_EQ(std::memcmp(blob_test_a, blob_test_b, blob_test_a_len), 0);
  // blob_fill emits the stream four bytes at a time and truncates the last group, so a 3-byte
  // image with seed 7 equals the first three bytes of the larger one.
  EXPECT_EQ(std::memcmp(blob_test_odd, ref.data(), 3), 0);
}

TEST(PlaceholderBlob, DefaultSeedComesFromTheSymbol) {
  std::vector<uint8_t> ref = expected(54632, blob_default_seed("blob_test_c"));
  EXPECT_EQ(std::memcmp(blob_test_c, ref.data(), ref.size()), 0);
  EXPECT_NE(std::memcmp(blob_test_c, blob_test_a, blob_test_c_len), 0);
}

// A program keeps its given ends around exactly the generated steps asked for,
// which stay below the opcode limit and follow the seed's stream.
TEST(PlaceholderProgram, GivenEndsAroundGeneratedStepsOfTheExactCount) {
  ASSERT_EQ(blob_test_prog_steps, 40u);
  EXPECT_EQ(blob_test_prog[0].opcode, 0u);
  EXPECT_EQ(blob_test_prog[1].opcode, 20u);
  EXPECT_EQ(blob_test_prog[1].argument, 0x10u);
  EXPECT_EQ(blob_test_prog[38].opcode, 20u);
  EXPECT_EQ(blob_test_prog[38].argument, 1u);
  EXPECT_EQ(blob_test_prog[39].opcode, 5u);
  unsigned distinct = 0;
  for (unsigned i = 2; i < 38; ++i) {
    uint32_t op = 0, arg = 0;
    // The index is i - 2 because two head steps come first; the seed is 3 and the limit 5.
    blob_program_step(3, i - 2, 5, &op, &arg);
    EXPECT_EQ(blob_test_prog[i].opcode, op) << i;
    EXPECT_EQ(blob_test_prog[i].argument, arg) << i;
    EXPECT_LT(blob_test_prog[i].opcode, 5u) << i;
    // Counts the middle arguments that differ from the first one.
    distinct += blob_test_prog[i].argument != blob_test_prog[2].argument;
  }
  EXPECT_GT(distinct, 30u) << "the middle is not one repeated step";
}

// When count equals the head plus the tail, no middle step is generated.
TEST(PlaceholderProgram, EndsAloneMakeTheWholeProgram) {
  ASSERT_EQ(blob_test_prog_ends_steps, 2u);
  EXPECT_EQ(blob_test_prog_ends[0].opcode, 7u);
  EXPECT_EQ(blob_test_prog_ends[1].opcode, 5u);
}

}  // namespace
