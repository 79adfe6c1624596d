/*
 * Checks fixed platform answers: the failure-log constants, port sensor names by card type, slot
 * and addressing mode, and per-supervisor-type serdes profile and DPP support.
 */
#include "kavmod_fixture.h"

namespace {

class PlatformQueries : public KavmodFixture {};

TEST_F(PlatformQueries, FailureLogConstants) {
  EXPECT_EQ(kavmodlib_wymlog_get_max_ports(), 48u);
  EXPECT_EQ(kavmodlib_wymlog_total_file_size(), 20480u);
  EXPECT_EQ(kavmodlib_wymlog_hist_file_size(), 10240u);
  EXPECT_EQ(kavmodlib_wymlog_get_poe_normal_range_low(), 0xEAD02714u);
  EXPECT_EQ(kavmodlib_wymlog_get_poe_normal_range_high(), 600u);
  EXPECT_EQ(kavmodlib_wymlog_polling_freq(), 120u);
  EXPECT_EQ(kavmodlib_wymlog_get_poe_value_divisor(), 100u);
}

TEST_F(PlatformQueries, PortNames) {
  struct Row {
    bool four_tuple;
    uint32_t chassis, port, type, slot;
    // A null name means the call must leave the buffer as it was, as for type 0xC7A.
    const char* name;  // null: none written
  } rows[] = {
      {false, 1, 23, 0xC7F, 2, "Gi2/0/24"}, {false, 1, 24, 0xC7F, 2, "Te2/0/25"},
      {true, 1, 0, 0xC7F, 2, "Gi1/2/0/1"},  {false, 1, 47, 0xCA8, 3, "Gi3/0/48"},
      {false, 1, 5, 0xCA3, 7, "Te7/0/6"},   {false, 1, 0, 0xC7A, 2, nullptr},
  };
  for (const Row& r : rows) {
    lykos_test_set_4_tuple(r.four_tuple, 0);
    char name[KAVMOD_PORT_NAME_SIZE] = "untouched";
    int n = kavmodlib_wymlog_get_sensor_name(r.chassis, r.port, r.type, r.slot, 0, name);
    if (r.name) {
      EXPECT_STREQ(name, r.name);
      // The return value is the length of the name written.
      EXPECT_EQ(n, static_cast<int>(std::strlen(r.name)));
    } else {
      EXPECT_STREQ(name, "untouched");
    }
  }
}

TEST_F(PlatformQueries, SupervisorTypes) {
  struct Row {
    uint32_t type, profile, dpp;
  } rows[] = {{0xCA9, 11, 1}, {0xCAA, 11, 1}, {0xD98, 0, 1}, {0xC7A, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(kavmod_get_serdes_profile(r.type), r.profile);
    EXPECT_EQ(kavmod_is_dpp_supported(r.type), r.dpp);
  }
}

}  // namespace
