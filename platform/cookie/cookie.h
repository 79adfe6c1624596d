// Secure-element library stand-in: the secure element of a supervisor or line
// card, reached over I2C or the supervisor's mailbox device, holds the card's
// IDPROM. A caller fills a context record, opens the device with it, reads
// the EEPROM and closes the device. The real library talks to the chip; here
// tests plant EEPROM contents per device (cookie_test.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Context record of an open (112 bytes, zero-filled by the caller).
typedef struct cookie_ctx {
  uint8_t reserved0[20];
  char device[64];       // device node, NUL-terminated
  uint32_t address;      // I2C address of the element (I2C devices)
  uint32_t role;         // 2 on a supervisor
  uint32_t eeprom_size;  // bytes of the element's EEPROM
  uint32_t reserved1;
  uint32_t max_chunk;    // bytes per bus transfer
  uint32_t retries;      // bus retries
  uint32_t retry_delay;  // milliseconds between retries
} cookie_ctx;
#ifdef __cplusplus
static_assert(sizeof(cookie_ctx) == 112 && offsetof(cookie_ctx, device) == 20 &&
                  offsetof(cookie_ctx, address) == 84 && offsetof(cookie_ctx, role) == 88 &&
                  offsetof(cookie_ctx, eeprom_size) == 92 && offsetof(cookie_ctx, max_chunk) == 100 &&
                  offsetof(cookie_ctx, retries) == 104 && offsetof(cookie_ctx, retry_delay) == 108,
              "secure-element context layout");
#endif

typedef int32_t cookie_handle;

// Opens the element the context names: 0 with *handle set, else a status.
int cookie_dev_open(cookie_ctx* ctx, uint32_t flags, cookie_handle* handle);
// The same over the supervisor's mailbox device.
int cookie_mbox_dev_open(cookie_ctx* ctx, uint32_t channel, uint32_t flags, uint32_t options,
                         cookie_handle* handle);
// Reads len bytes of the EEPROM from its start into buf; flags are the
// caller's transfer options. 0, or a status.
int cookie_eeprom_read(cookie_handle handle, void* buf, uint16_t len, uint32_t flags);
int cookie_dev_close(cookie_handle handle);
// Text of a status (never null).
const char* cookie_status_str(int status);

#ifdef __cplusplus
}
#endif
