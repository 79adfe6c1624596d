// IDPROM library stand-in: cached IDPROM files, single fields of an IDPROM
// image and the list of environmental sensors an image carries. The real
// library knows the product line's IDPROM format; this stand-in uses a small
// format of its own, which is all the callers see through these calls:
//
//   an image is a run of records {field id u8, data length u8, data}; field id
//   0xFF (the erased fill) or the end of the image ends the run. A sensor
//   record (field HW_IDPROM_FIELD_ENVMON) carries {type u8, bus u8, address u8,
//   channels u8, upper threshold u16 big-endian, lower threshold u16
//   big-endian, name text (the rest of the data)}.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HW_IDPROM_FIELD_END 0xFFu
#define HW_IDPROM_FIELD_ENVMON 0xF0u
#define HW_ENVMON_NAME_MAX 32u

// One sensor of an image's sensor list.
typedef struct hw_envmon_entry {
  uint8_t type;  // 21 voltage monitor, 22 temperature sensor, 153 hot-swap controller
  uint8_t bus;
  uint8_t addr;
  uint8_t channels;
  uint16_t upper;
  uint16_t lower;
  char name[HW_ENVMON_NAME_MAX];  // NUL-terminated
  struct hw_envmon_entry* next;
} hw_envmon_entry;

// Size of a board (supervisor or line card) IDPROM image.
uint32_t hw_get_board_idprom_sz(void);
// Size of the largest IDPROM image of a chassis.
uint32_t hw_get_big_idprom_sz(uint32_t chassis);

// Reads the cached IDPROM file (through the OS seam) into buf: at most len
// bytes. 0, or an errno value when the file cannot be read or is empty.
int hw_read_cache_idprom(const char* file, void* buf, uint32_t len);

// Copies field `field` of the image (size bytes) into out, at most out_size
// bytes: the number of bytes copied, 0 when the field is missing.
uint32_t hw_idprom_get_field_data(const void* image, uint32_t size, uint8_t field, void* out,
                                  uint32_t out_size);
// Gives field `field` the len bytes at value, replacing the field's record (or
// adding one at the end of the run). kind is the caller's image kind (0 board,
// 1 raw); both are handled alike. The new length of the run, or 0 when the
// record does not fit the image or an argument is invalid.
uint32_t hw_idprom_update_field_data(void* image, uint32_t size, int kind, uint8_t field, uint32_t len,
                                     const void* value);

// Builds the sensor list of an image: 0 with *list set (null when the image
// lists no sensor), else an errno value. flags, slot and bay are the caller's
// and not read here. Every entry is freed with hw_free_envmon_entry.
int hw_parse_idprom_envmon(const void* image, uint32_t size, hw_envmon_entry** list, int flags, int slot,
                           int bay);
void hw_free_envmon_entry(hw_envmon_entry* entry);

#ifdef __cplusplus
}
#endif
