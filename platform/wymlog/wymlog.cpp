/*
 * Keeps in memory what the failure-logging calls are given, in one mutex-guarded Library singleton
 * that every entry point and test hook shares. Setup calls go through record, which logs the call
 * and answers the result a test scripted; write calls keep their event only while the scripted
 * write result is 0 and otherwise answer it. The wymlog_test_ functions script those answers, copy
 * the kept records out, and reset restores the defaults.
 */
#include "wymlog.h"

#include <cstring>
#include <mutex>

#include "wymlog_test.h"

wymlog_storage_device storage_device = {0, "bootflash:"};

namespace {

// Starts with both applications allowed (1) and every scripted result 0 (success), the same
// defaults wymlog_test_reset restores.
struct Library {
  std::mutex lock;
  uint32_t errmsg_enabled = 1, env_enabled = 1;
  int init_result = 0, enable_result = 0, disable_result = 0, write_result = 0;
  std::vector<WymlogCall> calls;
  std::vector<std::string> registered;
  std::vector<WymlogErrmsg> errmsgs;
  std::vector<wymlog_env_event> events;
  std::vector<wymlog_env_pep> peps;
  std::vector<wymlog_cli_event> cli;
};

Library& lib() {
  static Library l;
  return l;
}

using Guard = std::lock_guard<std::mutex>;

// Appends one call to the log and returns result untouched, so each setup entry point answers its
// scripted value; only appl_enable passes param, the others log a zeroed one.
int record(const char* call, uint32_t app, uint32_t arg, int result,
           const wymlog_appl_param* param = nullptr) {
  Library& l = lib();
  Guard g(l.lock);
  WymlogCall c{call, app, arg, {}};
  if (param) c.param = *param;
  l.calls.push_back(c);
  return result;
}

// Zeroes the whole array first, then copies at most N-1 characters, so the text always ends with a
// terminator: N=8 and "ABCDEFGHIJ" give "ABCDEFG". A null text leaves it empty.
template <size_t N>
void copy_text(char (&to)[N], const char* text) {
  std::memset(to, 0, N);
  if (text) std::strncpy(to, text, N - 1);
}

}  // namespace

extern "C" {

int wymlog_config_module_status_get(wymlog_module_status* status) {
  if (!status) return 1;
  Library& l = lib();
  Guard g(l.lock);
  *status = {};
  status->errmsg_enabled = l.errmsg_enabled;
  status->env_enabled = l.env_enabled;
  return 0;
}

int wymlog_init(uint32_t app, uint32_t slot) { return record("init", app, slot, lib().init_result); }
int wymlog_enable_debug(uint32_t app, uint32_t on) { return record("enable_debug", app, on, 0); }
int wymlog_appl_enable(uint32_t app, const wymlog_appl_param* param) {
  return record("appl_enable", app, 0, lib().enable_result, param);
}
int wymlog_appl_disable(uint32_t app, uint32_t flags) {
  return record("appl_disable", app, flags, lib().disable_result);
}

// Replaces the kept names rather than adding to them. The walk stops at a null link or at the
// first record with a null name, which the all-zero end record provides.
int wymlog_errmsg_register(const wymlog_msg_def* head) {
  record("errmsg_register", 0, 0, 0);
  Library& l = lib();
  Guard g(l.lock);
  l.registered.clear();
  for (const wymlog_msg_def* d = head; d && d->name; d = d->next) l.registered.push_back(d->name);
  return 0;
}

// A null def or text answers 1 and keeps nothing; a null name is kept as "".
int wymlog_write_errmsg(const wymlog_msg_def* def, const char* text) {
  if (!def || !text) return 1;
  Library& l = lib();
  Guard g(l.lock);
  if (l.write_result == 0) l.errmsgs.push_back({def->name ? def->name : "", def->number, text});
  return l.write_result;
}

const char* wymlog_status_str(int status) { return status == 0 ? "success" : "failure"; }

int wymlog_write_env_event(const wymlog_env_event* event) {
  if (!event) return 1;
  Library& l = lib();
  Guard g(l.lock);
  if (l.write_result != 0) return l.write_result;
  l.events.push_back(*event);
  // The event keeps only a pointer to its identity, so the identity is copied into the parallel
  // peps list at the same index, or an all-zero one when pep is null.
  l.peps.push_back(event->pep ? *event->pep : wymlog_env_pep{});
  return 0;
}

void wymlog_env_set_verdosver(wymlog_env_event* e, const char* v) {
  if (e) copy_text(e->verdosver, v);
}
void wymlog_env_set_fwver(wymlog_env_event* e, const char* v) {
  if (e) copy_text(e->fwver, v);
}
void wymlog_env_set_vid(wymlog_env_pep* p, const char* t) {
  if (p) copy_text(p->vid, t);
}
void wymlog_env_set_pid(wymlog_env_pep* p, const char* t) {
  if (p) copy_text(p->pid, t);
}
void wymlog_env_set_tan(wymlog_env_pep* p, const char* t) {
  if (p) copy_text(p->tan, t);
}
void wymlog_env_set_sn(wymlog_env_pep* p, const char* t) {
  if (p) copy_text(p->sn, t);
}

int wymlog_write_clilog(const wymlog_cli_event* event) {
  if (!event) return 1;
  Library& l = lib();
  Guard g(l.lock);
  if (l.write_result == 0) l.cli.push_back(*event);
  return l.write_result;
}

void wymlog_test_set_status(uint32_t errmsg_enabled, uint32_t env_enabled) {
  Library& l = lib();
  Guard g(l.lock);
  l.errmsg_enabled = errmsg_enabled;
  l.env_enabled = env_enabled;
}

void wymlog_test_set_results(int init, int appl_enable, int appl_disable, int write) {
  Library& l = lib();
  Guard g(l.lock);
  l.init_result = init;
  l.enable_result = appl_enable;
  l.disable_result = appl_disable;
  l.write_result = write;
}

void wymlog_test_calls(std::vector<WymlogCall>* out) {
  Library& l = lib();
  Guard g(l.lock);
  *out = l.calls;
}

void wymlog_test_registered(std::vector<std::string>* out) {
  Library& l = lib();
  Guard g(l.lock);
  *out = l.registered;
}

void wymlog_test_errmsgs(std::vector<WymlogErrmsg>* out) {
  Library& l = lib();
  Guard g(l.lock);
  *out = l.errmsgs;
}

void wymlog_test_env_events(std::vector<wymlog_env_event>* events, std::vector<wymlog_env_pep>* peps) {
  Library& l = lib();
  Guard g(l.lock);
  *events = l.events;
  *peps = l.peps;
}

void wymlog_test_cli_events(std::vector<wymlog_cli_event>* out) {
  Library& l = lib();
  Guard g(l.lock);
  *out = l.cli;
}

void wymlog_test_reset(void) {
  Library& l = lib();
  Guard g(l.lock);
  l.errmsg_enabled = l.env_enabled = 1;
  l.init_result = l.enable_result = l.disable_result = l.write_result = 0;
  l.calls.clear();
  l.registered.clear();
  l.errmsgs.clear();
  l.events.clear();
  l.peps.clear();
  l.cli.clear();
}

}  // extern "C"
