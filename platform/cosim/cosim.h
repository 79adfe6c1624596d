// Co-simulation stand-in: its own word store, reached word by word or in blocks.
#pragma once
#include <stdint.h>

#include "zemsim.h"

#ifdef __cplusplus
extern "C" {
#endif

int cosim_read(uintptr_t address, void* buffer, uint32_t words);
int cosim_write(uintptr_t address, const void* buffer, uint32_t words);
uint32_t cosim_read_word(uintptr_t address);
void cosim_write_word(uintptr_t address, uint32_t value);
// Replay routine for zem_sim_walk: writes the simulator's word through write32.
int cosim_replay_data(uint32_t address, uint32_t value, zem_write32_fn write32, zem_read32_fn read32,
                      void* arg);
void cosim_post_replay_data(void);

#ifdef __cplusplus
}
#endif
