// Ingress queue system port speeds (network and stack-local ports), the
// clock-frequency adjustment of the ingress and stack queue systems and the
// CRM time units in clock cycles.
#include <iterator>

#include "queueing/qim/qim_clock.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// The IQS speed value of each data-path speed code; codes without a value
// give 0 and 0x2.
struct speed_row {
  u32 value;
  bool known;
};
constexpr speed_row kIqsSpeeds[] = {
    {3, true},   // 0
    {2, true},   // 1
    {0, false},  // 2
    {1, true},   // 3
    {0, false},  // 4
    {0, false},  // 5
    {0, true},   // 6
    {0, false},  // 7
    {0, true},   // 8
    {0, true},   // 9
    {0, false},  // 10
    {0, true},   // 11
    {5, true},   // 12
    {4, true},   // 13
    {0, true},   // 14
};

constexpr auto& kPortSpeed = fld::IqmPortSpeed_pSpdN;
constexpr auto& kStackLocalSpeed = fld::IqmPortSpeed_sLPSpdN;
static_assert(std::size(kPortSpeed) == 52 && std::size(kStackLocalSpeed) == 52);
// The stack-local speed operation zeroes the first 51 stack-local ports only.
constexpr u32 kStackLocalPortsZeroed = 51;

// The CRM time unit in clock cycles at clock code 0, and its step per code.
constexpr u32 kCrmBaseClocks = 250;
constexpr u32 kCrmClocksPerCode = 125;

const qim::clock_adjust_fields kIqsClock = {reg::IqmClockFreqAdjust, fld::IqmClockFreqAdjust_clockMult,
                                            fld::IqmClockFreqAdjust_clockDiv,
                                            fld::IqmClockFreqAdjust_weightMult};
const qim::clock_adjust_fields kSqsClock = {reg::SqsClockFreqAdjust, fld::SqsClockFreqAdjust_clockMult,
                                            fld::SqsClockFreqAdjust_clockDiv,
                                            fld::SqsClockFreqAdjust_weightMult};

// The value, or the widest value the field holds when it does not fit.
u32 clamp_to_field(u32 asic, const kel_field_ref& f, u32 value) {
  u8 width = 0;
  if (asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width) != ERR_ASIC_SW_OK || width == 0 ||
      width >= 32)
    return value;
  const u32 max = (1u << width) - 1;
  return value > max ? max : value;
}

}  // namespace

namespace qim {

tev_status write_clock_adjust(u32 asic, const clock_adjust_fields& f, u32 code) {
  if (code >= kClockCodes) return ERR_ASIC_SW_INVALID_PARAM;
  const clock_adjust& row = kClockAdjust[code];
  const tev::field_value fields[] = {
      {f.weight_mult, row.weight_mult}, {f.clock_div, row.clock_div}, {f.clock_mult, row.clock_mult}};
  return tev::write_from_zero(asic, f.reg, {}, fields, on_fail::or_all);
}

}  // namespace qim

extern "C" {

tev_status _tev_dp_iqs_get_speed_val(u32 speed_code, u32* value, u32* aux) {
  if (!value || !aux) return ERR_ASIC_SW_NULL_PARAM;
  *value = 0;
  *aux = 0;
  if (speed_code >= std::size(kIqsSpeeds) || !kIqsSpeeds[speed_code].known) return ERR_ASIC_SW_PARAM;
  *value = kIqsSpeeds[speed_code].value;
  return ERR_ASIC_SW_OK;
}

tev_status tev_qim_iqs_set_iqs_port_speed(u32 asic, u32, const u32* pairs, u32 count) {
  if (!pairs && count) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::IqmPortSpeed> img;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < count; ++i) {
    const u32 port = pairs[2 * i];
    u32 value = 0, aux = 0;
    st |= _tev_dp_iqs_get_speed_val(pairs[2 * i + 1], &value, &aux);
    if (port >= std::size(kPortSpeed)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    st |= tev::field_set(asic, kPortSpeed[port], value, img.w);
  }
  return st | tev::reg_write(asic, reg::IqmPortSpeed, {}, img.w);
}

// A failed read writes nothing: an image that was not read would zero the
// network-port speeds.
tev_status tev_qim_iqs_set_iqs_sli_port_speed(u32 asic) {
  tev::field_value zeroes[kStackLocalPortsZeroed];
  for (u32 port = 0; port < kStackLocalPortsZeroed; ++port) zeroes[port] = {kStackLocalSpeed[port], 0};
  return tev::modify(asic, reg::IqmPortSpeed, {}, zeroes, kStackLocalPortsZeroed, on_fail::or_all);
}

tev_status tev_dp_iqs_init_iqsclockfreqadjust(u32 asic, u32, u32 code) {
  return qim::write_clock_adjust(asic, kIqsClock, code);
}

tev_status tev_dp_sqs_init_sqsclockfreqadjust(u32 asic, u32, u32 code) {
  return qim::write_clock_adjust(asic, kSqsClock, code);
}

// At the top clock code a thousand units do not fit their 20-bit field: the
// field then gets the widest value it holds rather than 0.
tev_status tev_qim_iqs_set_iqs_crm_tw_t1_units_in_clks(u32 asic, u32 code) {
  if (code >= qim::kClockCodes) return ERR_ASIC_SW_INVALID_PARAM;
  const u32 base = kCrmBaseClocks + kCrmClocksPerCode * code;
  const kel_field_ref& thousand = fld::IqmCrmTwT1UnitsInClks_thouUmUnitInClks;
  const tev::field_value units[] = {
      {fld::IqmCrmTwT1UnitsInClks_umUnitInClks, base},
      {fld::IqmCrmTwT1UnitsInClks_tenUmUnitInClks, 10 * base},
      {fld::IqmCrmTwT1UnitsInClks_hunUmUnitInClks, 100 * base},
      {thousand, clamp_to_field(asic, thousand, 1000 * base)},
  };
  return tev::write_from_zero(asic, reg::IqmCrmTwT1UnitsInClks, {}, units, on_fail::or_all);
}

}  // extern "C"
