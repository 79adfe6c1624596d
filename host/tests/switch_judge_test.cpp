// The rules a switch's bring-up is judged by, each held on its own: a port
// or a verdict that passes, then one thing spoiled per row.
#include "switch_judge.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "dev_port.h"

namespace {

using vk_switch::port_row;
using vk_switch::verdict;

// A whole switch that came up: every port, stack lane, SIF object and PHY,
// and one expected failure (which does not count against it).
verdict passing() {
  verdict v;
  v.ports = v.ports_up = 28;
  v.stack_lanes = v.stack_lanes_up = 8;
  v.sif_objects = v.sif_objects_configured = 8;
  v.expected_failures = 1;
  return v;
}

TEST(Verdict, PassesWithEverythingUp) {
  EXPECT_TRUE(passing().passed());
  verdict empty;  // a board without ports or stack judges nothing against it
  EXPECT_TRUE(empty.passed());
}

// One thing spoiled in a record that passes, named for the test's name.
template <typename Record>
struct spoiled {
  const char* name;
  std::function<void(Record&)> spoil;
};
template <typename Record>
void PrintTo(const spoiled<Record>& row, std::ostream* os) {
  *os << row.name;
}
template <typename Record>
std::string name_of(const ::testing::TestParamInfo<spoiled<Record>>& info) {
  return info.param.name;
}
using spoiled_verdict = spoiled<verdict>;

class VerdictSpoiled : public ::testing::TestWithParam<spoiled_verdict> {};

TEST_P(VerdictSpoiled, DoesNotPass) {
  verdict v = passing();
  GetParam().spoil(v);
  EXPECT_FALSE(v.passed());
}

INSTANTIATE_TEST_SUITE_P(
    Verdict, VerdictSpoiled,
    ::testing::Values(spoiled_verdict{"PortDown", [](verdict& v) { --v.ports_up; }},
                      spoiled_verdict{"PhyFailed", [](verdict& v) { v.phys_failed = 1; }},
                      spoiled_verdict{"StackLaneDown", [](verdict& v) { --v.stack_lanes_up; }},
                      spoiled_verdict{"SifObjectNotConfigured",
                                      [](verdict& v) { --v.sif_objects_configured; }},
                      spoiled_verdict{"StackNotProgrammed", [](verdict& v) { v.stack_programmed = false; }},
                      spoiled_verdict{"StepFailed", [](verdict& v) { v.failed_steps = 1; }}),
    name_of<verdict>);

// A port with a copper PHY whose every step, link query, statistics read and
// PHY came up.
port_row up_port() {
  port_row r;
  r.link = 1;
  r.rx_frames = r.tx_frames = 0;
  r.has_phy = true;
  r.phy = "libxphy_mrvl1780.so";
  return r;
}

TEST(PortUp, EveryPartPassed) {
  EXPECT_TRUE(vk_switch::port_up(up_port()));
  port_row fibre = up_port();  // no PHY on the board: none to wait for
  fibre.has_phy = false;
  fibre.phy.clear();
  EXPECT_TRUE(vk_switch::port_up(fibre));
}

using spoiled_port = spoiled<port_row>;

class PortSpoiled : public ::testing::TestWithParam<spoiled_port> {};

TEST_P(PortSpoiled, IsNotUp) {
  port_row r = up_port();
  GetParam().spoil(r);
  EXPECT_FALSE(vk_switch::port_up(r));
}

INSTANTIATE_TEST_SUITE_P(
    PortUp, PortSpoiled,
    ::testing::Values(spoiled_port{"StepFailed", [](port_row& r) { r.status = 7; }},
                      spoiled_port{"LinkDown", [](port_row& r) { r.link = 0; }},
                      spoiled_port{"LinkWordTwo", [](port_row& r) { r.link = 2; }},
                      spoiled_port{"LinkUnanswered", [](port_row& r) { r.link = -1; }},
                      spoiled_port{"LinkQueryFailed", [](port_row& r) { r.link_status = 7; }},
                      spoiled_port{"LinkStatusWord", [](port_row& r) { r.link_word = 3; }},
                      spoiled_port{"TransmitStatisticsFailed", [](port_row& r) { r.tx_status = 7; }},
                      spoiled_port{"ReceiveStatisticsFailed", [](port_row& r) { r.rx_status = 7; }},
                      spoiled_port{"PhyFailed", [](port_row& r) { r.phy_status = 4; }},
                      spoiled_port{"PhyWithoutDriver", [](port_row& r) { r.phy.clear(); }}),
    name_of<port_row>);

// The ASIC-only mode's read of register id 0: only the invalid-register
// answer is the refusal it expects.
TEST(RegisterZero, OnlyTheInvalidRegisterAnswerIsTheExpectedRefusal) {
  struct row {
    tev_status answer;
    bool expected;
  };
  const row rows[] = {
      {ERR_ASIC_SW_REG_INVALID, true},
      {ERR_ASIC_SW_OK, false},  // a read that passed refused nothing
      {ERR_ASIC_SW_PARAM, false},
      {ERR_ASIC_HW_DEVICE_ACCESS, false},
      {ERR_ASIC_SW_REG_INVALID | ERR_ASIC_SW_PARAM, false},
  };
  for (const row& r : rows) EXPECT_EQ(vk_switch::register_zero_refused(r.answer), r.expected) << r.answer;
}

// An ASIC-level step's failure judged by its row's rule, where the answer
// alone decides (the state behind the OCI slice's refusal is held by the
// end-to-end table).
TEST(AsicStepFailure, JudgedByTheRowsRule) {
  using vk_switch::expected_failure;
  struct row {
    const char* name;
    expected_failure rule;
    u32 status;
    const char* note;
  };
  const row rows[] = {
      {"no rule: the OCI refusal's answer counts", expected_failure::none, DEV_PORT_BAD_ARGUMENT,
       "a step of the ASIC initialisation failed (traced): the bring-up goes on"},
      {"OCI rule, another answer", expected_failure::oci_profile_refused, 7,
       "not the failure this step expects: answered 7, not the OCI slice's refusal (2); the step failed, the "
       "bring-up goes on"},
  };
  const vk_switch::switch_judge judge;  // no state is read for these answers
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const vk_switch::asic_step step{"dev_asic_global_init", "global init",
                                    vk_switch::asic_call::asic_and_profile, r.rule};
    const vk_switch::step_failure f = judge.judge_asic_failure(step, r.status);
    EXPECT_FALSE(f.expected);
    EXPECT_EQ(f.note, r.note);
  }
}

}  // namespace
