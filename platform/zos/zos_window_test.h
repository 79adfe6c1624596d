// Test fake behind zos_mmap: a memory window standing for a device node's
// memory (a card's register window).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "zos_mmap.h"
#include "zos_test.h"

extern "C" {
// A memory window behind a device node: zos_mmap on a descriptor of path hands
// out base (for lengths up to size), zos_munmap of base takes it back. Null
// base removes the window.
void zos_test_add_window(const char* path, void* base, size_t size);
// Maps and unmaps of the window so far and the offset of the last map; -1 for
// an unknown window.
int zos_test_window_info(const char* path, int* maps, int* unmaps, long long* last_offset);
}

// A device node whose memory is a heap window of size bytes, zero-filled:
// zos_mmap of a descriptor of the node gives window().
class ZosFakeWindow {
 public:
  ZosFakeWindow(std::string path, size_t size)
      : path_(std::move(path)),
        memory_(static_cast<uint32_t*>(std::calloc(size / 4 + 1, 4)), &std::free),
        size_(size) {
    zos_test_add_window(path_.c_str(), memory_.get(), size_);
  }
  ~ZosFakeWindow() { zos_test_add_window(path_.c_str(), nullptr, 0); }
  ZosFakeWindow(const ZosFakeWindow&) = delete;
  ZosFakeWindow& operator=(const ZosFakeWindow&) = delete;

  uint8_t* window() { return reinterpret_cast<uint8_t*>(memory_.get()); }
  uint32_t word(size_t offset) const { return memory_[offset / 4]; }
  void set_word(size_t offset, uint32_t value) { memory_[offset / 4] = value; }
  int maps() const { return info().maps; }
  int unmaps() const { return info().unmaps; }
  long long last_offset() const { return info().offset; }

 private:
  struct Info {
    int maps = 0, unmaps = 0;
    long long offset = -1;
  };
  Info info() const {
    Info i;
    zos_test_window_info(path_.c_str(), &i.maps, &i.unmaps, &i.offset);
    return i;
  }
  std::string path_;
  // From calloc: a fuzz target makes a window per input, and zeroing it word
  // by word (or at all, where fresh pages are zero) cost more than the input's
  // own work there.
  std::unique_ptr<uint32_t[], void (*)(void*)> memory_;
  size_t size_;
};
