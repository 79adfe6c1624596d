// Reading a fuzz input as a target's parameters followed by the outside bytes:
// numbers come off the front of the input (little-endian, zero once it runs
// out), the rest is the file, record or text the target hands to its reader.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

// Inputs the target's reader accepted, that is got past its first refusal
// (bad syntax, a missing file, a wrong size): a target calls fuzz_accepted()
// where an input gets that far. The test build's replay fails when none of a
// corpus's seeds does, since such a corpus checks only the first refusal.
inline size_t fuzz_accepted_count = 0;
inline void fuzz_accepted() { ++fuzz_accepted_count; }

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next sizeof(T) bytes as a number.
  template <class T>
  T take() {
    static_assert(std::is_integral_v<T>, "numbers only");
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (size_t i = 0; i < sizeof(T) && pos_ < size_; ++i)
      value |= static_cast<U>(U{data_[pos_++]} << (8 * i));
    return static_cast<T>(value);
  }
  // The next n bytes (fewer at the end), as they are.
  std::string take_bytes(size_t n) {
    n = std::min(n, size_ - pos_);
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  // Copies the next bytes into a record, the rest of which stays as it was.
  template <class Record>
  void take_into(Record* record) {
    static_assert(std::is_trivially_copyable_v<Record>, "plain records only");
    std::string bytes = take_bytes(sizeof(Record));
    std::memcpy(record, bytes.data(), bytes.size());
  }
  // Everything not taken yet.
  std::string rest() { return take_bytes(size_ - pos_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
