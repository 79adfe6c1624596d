// Unit-test fake of the driver operations the port objects import: each
// records its call (name, argument values, and a copy of every record an
// argument points at) in one ordered log and answers with a scripted status
// and scripted outputs, else 0.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "zemra_types.h"

namespace fake_tev {

struct call {
  std::string name;
  std::vector<u64> args;                            // values; pointers as addresses
  std::vector<std::vector<unsigned char>> records;  // what each pointer argument pointed at, at the call
  // The record argument i pointed at when the call was made.
  template <typename T>
  T record(size_t i) const {
    T v{};
    std::memcpy(&v, records.at(i).data(), std::min(sizeof v, records.at(i).size()));
    return v;
  }
  // Pointer argument i, for writing outputs.
  template <typename T>
  T* out(size_t i) const {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(args.at(i)));
  }
};

struct answer {
  u32 status = 0;
  std::function<void(const call&)> effect;  // writes the outputs
};

// Queues the answer of the next unanswered call of the operation.
void script(const std::string& name, answer a);
// Queues n default answers: the scripted answer after them goes to call n + 1.
void skip(const std::string& name, unsigned n);
// Every call since the last reset, in order; or those of one operation.
std::vector<call> calls();
std::vector<call> calls(const std::string& name);
std::vector<std::string> names();
void reset();

}  // namespace fake_tev
