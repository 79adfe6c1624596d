// Test control and record of the failure-logging stand-in.
#pragma once
#include <string>
#include <vector>

#include "wymlog.h"

struct WymlogCall {
  std::string call;  // "init", "enable_debug", "appl_enable", "appl_disable", "errmsg_register"
  uint32_t app;
  uint32_t arg;             // slot, flag, or 0
  wymlog_appl_param param;  // appl_enable only
};

struct WymlogErrmsg {
  std::string name;  // definition's message name
  uint32_t number;
  std::string text;
};

extern "C" {
// Answers of the library: module status words, init and enable results.
void wymlog_test_set_status(uint32_t errmsg_enabled, uint32_t env_enabled);
void wymlog_test_set_results(int init, int appl_enable, int appl_disable, int write);
void wymlog_test_calls(std::vector<WymlogCall>* out);
// Names of the registered chain, in order.
void wymlog_test_registered(std::vector<std::string>* out);
void wymlog_test_errmsgs(std::vector<WymlogErrmsg>* out);
void wymlog_test_env_events(std::vector<wymlog_env_event>* events, std::vector<wymlog_env_pep>* peps);
void wymlog_test_cli_events(std::vector<wymlog_cli_event>* out);
// Empties every record and restores the defaults (both applications allowed,
// every call succeeding).
void wymlog_test_reset(void);
}
