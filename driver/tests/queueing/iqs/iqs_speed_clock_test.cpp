// IQS port speeds, the clock-frequency adjustment of both queue systems and
// the CRM time units.
#include "queueing/qim_fixture.h"
#include "regdb_families.h"

namespace {

// IqsSpeedClock adds nothing to the Qim fixture; it only gives the tests below their own suite
// name.
class IqsSpeedClock : public Qim {};

// kPortSpeed and kLocalSpeed are indexed by port, and indices up to 51 are used on both, so each
// holds at least 52 field references.
constexpr auto& kPortSpeed = fld::IqmPortSpeed_pSpdN;
constexpr auto& kLocalSpeed = fld::IqmPortSpeed_sLPSpdN;

// Each row gives a speed code, the value _tev_dp_iqs_get_speed_val must return and the status.
// Codes 6, 8, 11 and 14 succeed with value 0, while 2, 4, 5, 7, 10, 15 and 0xFFFFFFFF are refused
// with 0x2.
TEST_F(IqsSpeedClock, SpeedCodesTranslateByTheTable) {
  const struct {
    u32 code;
    u32 value;
    tev_status st;
  } rows[] = {{0, 3, 0},   {1, 2, 0},   {3, 1, 0},    {9, 0, 0},    {12, 5, 0},          {13, 4, 0},
              {6, 0, 0},   {8, 0, 0},   {11, 0, 0},   {14, 0, 0},   {2, 0, 0x2},         {4, 0, 0x2},
              {5, 0, 0x2}, {7, 0, 0x2}, {10, 0, 0x2}, {15, 0, 0x2}, {0xFFFFFFFF, 0, 0x2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    // Both outputs start at 0x55, so every row, refused ones included, proves that value and aux
    // are overwritten. Aux always ends as 0.
    u32 value = 0x55, aux = 0x55;
    EXPECT_EQ(_tev_dp_iqs_get_speed_val(row.code, &value, &aux), row.st);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(aux, 0u);
  }
  u32 v = 0;
  // A null aux pointer is refused even though every row only ever expects 0 in it.
  EXPECT_EQ(_tev_dp_iqs_get_speed_val(0, &v, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IqsSpeedClock, PortSpeedsWriteTheWholeRegisterFromZero) {
  poison(reg::IqmPortSpeed);
  watch();
  // With no pairs, the call still writes the whole register to zero without reading it first. The
  // poison placed before the call must therefore be gone afterwards.
  EXPECT_EQ(tev_qim_iqs_set_iqs_port_speed(0, 0, nullptr, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::IqmPortSpeed, 0));
  EXPECT_EQ(calls("asic_reg_read"), 0u) << "the register is not read";

  put(kLocalSpeed[7], 9);
  // Pairs run (port, code). Port 3 with code 12 gives 5, port 51 with code 1 gives 2, and port 0
  // with code 2 has no value. The call reports ERR_ASIC_SW_PARAM but still writes every port,
  // along with the stack-local speed that was set to 9.
  const u32 pairs[] = {3, 12, 51, 1, 0, 2};
  EXPECT_EQ(tev_qim_iqs_set_iqs_port_speed(0, 0, pairs, 3), ERR_ASIC_SW_PARAM) << "code 2 has no speed value";
  EXPECT_EQ(get(kPortSpeed[3]), 5u);
  EXPECT_EQ(get(kPortSpeed[51]), 2u);
  EXPECT_EQ(get(kPortSpeed[0]), 0u) << "an unsupported code still sets its port, to 0";
  EXPECT_EQ(get(kLocalSpeed[7]), 0u) << "every stack-local speed is written 0";
}

TEST_F(IqsSpeedClock, APortAbove51WritesNothing) {
  put(kPortSpeed[3], 4);
  const u32 pairs[] = {3, 0, 52, 0};
  watch();
  // Port 52 is refused before anything is written. Port 3, earlier in the same list, keeps its 4,
  // so the whole list is range-checked first.
  EXPECT_EQ(tev_qim_iqs_set_iqs_port_speed(0, 0, pairs, 2), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(kPortSpeed[3]), 4u);
  EXPECT_EQ(tev_qim_iqs_set_iqs_port_speed(0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IqsSpeedClock, StackLocalSpeedsZeroTheFirst51Only) {
  for (const auto& f : kLocalSpeed) put(f, 6);
  put(kPortSpeed[10], 3);
  // Unlike the call above, this one reads the register and merges. Local speeds 0..50 are cleared,
  // while local speed 51 and network port 10 keep their values.
  EXPECT_EQ(tev_qim_iqs_set_iqs_sli_port_speed(0), ERR_ASIC_SW_OK);
  for (u32 port = 0; port < 51; ++port) EXPECT_EQ(get(kLocalSpeed[port]), 0u) << port;
  EXPECT_EQ(get(kLocalSpeed[51]), 6u);
  EXPECT_EQ(get(kPortSpeed[10]), 3u);
  // A failed read writes nothing: the network-port speeds stay.
  watch();
  // Only the first read of IqmPortSpeed fails, and that failure alone is enough to stop every
  // write.
  kelfault::fail_nth("asic_reg_read", reg::IqmPortSpeed, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_iqs_set_iqs_sli_port_speed(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(kPortSpeed[10]), 3u);
}

// Each member pairs a queue system's init function with the three fields it programs, so one loop
// runs the same checks on IQS and SQS.
struct clock_member {
  const char* name;
  tev_status (*op)(u32, u32, u32);
  kel_field_ref mult, div, weight;
};
const clock_member kClockMembers[] = {
    {"iqs", tev_dp_iqs_init_iqsclockfreqadjust, fld::IqmClockFreqAdjust_clockMult,
     fld::IqmClockFreqAdjust_clockDiv, fld::IqmClockFreqAdjust_weightMult},
    {"sqs", tev_dp_sqs_init_sqsclockfreqadjust, fld::SqsClockFreqAdjust_clockMult,
     fld::SqsClockFreqAdjust_clockDiv, fld::SqsClockFreqAdjust_weightMult},
};

TEST_F(IqsSpeedClock, ClockAdjustmentRowsPerCode) {
  // rows[code] holds the expected {clockMult, clockDiv, weightMult}. For example, code 3 expects
  // mult 0, div 1 and weight 5.
  const u32 rows[8][3] = {{1, 1, 1}, {0, 1, 3}, {2, 1, 1}, {0, 1, 5},
                          {1, 1, 3}, {0, 1, 7}, {0, 1, 8}, {0, 1, 9}};
  for (const auto& m : kClockMembers) {
    for (u32 code = 0; code < 8; ++code) {
      SCOPED_TRACE(testing::Message() << m.name << " code " << code);
      poke(m.mult.reg, 0, 0, 0xFFFFFFFF);
      EXPECT_EQ(m.op(0, 0, code), ERR_ASIC_SW_OK);
      EXPECT_EQ(get(m.mult), rows[code][0]);
      EXPECT_EQ(get(m.div), rows[code][1]);
      EXPECT_EQ(get(m.weight), rows[code][2]);
      EXPECT_EQ(word(m.mult.reg) >> 9, 0u) << "built from zero";
    }
    watch();
    // Code 8 is past the table and is refused without a single register access.
    EXPECT_EQ(m.op(0, 0, 8), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

TEST_F(IqsSpeedClock, CrmTimeUnitsScaleWithTheClock) {
  const kel_field_ref um = fld::IqmCrmTwT1UnitsInClks_umUnitInClks,
                      ten = fld::IqmCrmTwT1UnitsInClks_tenUmUnitInClks,
                      hun = fld::IqmCrmTwT1UnitsInClks_hunUmUnitInClks,
                      thou = fld::IqmCrmTwT1UnitsInClks_thouUmUnitInClks;
  // At clock code 0 the four unit fields step by factors of ten: 250, 2500, 25000 and 250000
  // clocks.
  EXPECT_EQ(tev_qim_iqs_set_iqs_crm_tw_t1_units_in_clks(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(um), 250u);
  EXPECT_EQ(get(ten), 2500u);
  EXPECT_EQ(get(hun), 25000u);
  EXPECT_EQ(get(thou), 250000u);
  EXPECT_EQ(tev_qim_iqs_set_iqs_crm_tw_t1_units_in_clks(0, 6), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(thou), 1000000u);
  // At 1125 MHz a thousand units need more than the field's 20 bits: the
  // field gets its widest value instead of 0.
  EXPECT_EQ(tev_qim_iqs_set_iqs_crm_tw_t1_units_in_clks(0, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(um), 1125u);
  EXPECT_EQ(get(hun), 112500u);
  // At code 7, um is 1125, so a thousand units would need 1125 × 1000 = 1125000 clocks, above
  // 0xFFFFF = 1048575.
  EXPECT_EQ(get(thou), 0xFFFFFu);
  watch();
  // Code 8 is refused before any register access.
  EXPECT_EQ(tev_qim_iqs_set_iqs_crm_tw_t1_units_in_clks(0, 8), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
