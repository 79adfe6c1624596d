/*
 * Implements a flat IDPROM image format of {id, length, data} records. walk steps through them
 * until the 0xFF marker or a record that would run past the image, and find, field reads, field
 * updates and the sensor parser all go through it. An update keeps the run compact: it removes the
 * old record, appends the new one at the end and refills any freed tail with the end marker. Each
 * parsed sensor entry is heap-allocated and counted in g_live_entries, which tests read and reset
 * through hwlib_test.h. Cached image files are read through the OS seam's zos_ calls.
 */
#include "hwlib.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "hwlib_test.h"
#include "zos.h"

namespace {

constexpr uint32_t kBoardImage = 512;
constexpr uint32_t kBigImage = 4096;
// The fixed part of a sensor record before its name: four single bytes and two 16-bit thresholds,
// 8 bytes in all.
constexpr uint32_t kEnvmonFixed = 8;

std::atomic<long> g_live_entries{0};

struct Record {
  uint32_t pos;  // of the field id
  uint8_t id;
  uint8_t len;
};

// Walks the run of records; stops at the end marker or a record that would
// pass the end of the image. Returns the run's length.
template <typename F>
uint32_t walk(const uint8_t* image, uint32_t size, F&& visit) {
  uint32_t pos = 0;
  // pos + 2 <= size keeps both the id byte and the length byte inside the image. A record whose
  // data would pass the end stops the walk at its start. For example, with size 10 and a record at
  // 6 with len 5, 6 + 2 + 5 = 13 > 10, so the run length is 6.
  while (pos + 2 <= size && image[pos] != HW_IDPROM_FIELD_END) {
    Record r{pos, image[pos], image[pos + 1]};
    if (pos + 2 + r.len > size) break;
    if (!visit(r)) break;
    pos += 2 + r.len;
  }
  return pos;
}

bool find(const uint8_t* image, uint32_t size, uint8_t field, Record* out) {
  bool found = false;
  walk(image, size, [&](const Record& r) {
    if (r.id != field) return true;
    *out = r;
    found = true;
    return false;
  });
  return found;
}

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

}  // namespace

extern "C" {

uint32_t hw_get_board_idprom_sz(void) { return kBoardImage; }

uint32_t hw_get_big_idprom_sz(uint32_t) { return kBigImage; }

int hw_read_cache_idprom(const char* file, void* buf, uint32_t len) {
  if (!file || !buf) return EINVAL;
  int fd = zos_open(file, O_RDONLY | O_CLOEXEC);
  // Falls back to ENOENT so that a failed open never reports 0.
  if (fd < 0) return errno ? errno : ENOENT;
  uint32_t got = 0;
  int rc = 0;
  while (got < len) {
    ssize_t n = zos_read(fd, static_cast<uint8_t*>(buf) + got, len - got);
    if (n < 0) {
      rc = errno ? errno : EIO;
      break;
    }
    // End of file stops the loop, and a file shorter than len is accepted. Only a file that yields
    // no bytes at all gives ENODATA.
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  zos_close(fd);
  if (rc == 0 && got == 0) rc = ENODATA;
  return rc;
}

uint32_t hw_idprom_get_field_data(const void* image, uint32_t size, uint8_t field, void* out,
                                  uint32_t out_size) {
  if (!image || !out || field == HW_IDPROM_FIELD_END) return 0;
  const auto* b = static_cast<const uint8_t*>(image);
  Record r{};
  if (!find(b, size, field, &r)) return 0;
  // Copies min(len, out_size) bytes, so an out_size of 0 returns 0 just as a missing field does.
  uint32_t n = r.len < out_size ? r.len : out_size;
  std::memcpy(out, b + r.pos + 2, n);
  return n;
}

uint32_t hw_idprom_update_field_data(void* image, uint32_t size, int, uint8_t field, uint32_t len,
                                     const void* value) {
  if (!image || (!value && len) || len > 255 || field == HW_IDPROM_FIELD_END) return 0;
  auto* b = static_cast<uint8_t*>(image);
  uint32_t end = walk(b, size, [](const Record&) { return true; });
  Record old{end, field, 0};
  bool had = find(b, size, field, &old);
  uint32_t removed = had ? 2u + old.len : 0u;
  // For example, with the run ending at 20, a 3-byte old record (5 bytes with its header) and a
  // new len of 1: 20 − 5 + 3 = 18. The check happens before any byte is changed, so a refusal
  // leaves the image untouched.
  uint32_t new_end = end - removed + 2 + len;
  if (new_end > size) return 0;
  const uint32_t old_end = end;
  // Close the gap of the old record, then append the new one.
  if (had) {
    // Slides the records after the old one down over it in their order, so the updated field
    // always ends up last in the run.
    std::memmove(b + old.pos, b + old.pos + removed, end - old.pos - removed);
    end -= removed;
  }
  b[end] = field;
  b[end + 1] = static_cast<uint8_t>(len);
  if (len) std::memcpy(b + end + 2, value, len);
  // When the run shrank, the bytes from new_end to old_end still hold old data. Filling them with
  // 0xFF makes walk stop at new_end (in the example, bytes 18 and 19).
  if (new_end < old_end) std::memset(b + new_end, HW_IDPROM_FIELD_END, old_end - new_end);
  return new_end;
}

int hw_parse_idprom_envmon(const void* image, uint32_t size, hw_envmon_entry** list, int, int, int) {
  if (!image || !list) return EINVAL;
  *list = nullptr;
  hw_envmon_entry** tail = list;
  int rc = 0;
  const auto* b = static_cast<const uint8_t*>(image);
  walk(b, size, [&](const Record& r) {
    if (r.id != HW_IDPROM_FIELD_ENVMON) return true;
    // One sensor record shorter than 8 bytes fails the whole parse with EILSEQ.
    if (r.len < kEnvmonFixed) {
      rc = EILSEQ;
      return false;
    }
    auto* e = new (std::nothrow) hw_envmon_entry{};
    if (!e) {
      rc = ENOMEM;
      return false;
    }
    g_live_entries.fetch_add(1);
    const uint8_t* d = b + r.pos + 2;
    e->type = d[0];
    e->bus = d[1];
    e->addr = d[2];
    e->channels = d[3];
    e->upper = be16(d + 4);
    e->lower = be16(d + 6);
    uint32_t name_len = r.len - kEnvmonFixed;
    // The name is cut to 31 bytes. The entry was zero-initialised, so the terminating NUL is
    // already in place.
    if (name_len >= HW_ENVMON_NAME_MAX) name_len = HW_ENVMON_NAME_MAX - 1;
    std::memcpy(e->name, d + kEnvmonFixed, name_len);
    *tail = e;
    // tail always points at the last next field, so entries are appended in image order without
    // walking the list.
    tail = &e->next;
    return true;
  });
  // On failure, the entries built so far are freed through hw_free_envmon_entry, which keeps the
  // live count right, and *list ends up null.
  if (rc != 0) {
    while (hw_envmon_entry* e = *list) {
      *list = e->next;
      hw_free_envmon_entry(e);
    }
  }
  return rc;
}

void hw_free_envmon_entry(hw_envmon_entry* entry) {
  if (!entry) return;
  g_live_entries.fetch_sub(1);
  delete entry;
}

long hw_test_live_entries(void) { return g_live_entries.load(); }

void hw_test_reset(void) { g_live_entries.store(0); }

}  // extern "C"
