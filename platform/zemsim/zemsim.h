// Register simulator stand-in: a sparse store of 32-bit words by ASIC address.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Word operations as a device installs them (addresses are the device's
// window addresses; the simulator takes the low 32 bits as its address).
typedef uint32_t (*zem_read32_fn)(uintptr_t address);
typedef void (*zem_write32_fn)(uintptr_t address, uint32_t value);
// Replay routine handed to the walker: called once per stored word.
typedef int (*zem_replay_fn)(uint32_t address, uint32_t value, zem_write32_fn write32, zem_read32_fn read32,
                             void* arg);

uint32_t zem_sim_read32(uint32_t address);
int zem_sim_write32(uint32_t address, uint32_t value);  // 0 on success
// Calls replay for every non-zero word of the store in ascending address
// order; returns the first non-zero result of replay, else 0.
int zem_sim_walk(zem_replay_fn replay, zem_write32_fn write32, zem_read32_fn read32, void* arg);
// Empties the store.
void zem_sim_cleanup(void);

#ifdef __cplusplus
}
#endif
