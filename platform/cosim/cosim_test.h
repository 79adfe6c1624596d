// Test view of the co-simulation stand-in.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "cosim.h"

extern "C" {
void cosim_test_reset(void);  // empties the store, zeroes the replay count, clears the post-replay flag
size_t cosim_test_word_count(void);
void cosim_test_words_copy(std::vector<std::pair<uint32_t, uint32_t>>* out);
unsigned cosim_test_replay_count(void);  // cosim_replay_data calls since the reset
int cosim_test_post_replay_done(void);   // 1 once cosim_post_replay_data ran
}

namespace cosim_test {
inline void reset() { cosim_test_reset(); }
inline size_t word_count() { return cosim_test_word_count(); }
// Every stored (non-zero) word in ascending address order.
inline std::vector<std::pair<uint32_t, uint32_t>> words() {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  cosim_test_words_copy(&out);
  return out;
}
inline unsigned replay_count() { return cosim_test_replay_count(); }
inline bool post_replay_done() { return cosim_test_post_replay_done() != 0; }
}  // namespace cosim_test
