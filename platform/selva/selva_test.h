// Test controls of the allocator stand-in: injected allocation failures and
// allocation counters.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Makes the nth tagged allocation (malloc, calloc or realloc) from now fail:
// 1 is the next one, 0 turns injection off. Fires once.
void selva_test_fail_nth(unsigned n);
// As selva_test_fail_nth, counting only allocations whose type tag equals type_tag.
void selva_test_fail_tag(const char* type_tag, unsigned nth);
// Blocks allocated and not yet freed since the last reset (may go negative when
// blocks from before the reset are freed).
long selva_test_live_count(void);
// Allocation attempts (failed ones included) since the last reset.
unsigned long selva_test_alloc_count(void);
// The call-site tag the calling thread set last (null when none since the last
// reset of that thread's tag).
const char* selva_test_callsite_tag(void);
// Turns injection off and zeroes the counters.
void selva_test_reset(void);

#ifdef __cplusplus
}
#endif
