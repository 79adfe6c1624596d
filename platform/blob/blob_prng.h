// The byte stream of placeholder binaries: deterministic for a seed, so every
// build makes the same image and tests can recompute it.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Seed of a placeholder built without an explicit one: FNV-1a of its symbol name.
inline uint32_t blob_default_seed(const char* symbol) {
  uint32_t h = 2166136261u;
  for (const char* p = symbol; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
  return h;
}

// mulberry32, four little-endian bytes per step.
inline void blob_fill(uint8_t* out, size_t size, uint32_t seed) {
  uint32_t state = seed;
  for (size_t i = 0; i < size; i += 4) {
    uint32_t z = (state += 0x6D2B79F5u);
    z = (z ^ (z >> 15)) * (z | 1u);
    z ^= z + (z ^ (z >> 7)) * (z | 61u);
    z ^= z >> 14;
    for (size_t b = 0; b < 4 && i + b < size; ++b) out[i + b] = static_cast<uint8_t>(z >> (8 * b));
  }
}
