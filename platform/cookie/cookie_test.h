// Test control of the secure-element stand-in. A device is named by its node
// and, for I2C nodes, its address.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "cookie.h"

enum class CookieOp { Open, Read, Close };

extern "C" {
// The EEPROM of the element at (device, address); address 0 for the mailbox
// and other non-I2C nodes. Opens of a device with no EEPROM fail with 19.
void cookie_test_set_eeprom(const char* device, uint32_t address, const void* data, size_t size);
// Later calls of op fail with status (0: they work again).
void cookie_test_fail(int op, int status);
// Opens so far (copies of the contexts) and whether each went through the mailbox.
void cookie_test_opens(std::vector<cookie_ctx>* contexts, std::vector<int>* mailbox);
// Reads so far: the flags of each.
void cookie_test_reads(std::vector<uint32_t>* flags);
// Handles open now.
int cookie_test_open_handles(void);
void cookie_test_reset(void);
}

namespace cookie_test {
inline void eeprom(const std::string& device, uint32_t address, const std::vector<uint8_t>& data) {
  cookie_test_set_eeprom(device.c_str(), address, data.data(), data.size());
}
inline void fail(CookieOp op, int status) { cookie_test_fail(static_cast<int>(op), status); }
inline std::vector<cookie_ctx> opens(std::vector<int>* mailbox = nullptr) {
  std::vector<cookie_ctx> out;
  std::vector<int> mb;
  cookie_test_opens(&out, &mb);
  if (mailbox) *mailbox = mb;
  return out;
}
}  // namespace cookie_test
