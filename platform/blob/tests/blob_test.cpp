#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "blob_prng.h"
#include "blob_test_a.h"
#include "blob_test_b.h"
#include "blob_test_c.h"
#include "blob_test_odd.h"

namespace {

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
  EXPECT_EQ(std::memcmp(blob_test_odd, ref.data(), 3), 0);
}

TEST(PlaceholderBlob, DefaultSeedComesFromTheSymbol) {
  std::vector<uint8_t> ref = expected(54632, blob_default_seed("blob_test_c"));
  EXPECT_EQ(std::memcmp(blob_test_c, ref.data(), ref.size()), 0);
  EXPECT_NE(std::memcmp(blob_test_c, blob_test_a, blob_test_c_len), 0);
}

}  // namespace
