// Allocator stand-in: tagged allocations (type-name tag, call-site tag).
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* __selva_malloc(size_t size, const char* type_tag, const char* site_tag);
void* __selva_calloc(size_t count, size_t size, const char* type_tag, const char* site_tag);
void* __selva_realloc(void* block, size_t size, const char* type_tag, const char* site_tag);
void __selva_free(void* block, const char* site_tag);

// Names the call site that the calling thread's following allocations are
// charged to, for allocations made on its behalf inside other libraries (a
// message library creating a message). The text must outlive its use.
void selva_set_callsite_tag(const char* tag);

#ifdef __cplusplus
}
#endif

// Call-site tag of the calling source line.
#define SELVA_SITE __FILE__ ":" SELVA_STR_(__LINE__)
#define SELVA_STR_(x) SELVA_STR2_(x)
#define SELVA_STR2_(x) #x
