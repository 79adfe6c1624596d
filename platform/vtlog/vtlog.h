// Trace library stand-in: typed trace records {message table, message index,
// module id, level}. Every record is also kept in memory for tests (see
// vtlog_capture.h).
#pragma once
#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum vtlog_level {
  VTLOG_ERROR = 0,
  VTLOG_NOTICE = 1,  // notice or information
  VTLOG_DEBUG = 2,
  VTLOG_REGDEBUG = 3,
};

// Flag ORed into the level of a record that reports a caller's bad argument
// (a null pointer or an argument out of range); the record keeps the level
// without it and notes the flag.
#define VTLOG_ARG_CHECK 0x100

// One message table per source file: its name and its printf-style texts,
// indexed by message index.
typedef struct vtlog_msg_table {
  const char* name;
  unsigned count;
  const char* const* texts;
} vtlog_msg_table;

// Registers a trace module by name; the same name gives the same id (ids from 1).
int vtlog_register_module(const char* name);

// The libraries' registration call: registers the module `name` and stores its
// id through `id`. The three hooks (level filter, formatter, sink) may be null;
// this stand-in keeps none of them. 0 on success; non-zero (with *id unchanged)
// for a null id or name, or when a test made the registration fail.
int vtlog_module_register(uint16_t* id, const char* name, void* filter_hook, void* format_hook,
                          void* sink_hook);

// Emits one record: texts[index] of the table formatted with the arguments.
void vtlog_emit(const vtlog_msg_table* table, unsigned index, int module, int level, ...);
void vtlog_vemit(const vtlog_msg_table* table, unsigned index, int module, int level, va_list ap);

// Scope indentation of later records of the calling thread.
void vtlog_scope_enter(void);
void vtlog_scope_exit(void);

// Writes a backtrace of the calling thread as records of the module.
void vtlog_backtrace(int module);

#ifdef __cplusplus
}

// Declares a file's message table from an X-macro list X(ID, "text"):
//   #define MY_MSGS(X) X(MSG_OPEN_FAILED, "open %s failed") X(...)
//   VTLOG_MESSAGES(my_msgs, MY_MSGS)
// gives enum ids MSG_OPEN_FAILED... and a vtlog_msg_table named my_msgs.
#define VTLOG_MSG_ENUM_(id, text) id,
#define VTLOG_MSG_TEXT_(id, text) text,
#define VTLOG_MESSAGES(table, LIST)                                   \
  enum table##_ids : unsigned{LIST(VTLOG_MSG_ENUM_) table##_count_};  \
  static const char* const table##_texts[] = {LIST(VTLOG_MSG_TEXT_)}; \
  static const vtlog_msg_table table = {#table, table##_count_, table##_texts};
#endif
