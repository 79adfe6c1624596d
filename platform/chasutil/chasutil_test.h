// Test control of the card-type service stand-in.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Slot `slot` answers type (any kind and bay); a negative type removes it.
void chasutil_test_set_card_type(int slot, int type);
// Later queries fail with err (0: they work again).
void chasutil_test_fail(int err);
// Queries since the last reset.
unsigned chasutil_test_queries(void);
void chasutil_test_reset(void);

#ifdef __cplusplus
}
#endif
