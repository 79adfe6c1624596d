// Card-type service stand-in: the card type of a slot as the chassis manager
// knows it. Tests set the answers (chasutil_test.h).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Writes the card type of (kind, slot, bay) as hexadecimal text into buf of
// size bytes: 0, or an errno value (ENOENT when the slot has no card type).
int chasutil_get_card_type(int kind, int slot, int bay, char* buf, int size);

#ifdef __cplusplus
}
#endif
