// Test helpers of the IDPROM library stand-in: building images in its format.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "hwlib.h"

extern "C" {
// Sensor entries created and not yet freed since the last reset.
long hw_test_live_entries(void);
void hw_test_reset(void);
}

namespace hw_test {

// An erased image of size bytes.
inline std::vector<uint8_t> blank(uint32_t size = 512) { return std::vector<uint8_t>(size, 0xFF); }

// The return value is dropped, so a field that does not fit leaves the image unchanged without any
// sign.
inline void set_field(std::vector<uint8_t>& image, uint8_t field, const std::string& data) {
  hw_idprom_update_field_data(image.data(), static_cast<uint32_t>(image.size()), 0, field,
                              static_cast<uint32_t>(data.size()), data.data());
}
inline void set_u16(std::vector<uint8_t>& image, uint8_t field, uint16_t value) {
  // Big-endian, high byte first: 0x0C7A is stored as 0x0C, 0x7A.
  set_field(image, field, std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)});
}

// Appends a sensor record.
inline void add_sensor(std::vector<uint8_t>& image, uint8_t type, uint8_t bus, uint8_t addr, uint8_t channels,
                       uint16_t upper, uint16_t lower, const std::string& name) {
  // Writes the record directly instead of through hw_idprom_update_field_data, which would replace
  // an earlier 0xF0 record. This lets several sensors sit side by side. The loop finds the end of
  // the run from each record's length byte.
  size_t end = 0;
  while (end + 1 < image.size() && image[end] != HW_IDPROM_FIELD_END) end += 2 + image[end + 1];
  std::vector<uint8_t> rec{HW_IDPROM_FIELD_ENVMON,
                           static_cast<uint8_t>(8 + name.size()),
                           type,
                           bus,
                           addr,
                           channels,
                           static_cast<uint8_t>(upper >> 8),
                           static_cast<uint8_t>(upper),
                           static_cast<uint8_t>(lower >> 8),
                           static_cast<uint8_t>(lower)};
  rec.insert(rec.end(), name.begin(), name.end());
  // Bytes past the end of the image are dropped. A cut-off record then fails walk's bounds check
  // and ends the run before it.
  for (size_t i = 0; i < rec.size() && end + i < image.size(); ++i) image[end + i] = rec[i];
}

// out is sized to max bytes and then trimmed to the count copied, so a missing field gives "".
inline std::string field(const std::vector<uint8_t>& image, uint8_t field, uint32_t max = 255) {
  std::string out(max, '\0');
  uint32_t n =
      hw_idprom_get_field_data(image.data(), static_cast<uint32_t>(image.size()), field, out.data(), max);
  out.resize(n);
  return out;
}

}  // namespace hw_test
