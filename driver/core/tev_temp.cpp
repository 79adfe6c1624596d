// Die temperature: the five on-die sensors are read through the JTAG
// data-register controller of the supervisor block, which shifts an
// instruction and data through the test chain and captures the sensor's
// answer. The command table below drives the controller; the 10-bit reading
// converts to degrees Celsius with a fourth-order polynomial.
#include <span>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_temp_walk.h"
#include "tev_trace.h"
#include "tev_variant.h"

namespace {

#define TEV_TEMP_MSGS(X)                                                                 \
  X(MSG_RAW, "TEV ASIC TEMP: Temperature sensor raw data = 0x%llx for sensor id = %d\n") \
  X(MSG_INVALID, "TEV ASIC TEMP: Invalid temperature data\n")
VTLOG_MESSAGES(tev_temp_msgs, TEV_TEMP_MSGS)

// Commands of the controller, written as a whole register: idle (both reset
// bars high), in reset (everything low), and one data shift with capture and
// update.
constexpr tev::field_value kIdle[] = {{fld::SupDftC2JdrCmdMisc_commandResetBar, 1},
                                      {fld::SupDftC2JdrCmdMisc_jdrTrstBar, 1}};
constexpr std::span<const tev::field_value> kInReset{};
constexpr tev::field_value kShift[] = {{fld::SupDftC2JdrCmdMisc_shift, 1},
                                       {fld::SupDftC2JdrCmdMisc_capture, 1},
                                       {fld::SupDftC2JdrCmdMisc_update, 1},
                                       {fld::SupDftC2JdrCmdMisc_commandResetBar, 1},
                                       {fld::SupDftC2JdrCmdMisc_jdrTrstBar, 1}};
// The controller needs this long after every command write.
constexpr u32 kCommandSettleUs = 500;

// The sensor's answer: a valid flag and a 10-bit code.
constexpr u32 kValidBit = 28;
constexpr u32 kCodeShift = 29;
constexpr u64 kCodeMask = 0x3FF;

// Degrees = (c4 x^4 + c3 x^3 + c2 x^2 + c1 x + c0) / 10^15, truncated toward zero.
constexpr s64 kC4 = 16034;
constexpr s64 kC3 = 15608000;
constexpr s64 kC2 = -150890000000;
constexpr s64 kC1 = 334080000000000;
constexpr s64 kC0 = -62861000000000000;
constexpr s64 kScale = 1000000000000000;

tev_status command(u32 asic, std::span<const tev::field_value> bits) {
  return tev::write_from_zero(asic, reg::SupDftC2JdrCmdMisc, {}, bits.data(), bits.size(),
                              tev::on_fail::stop);
}
// A command followed by its settle time.
tev_status settled(u32 asic, std::span<const tev::field_value> bits) {
  const tev_status st = command(asic, bits);
  if (st == ERR_ASIC_SW_OK) zt_usleep(kCommandSettleUs);
  return st;
}
tev_status whole(u32 asic, u16 reg_id, const kel_field_ref& f, u32 value) {
  const tev::field_value fields[] = {{f, value}};
  return tev::write_from_zero(asic, reg_id, {}, fields, tev::on_fail::stop);
}

// Shifts one data word through the chain and captures the answer.
tev_status shift_data(u32 asic, u64 data, u64* reading) {
  if (tev_status st = tev::field_write(asic, fld::SupDftC2JdrWriteData_dataIn, {}, data)) return st;
  if (tev_status st = settled(asic, kShift)) return st;
  if (tev_status st = settled(asic, kIdle)) return st;
  return tev::field_read(asic, fld::SupDftC2JdrReadData_dataOut, {}, reading);
}

// The VK table's rows: operands a and b; an instruction is the selected
// sensor's, whatever the row carries.
tev::temp::step decode(const temp_seq_step& row, u32 sensor) {
  if (row.op == tev::temp::kInstruction) return {row.op, zemvk_temp_sensor_ir[sensor].instruction};
  if (row.op == tev::temp::kShiftData) return {row.op, u64{row.b} << 32 | row.a};
  return {row.op, row.a};
}

// Every term fits in 64 bits for a 10-bit code; one truncating division.
s64 degrees(u64 reading) {
  const s64 x = static_cast<s64>((reading >> kCodeShift) & kCodeMask);
  return ((((kC4 * x + kC3) * x + kC2) * x + kC1) * x + kC0) / kScale;
}

}  // namespace

namespace tev::temp {

tev_status start(u32 asic) {
  if (tev_status st = settled(asic, kIdle)) return st;
  if (tev_status st = settled(asic, kInReset)) return st;
  return command(asic, kIdle);
}

tev_status run_step(u32 asic, const step& s, u64* reading) {
  switch (s.kind) {
    case kClearData:
      return tev::field_write(asic, fld::SupDftC2JdrWriteData_dataIn, {}, u32{0});
    case kSleep:
      zt_usleep(static_cast<u32>(s.value));
      return ERR_ASIC_SW_OK;
    case kInstruction:
      return whole(asic, reg::SupDftC2JdrCmdInstruction, fld::SupDftC2JdrCmdInstruction_jtagInstruction,
                   static_cast<u32>(s.value));
    case kShiftData:
      return shift_data(asic, s.value, reading);
    case kTdrSize:
      return whole(asic, reg::SupDftC2JdrCmdTdrSize, fld::SupDftC2JdrCmdTdrSize_tdrSize,
                   static_cast<u32>(s.value));
    default:
      return ERR_ASIC_SW_OK;
  }
}

tev_status finish(u32 asic, u32 sensor, u64 reading) {
  tev::trace_debug(tev_temp_msgs, MSG_RAW, static_cast<unsigned long long>(reading),
                   static_cast<int>(sensor));
  return command(asic, kInReset);
}

}  // namespace tev::temp

extern "C" {

using namespace tev::temp;

const temp_seq_step zemvk_temp_seq[TEV_TEMP_SEQ_STEPS] = {
    {kClearData, 0, 0, 0},      {kSleep, 0, 2, 0},          {kTdrSize, 0, 16, 0},
    {kInstruction, 0, 0x39, 0}, {kSleep, 0, 2, 0},          {kTdrSize, 0, 8, 0},
    {kShiftData, 0, 0xF, 0},    {kSleep, 0, 2, 0},          {kTdrSize, 0, 16, 0},
    {kInstruction, 0, 0x3A, 0}, {kSleep, 0, 2, 0},          {kTdrSize, 0, 40, 0},
    {kShiftData, 0, 0, 0},      {kSleep, 0, 2, 0},          {kTdrSize, 0, 16, 0},
    {kInstruction, 0, 0x3A, 0}, {kSleep, 0, 2, 0},          {kTdrSize, 0, 40, 0},
    {kShiftData, 0, 1, 0},      {kSleep, 0, 100000, 0},     {kSleep, 0, 2, 0},
    {kTdrSize, 0, 16, 0},       {kInstruction, 0, 0x3A, 0}, {kSleep, 0, 2, 0},
    {kTdrSize, 0, 40, 0},       {kShiftData, 0, 1, 0},      {kEnd, 0, 0, 0},
};

const temp_sensor_ir zemvk_temp_sensor_ir[TEV_TEMP_SENSORS] = {
    {0x3A, 0}, {0x3B, 0}, {0x3C, 0}, {0x3D, 0}, {0x3E, 0},
};

// Variants with another sensor replace this operation with their own.
TEV_REPLACEABLE tev_status tev_asic_temp_get(u32 asic, u32 sensor, u32* temperature) {
  if (!temperature) return ERR_ASIC_SW_INVALID_PARAM;
  // Only five sensors have an instruction.
  if (sensor >= TEV_TEMP_SENSORS) {
    *temperature = 0;
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  u64 reading = 0;
  const auto of_sensor = [sensor](const temp_seq_step& row) { return decode(row, sensor); };
  if (tev::temp::walk(asic, sensor, zemvk_temp_seq, of_sensor, &reading) != ERR_ASIC_SW_OK) {
    *temperature = 0;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  if (!((reading >> kValidBit) & 1)) {
    tev::trace_error(tev_temp_msgs, MSG_INVALID);
    *temperature = 0;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  const s64 t = degrees(reading);
  // 0 °C cannot be told from a dead sensor: callers treat it as no reading.
  *temperature = static_cast<u32>(static_cast<s32>(t));
  if (t == 0) {
    *temperature = 0;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
