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

// Opcode and argument of step i of a placeholder program's generated middle:
// bytes 8i to 8i + 7 of the stream for the seed (the stream advances its state
// once per four bytes), the opcode drawn below opcode_limit so that it never
// takes an opcode reserved for the ends.
inline void blob_program_step(uint32_t seed, size_t i, uint32_t opcode_limit, uint32_t* opcode,
                              uint32_t* argument) {
  uint8_t bytes[8];
  blob_fill(bytes, sizeof bytes, seed + static_cast<uint32_t>(2 * i) * 0x6D2B79F5u);
  uint32_t w0 = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  uint32_t w1 = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
  *opcode = w0 % opcode_limit;
  *argument = w1;
}
