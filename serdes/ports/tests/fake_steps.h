// Failure runs over the fake driver: each driver call of a run failed in
// turn, for the tests of operations that stop at their first failing step.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fake_tev.h"
#include "tev_status.h"

namespace fake_steps {

// The driver calls since the last reset, without their "tev_" prefix.
inline std::vector<std::string> calls() {
  std::vector<std::string> out;
  for (const std::string& n : fake_tev::names()) out.push_back(n.substr(4));
  return out;
}

// A call written as "name(args after ASIC and core)", without "tev_", a
// pointer argument as "*" and the word (or byte) it pointed at.
inline std::string written(const fake_tev::call& c) {
  std::string s = c.name.substr(4) + "(";
  for (size_t i = 2; i < c.args.size(); ++i) {
    if (i > 2) s += ",";
    const std::vector<unsigned char>& r = c.records[i];
    if (r.empty()) {
      s += std::to_string(c.args[i]);
      continue;
    }
    u32 v = 0;
    std::memcpy(&v, r.data(), std::min<size_t>(r.size(), sizeof v));
    s += "*" + std::to_string(v);
  }
  return s + ")";
}
// Every call since the last reset, written out.
inline std::vector<std::string> written() {
  std::vector<std::string> out;
  for (const fake_tev::call& c : fake_tev::calls()) out.push_back(written(c));
  return out;
}

// The operation of a call written as above answers `status`; "" names none.
inline void answer(const std::string& call, u32 status) {
  const size_t at = call.find('(');
  if (at != std::string::npos) fake_tev::script("tev_" + call.substr(0, at), {status, {}});
}

// The call after `skipped` calls of the operation (named with or without
// "tev_") fails.
inline void fail(std::string op, unsigned skipped = 0, u32 status = ERR_ASIC_SW_REG_INVALID) {
  if (op.rfind("tev_", 0) != 0) op = "tev_" + op;
  fake_tev::skip(op, skipped);
  fake_tev::script(op, {status, {}});
}

// Fails each driver call of a run in turn, up to the first call whose name
// begins with `not_from`: the run answers the mapped status 7 and makes no
// call after the failing one. `fresh` empties the logs before each run.
template <typename Fresh, typename Run>
void fails_at_each_step(Fresh fresh, Run run, const std::string& not_from) {
  fresh();
  run();
  const std::vector<std::string> all = calls();
  for (size_t k = 0; k < all.size() && all[k].rfind(not_from, 0) != 0; ++k) {
    SCOPED_TRACE(all[k] + " #" + std::to_string(k));
    fresh();
    fail(all[k], static_cast<unsigned>(std::count(all.begin(), all.begin() + k, all[k])));
    EXPECT_EQ(run(), 7u);
    EXPECT_EQ(calls(), std::vector<std::string>(all.begin(), all.begin() + k + 1));
  }
}

}  // namespace fake_steps
