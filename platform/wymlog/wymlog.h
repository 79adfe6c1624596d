// Failure-logging library stand-in: applications, message definitions,
// environment events and command-line events. The real library writes the
// card's persistent failure log; this one keeps what it is given in memory for
// tests (wymlog_test.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Application numbers.
#define WYMLOG_APP_ERRMSG 2
#define WYMLOG_APP_ENV 3

// Which applications the platform allows (filled by wymlog_config_module_status_get).
typedef struct wymlog_module_status {
  uint32_t version;
  uint32_t errmsg_enabled;
  uint32_t reserved[3];
  uint32_t env_enabled;
} wymlog_module_status;

// Parameters of an application.
typedef struct wymlog_appl_param {
  char process[24];
  uint8_t slot;
  int8_t subslot;
  uint8_t pad[2];
  uint32_t log_size;
  uint32_t rotate_size;
} wymlog_appl_param;

// One message definition; definitions of a facility form a chain ended by an
// all-zero record.
typedef struct wymlog_msg_def {
  const struct wymlog_msg_def* next;
  const char* facility;
  const char* name;
  uint32_t number;
  uint32_t msg_class;
  int32_t value;
  const char* format;
  uint32_t zero;
} wymlog_msg_def;

// Identity of the card an environment event is about.
typedef struct wymlog_env_pep {
  char vid[8];
  char pid[20];
  char tan[12];
  char sn[10];
} wymlog_env_pep;

// One environment event.
typedef struct wymlog_env_event {
  char name[24];
  uint8_t pad0[4];
  uint32_t timestamp;
  uint8_t pad1[24];
  char fw_short[8];
  uint8_t pad2[2];
  uint8_t value;
  uint8_t pad3;
  uint16_t slot;
  uint8_t pad4[2];
  uint32_t one;
  uint8_t pad5[4];
  wymlog_env_pep* pep;
  char storage[19];
  uint8_t pad6;
  char verdosver[64];
  char fwver[40];
  uint8_t pad7[4];
} wymlog_env_event;

// One command-line event.
typedef struct wymlog_cli_event {
  char name[24];
  uint8_t pad0[2];
  char storage[128];
  uint8_t pad1;
  char command[256];
  uint8_t pad2;
} wymlog_cli_event;

// The library's storage device; its name is the text at byte 4.
typedef struct wymlog_storage_device {
  uint32_t id;
  char name[128];
} wymlog_storage_device;
extern wymlog_storage_device storage_device;

#if defined(__cplusplus) && !defined(__LP64__)
static_assert(sizeof(wymlog_appl_param) == 36 && offsetof(wymlog_appl_param, log_size) == 28, "param");
static_assert(sizeof(wymlog_msg_def) == 32 && offsetof(wymlog_msg_def, format) == 24, "definition");
static_assert(sizeof(wymlog_env_pep) == 50, "identity");
static_assert(sizeof(wymlog_env_event) == 212 && offsetof(wymlog_env_event, timestamp) == 28 &&
                  offsetof(wymlog_env_event, fw_short) == 56 && offsetof(wymlog_env_event, value) == 66 &&
                  offsetof(wymlog_env_event, slot) == 68 && offsetof(wymlog_env_event, one) == 72 &&
                  offsetof(wymlog_env_event, pep) == 80 && offsetof(wymlog_env_event, storage) == 84,
              "event");
static_assert(sizeof(wymlog_cli_event) == 412 && offsetof(wymlog_cli_event, storage) == 26 &&
                  offsetof(wymlog_cli_event, command) == 155,
              "cli event");
#endif

int wymlog_config_module_status_get(wymlog_module_status* status);
int wymlog_init(uint32_t app, uint32_t slot);
int wymlog_enable_debug(uint32_t app, uint32_t on);
// 0 on success, 1 on failure.
int wymlog_appl_enable(uint32_t app, const wymlog_appl_param* param);
int wymlog_appl_disable(uint32_t app, uint32_t flags);
int wymlog_errmsg_register(const wymlog_msg_def* head);
int wymlog_write_errmsg(const wymlog_msg_def* def, const char* text);
const char* wymlog_status_str(int status);
int wymlog_write_env_event(const wymlog_env_event* event);
void wymlog_env_set_verdosver(wymlog_env_event* event, const char* version);
void wymlog_env_set_fwver(wymlog_env_event* event, const char* version);
void wymlog_env_set_vid(wymlog_env_pep* pep, const char* text);
void wymlog_env_set_pid(wymlog_env_pep* pep, const char* text);
void wymlog_env_set_tan(wymlog_env_pep* pep, const char* text);
void wymlog_env_set_sn(wymlog_env_pep* pep, const char* text);
int wymlog_write_clilog(const wymlog_cli_event* event);

#ifdef __cplusplus
}
#endif
