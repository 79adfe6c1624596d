// Test seam of the retimer API stand-in: an ordered log of the library's calls
// with their arguments, scripted failures, and the answers of the calls that
// report chip state the fake MDIO bus does not model.
#pragma once
#include "mxd_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MXD_TEST_MAX_ARGS 8
typedef struct mxd_test_call {
  const char* fn;  // the API function's name
  u32 argc;
  u32 args[MXD_TEST_MAX_ARGS];  // its value arguments after the device record
} mxd_test_call;

// Forgets the log, the failures and the answers; images verify again.
void mxd_test_reset(void);
// The calls since the last reset, in order.
u32 mxd_test_call_count(void);
const mxd_test_call* mxd_test_call_at(u32 index);
// The next `times` calls of fn (-1: every call) answer status without doing anything.
void mxd_test_fail(const char* fn, MXD_STATUS status, int times);
// Whether a download verifies (default 1).
void mxd_test_set_verify(u32 verifies);
// Words of the last images mxdInitDriver was given (0: bus master, 1: SerDes).
u32 mxd_test_image(u32 which, const u16** words);
// Answers of the state queries.
void mxd_test_set_link(u16 current, u16 latched);
void mxd_test_set_realtime(u16 status, u16 second);
void mxd_test_set_prbs(u64 tx, u64 rx, u64 errors, u16 locked);
void mxd_test_set_fw_revision(u16 major, u16 minor);

#ifdef __cplusplus
}
#endif
