// Diagnostics of the pellan SerDes: PRBS generator and checker on a NIF lane
// with its error ratio, SerDes-internal register access of NIF and SIF lanes,
// read-back of the SI settings a lane carries, and register dumps of a quad
// into a file.
#include <stdio.h>
#include <string.h>

#include <iterator>

#include "dp_kit.h"
#include "pellan_sif.h"
#include "tev/ports.h"
#include "zos.h"
#include "ztime.h"

namespace {

// Runs PRBS tests, raw register access, SI read-back and register dumps on pellan SerDes lanes
// through the C entry points at the end. Each entry point first validates its NIF SerDes index or
// stack port. It then works through pellans_reg_read, pellans_reg_write and
// pellan_serdes_reg_modify, on lane-local addresses from pellan_orven_lane_reg or on raw quad
// addresses. A PRBS start or stop runs the generator side, waits five seconds, then runs the
// checker side. Counters are read only once the checker reports its locked state. Failures are
// traced from the message table below and mapped to port return codes.
#define PELLAN_DIAG_MSGS(X)                                                                                  \
  X(MSG_BAD_SERDES, "Error:Pellans : Invalid serdes index %d, asic %d")                                      \
  X(MSG_PRBS_MODE, "PRBS mode %d Not Supported")                                                             \
  X(MSG_CLOCK_NO_ACK, "Error:Lane %d Bist Tx %d Reg  %x Value is %x")                                        \
  X(MSG_CLOCK_FAILED, "Error:Failed to en dis %dthe clock for lane %d")                                      \
  X(MSG_GENERATOR_FAILED, "Error:Pellan PRBS: Failed to enable the PRBS generatorquad lane %d PRBS mode %d") \
  X(MSG_CHECKER_FAILED, "Error:Pellan PRBS: Failed to enable the prbs checkerquad lane %d PRBS mode %d")     \
  X(MSG_CHECKER_STATE, "NOTICE:Pellan PRBS: RX Error Checker state is %dpatter_det is %d")                   \
  X(MSG_BER, "NOTICE:Pellan PRBS: RX ber counter  %d cycle_count %d")                                        \
  X(MSG_NO_CYCLES, "Error:Pellan PRBS: no cycle counted for lane %d, error counter %d")                      \
  X(MSG_SIF_READ_PORT, "Error:Pellans sif_read_reg: Invalid portstack_port=%d, asic=%d")                     \
  X(MSG_SIF_WRITE_PORT, "Error:Pellans sif_write_reg: Invalid portstack_port=%d, asic=%d")                   \
  X(MSG_SIF_READ_FAILED,                                                                                     \
    "Error:Pellans sif_read_reg: failed to read registerlane=%d, asic=%d, reg=%x, stack_port=%d")            \
  X(MSG_SIF_WRITE_FAILED,                                                                                    \
    "Error:Pellans sif_write_reg: failed to write registerlane=%d, asic=%d, reg=%x, stack_port=%d")          \
  X(MSG_SI_BAD_PARAM, "Error:Pellans : Invalid parameter serdes_data = %p, lane = %d, quad_num = %d")        \
  X(MSG_SI_NULL, "Error:Pellan SI settings PARAM is NULL si_param= %p serdes_idx = %d lane = %d quad = %d")  \
  X(MSG_SI_READ_FAILED,                                                                                      \
    "Error:Failed to read register reg_address = 0x%08X serdes_idx = %d lane = %d quad = %d")                \
  X(MSG_SIF_SI_NO_OUTPUT, "Error:Pellans get si value: Invalid inputstack_port=%d, asic=%d")                 \
  X(MSG_SIF_SI_PORT, "Error:Pellans get si value: Invalid portstack_port=%d, asic=%d")                       \
  X(MSG_NIF_SHOW,                                                                                            \
    "NOTICE:Pellan show serdes info : asic_num %d,core_num %d, quad_num %d, lane_num %d, file_name %s")      \
  X(MSG_SIF_SHOW_PORT, "Error:Pellans sif_show_info: Invalid portstack_port=%d, asic=%d")                    \
  X(MSG_SIF_SHOW,                                                                                            \
    "NOTICE:Pellan show serdes info : asic_num %d,core_num %d, quad_num %d, stack_port %d, file_name %s")    \
  X(MSG_OPEN_FAILED, "Error:Failed to open file %s for writing")
// Builds the message table from the X list, pairing each MSG_ id with its format; trace hands this
// table to dp::trace, so the argument order at each call must match the format's conversions.
VTLOG_MESSAGES(pellan_diag_msgs, PELLAN_DIAG_MSGS)

template <typename... Args>
void trace(unsigned id, Args... args) {
  dp::trace(pellan_diag_msgs, id, args...);
}

// A NIF lane: its quad and lane within the quad. Indexes past the ten NIF
// lanes are refused (traced) before any access.
struct nif_lane {
  u32 quad, lane;
};
// Splits a NIF SerDes index into four lanes per quad, e.g. serdes 6 gives quad 1 (6 >> 2) and lane
// 2 (6 & 3); out is untouched when the index is refused.
bool nif_lane_of(u32 asic, u32 serdes, nif_lane& out) {
  if (serdes >= pellan::kNifLanes) {
    trace(MSG_BAD_SERDES, serdes, asic);
    return false;
  }
  // The upper bits pick the quad and the low two bits the lane.
  out = {serdes >> 2, serdes & 3};
  return true;
}

// Stack port 1 or 2 gives SIF quad 0 or 1; another port is refused.
constexpr bool valid_stack_port(u32 stack_port) { return stack_port == 1 || stack_port == 2; }
// Only meaningful after valid_stack_port; port 0 would wrap to 0xFFFFFFFF.
constexpr u32 sif_quad(u32 stack_port) { return stack_port - 1; }

// ---------------------------------------------------------------------------
// PRBS

// Lane registers of the generator and checker.
constexpr u32 kTxControl = 0x2022;  // bit 5 cleared first, bit 4 the generator enable
// The pattern code and the enable share bit 0, so the code is written first under the 0x1F mask
// and the enable set in a separate step.
constexpr u32 kGenerator = 0x2580;  // bits 0 to 4: pattern code, bit 0 enable
constexpr u32 kGenSeed0 = 0x2614;
constexpr u32 kGenSeed1 = 0x2615;
constexpr u32 kRxControl = 0x203B;  // bits 0 and 1 cleared first
constexpr u32 kChecker = 0x2600;    // bits 0 to 4: pattern code, bit 0 enable; bits 5, 6 counter reset
constexpr u32 kCheckerStatus = 0x2604;
constexpr u32 kErrorCount = 0x2608;  // three bytes, low first
// Same three-byte layout as the error count, read by read_count from this base upward.
constexpr u32 kCycleCount = 0x260C;
// Test-clock control of a lane in the quad's common space.
constexpr u32 kClockControl = 0x0B16;
// Each lane's clock control sits 0x10 above the previous one, e.g. lane 2 uses 0x0B16 + 0x20 =
// 0x0B36.
constexpr u32 kClockLaneStep = 0x10;
constexpr u32 kGeneratorClock = 0x1;
constexpr u32 kCheckerClock = 0x4;
constexpr u32 kClockAttempts = 5;
constexpr u32 kClockSettleMs = 1;

constexpr u32 kPatternBits = 0x1F;
constexpr u32 kEnable = 0x1;
// Bits 5 and 6 together; the checker start pulses them (set, then clear) to zero the counters.
constexpr u32 kCounterReset = 0x60;
// Bit 5 alone, used by the clear entry point, which sets it and does not clear it again.
constexpr u32 kCounterClear = 0x20;
// Checker state value (status bits 0 to 2) at which the error and cycle counts are read.
constexpr u32 kCheckerLocked = 3;
constexpr u32 kPatternWord = 0x1F0000;  // shown in the failure traces with the code
constexpr u32 kPrbsSettleMs = 5000;

// PRBS mode to the pattern code of the generator and checker.
struct prbs_pattern {
  u32 mode, code;
};
// Only modes 0, 2 and 4 have a code; any other mode, e.g. 1 or 3, is refused before the lane is
// checked.
constexpr prbs_pattern kPatterns[] = {{0, 0x2}, {2, 0xA}, {4, 0xC}};
// Linear search of kPatterns; code is written only on a match.
bool pattern_of(u32 mode, u32& code) {
  for (const prbs_pattern& p : kPatterns)
    if (p.mode == mode) {
      code = p.code;
      return true;
    }
  return false;
}

// One bit step of a NIF lane register.
struct lane_steps {
  u32 asic, core, quad, lane;
  // Read-modify-write of a lane-local register: only the bits in mask take value, and the address
  // is mapped to the lane first.
  tev_status set(u32 reg, u32 value, u32 mask) const {
    return pellan_serdes_reg_modify(PELLAN_NIF, asic, core, quad, pellan_orven_lane_reg(reg, lane), value,
                                    mask);
  }
  tev_status clock(u32 value, u32 mask) const {
    // Writes the lane's test-clock register in the quad's common space, with no lane mapping,
    // since the lane is already folded into clock_reg.
    return pellan_serdes_reg_modify(PELLAN_NIF, asic, core, quad, clock_reg(), value, mask);
  }
  u32 clock_reg() const { return kClockControl + lane * kClockLaneStep; }
  tev_status read(u32 reg, u32* value) const {
    return pellans_reg_read(PELLAN_NIF, asic, core, quad, pellan_orven_lane_reg(reg, lane), value);
  }
};

// A side of the PRBS start whose clock did not come up: 2.
u32 clock_failed(u32 serdes, u32 code, unsigned side_failed) {
  // Traces the clock failure with a fixed 1 and the index, then the side's own failure text with
  // kPatternWord OR the code.
  trace(MSG_CLOCK_FAILED, 1, serdes);
  trace(side_failed, serdes, kPatternWord | code);
  return DEV_PORT_BAD_ARGUMENT;
}

// The mapped status of a side; a failure traced with the side's text.
u32 side_result(tev_status st, u32 serdes, u32 code, unsigned side_failed) {
  // For code 0xA, a failure is traced with 0x1F000A.
  const u32 result = dev_port_ret_code(st);
  if (result != DEV_PORT_OK) trace(side_failed, serdes, kPatternWord | code);
  return result;
}

u32 generator(const lane_steps& s, u32 serdes, u32 code, bool start) {
  // Clearing TX control bit 5 happens on both start and stop, and its status is carried into the
  // OR with the later steps.
  tev_status st = s.set(kTxControl, 0, 0x20);
  if (start) {
    // The clock must be acknowledged before the pattern is programmed; a nonzero status stops the
    // start here without touching the generator registers.
    if (pellan_orven_prbs_clock_set(s.asic, s.core, s.quad, s.lane, 1, kGeneratorClock, kGeneratorClock))
      return clock_failed(serdes, code, MSG_GENERATOR_FAILED);
    zt_msleep(kClockSettleMs);
    // The statuses are ORed, so any failed step makes the mapped result fail, but every remaining
    // step is still attempted.
    st |= s.set(kGenerator, code, kPatternBits);
    st |= s.set(kGenSeed0, 0xDC, 0xFF);
    st |= s.set(kGenSeed1, 0x05, 0xFF);
    // The enable comes after the pattern code and both seed bytes, so the generator starts from
    // the programmed seed.
    st |= s.set(kGenerator, kEnable, kEnable);
    // TX control bit 4 is set last, after the generator is enabled.
    st |= s.set(kTxControl, 0x10, 0x10);
  } else {
    // Stopping reverses the start: TX bit 4 off, generator disabled, then the clock bit cleared
    // directly, without the acknowledge loop.
    st |= s.set(kTxControl, 0, 0x10);
    st |= s.set(kGenerator, 0, kEnable);
    st |= s.clock(0, kGeneratorClock);
  }
  return side_result(st, serdes, code, MSG_GENERATOR_FAILED);
}

u32 checker(const lane_steps& s, u32 serdes, u32 code, bool start) {
  // RX control bits 0 and 1 are cleared before either start or stop.
  tev_status st = s.set(kRxControl, 0, 0x3);
  if (start) {
    // Unlike the generator side, there is no settle delay after the checker clock is acknowledged.
    if (pellan_orven_prbs_clock_set(s.asic, s.core, s.quad, s.lane, 0, kCheckerClock, kCheckerClock))
      return clock_failed(serdes, code, MSG_CHECKER_FAILED);
    st |= s.set(kChecker, code, kPatternBits);
    st |= s.set(kChecker, kEnable, kEnable);
    // Pulses the counter reset bits so the counts start from zero with the new pattern.
    st |= s.set(kChecker, kCounterReset, kCounterReset);
    st |= s.set(kChecker, 0, kCounterReset);
  } else {
    // Clearing the pattern bits also clears the enable in bit 0; the counter reset bits are then
    // left set.
    st |= s.set(kChecker, 0, kPatternBits);
    st |= s.clock(0, kCheckerClock);
    st |= s.set(kChecker, kCounterReset, kCounterReset);
  }
  return side_result(st, serdes, code, MSG_CHECKER_FAILED);
}

// A 24-bit count from three byte registers, low first; the OR of the reads
// into st.
u32 read_count(const lane_steps& s, u32 first, tev_status& st) {
  u32 count = 0;
  for (u32 i = 0; i < 3; ++i) {
    u32 byte = 0;
    st |= s.read(first + i, &byte);
    count |= (byte & 0xFF) << (8 * i);
  }
  return count;
}

// ---------------------------------------------------------------------------
// Dumps

// Dump registers of a quad: PHY-top error controls and CM0-top status and
// error controls, and the lane-top registers of a lane.
struct named_reg {
  const char* format;
  u32 reg;
};
constexpr named_reg kPhyTop[] = {{"\n PHYTOP_ERR_CTRL0 = 0x%08x", 0x0BA0},
                                 {"\n PHYTOP_ERR_CTRL1 = 0x%08x", 0x0BA1},
                                 {"\n PHYTOP_ERR_CTRL2 = 0x%08x", 0x0BA2}};
constexpr named_reg kCm0Top[] = {{"\n CM0TOP_PHY_IF_STATUS = 0x%08x", 0x1852},
                                 {"\n CM0TOP_ERR_CTRL1 = 0x%08x", 0x1880},
                                 {"\n CM0TOP_ERR_CTRL2 = 0x%08x", 0x1881},
                                 {"\n CM0TOP_ERR_CTRL3 = 0x%08x", 0x1882}};
constexpr named_reg kNifLaneTop[] = {{"\n LNTOP_PHY_IF_CTRL = 0x%08x", 0x202A},
                                     {"\n LNTOP_ERR_CTRL1 = 0x%08x", 0x2050},
                                     {"\n LNTOP_ERR_CTRL2 = 0x%08x", 0x2051},
                                     {"\n LNTOP_ERR_CTRL3 = 0x%08x", 0x2052}};
constexpr named_reg kSifLaneTop[] = {{"\n LNTOP_PHY_IF_CTRL 0x%08x= 0x%08x", 0x202A},
                                     {"\n LNTOP_ERR_CTRL1 0x%08x= 0x%08x", 0x2050},
                                     {"\n LNTOP_ERR_CTRL2  0x%08x= 0x%08x", 0x2051},
                                     {"\n LNTOP_ERR_CTRL3  0x%08x= 0x%08x", 0x2052}};
// The full dump walks raw addresses 0 to 0x3FFF of the quad, with no lane mapping.
constexpr u32 kQuadRegisters = 16384;
constexpr char kSeparator[] = "\n=========================================================\n";

// A dump of one quad into an open file. A read that fails leaves the last
// value read in place, and the dump goes on.
struct dump {
  FILE* f;
  u32 module_type, asic, core, quad;
  u32 value = 0;
  // On a failed read, the value member keeps the previous register's value, which is then printed
  // for this register.
  u32 read(u32 reg) {
    pellans_reg_read(module_type, asic, core, quad, reg, &value);
    return value;
  }
  template <size_t N>
  void values(const named_reg (&regs)[N], u32 lane = 0) {
    for (const named_reg& r : regs) fprintf(f, r.format, read(pellan_orven_lane_reg(r.reg, lane)));
  }
  template <size_t N>
  void addressed(const named_reg (&regs)[N], u32 lane) {
    for (const named_reg& r : regs) {
      const u32 reg = pellan_orven_lane_reg(r.reg, lane);
      fprintf(f, r.format, reg, read(reg));
    }
  }
  void quad_top() {
    fprintf(f, "\n Error registers from QUAD%d PHY TOP space\n", quad);
    values(kPhyTop);
    fprintf(f, "\n\n Error registers from QUAD%d CM0 TOP space\n", quad);
    values(kCm0Top);
  }
  // format must take the address and then the value.
  void all(const char* format) {
    for (u32 reg = 0; reg < kQuadRegisters; ++reg) fprintf(f, format, reg, read(reg));
  }
};

// Appends the suffix to the caller's buffer, which must have room for it,
// unless the name already ends with it.
template <typename... Args>
void append(char* file_name, const char* format, Args... args) {
  // snprintf truncates rather than overruns if a suffix would exceed the 48 bytes.
  char suffix[48];  // the longest suffix: three 10-digit numbers
  snprintf(suffix, sizeof suffix, format, args...);
  dp::append_once(file_name, suffix);
}

// The dump file, created or truncated; null (traced) when it cannot be opened.
FILE* open_dump(const char* file_name) {
  FILE* f = zos_fopen(file_name, "w+");
  if (!f) trace(MSG_OPEN_FAILED, file_name);
  return f;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// PRBS

u32 pellan_orven_prbs_clock_set(u32 asic, u32 core, u32 quad, u32 lane, u32 tx, u32 value, u32 mask) {
  // The global lane number is what the rate-change calls take, while the register accesses use
  // quad and lane.
  const u32 global = serdes_orven_get_globallane(quad, lane);
  const lane_steps s{asic, core, quad, lane};
  // The TX side counts as acknowledged when bit 0 of the clock register reads back set; the RX
  // side when bit 0 or bit 1 does.
  const u32 acknowledged = tx ? 0x1u : 0x3u;
  // Per-lane rate change is raised to 1 around the clock writes and lowered to 0 afterwards,
  // including when no acknowledge came.
  tev_status st = tev_nif_serdes_set_ln_rate_chng_per_lane(asic, core, 0, global, 1);
  u32 last = 0;
  bool done = false;
  // Up to five write, 1 ms wait and read-back rounds, stopping at the first acknowledge; last
  // keeps the final read for the trace.
  for (u32 i = 0; i < kClockAttempts && !done; ++i) {
    st |= s.clock(value, mask);
    zt_msleep(kClockSettleMs);
    st |= pellans_reg_read(PELLAN_NIF, asic, core, quad, s.clock_reg(), &last);
    done = (last & acknowledged) != 0;
  }
  // A missing acknowledge is only traced.
  if (!done) trace(MSG_CLOCK_NO_ACK, global, tx, s.clock_reg(), last);
  st |= tev_nif_serdes_set_ln_rate_chng_per_lane(asic, core, 0, global, 0);
  // The result reflects only register and rate-change failures, ORed together.
  return dev_port_ret_code(st);
}

u32 dev_serdes_vendor_start_prbs(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes, u32 /*unused*/,
                                 u32 mode, u32 enable) {
  u32 code = 0;
  if (!pattern_of(mode, code)) {
    trace(MSG_PRBS_MODE, mode);
    return DEV_PORT_BAD_ARGUMENT;
  }
  nif_lane at{};
  if (!nif_lane_of(asic, serdes, at)) return DEV_PORT_BAD_ARGUMENT;
  const lane_steps s{asic, core, at.quad, at.lane};
  const bool start = enable != 0;
  // A failing generator side returns its code at once, so the checker is not touched; a zero
  // result goes on to the checker.
  if (u32 st = generator(s, serdes, code, start)) return st;
  // Five seconds pass between the generator and checker sides, on stop as well as on start.
  zt_msleep(kPrbsSettleMs);
  return checker(s, serdes, code, start);
}

u32 dev_serdes_vendor_show_prbs_counters(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes,
                                         u32 /*unused*/, u32* result) {
  nif_lane at{};
  if (!nif_lane_of(asic, serdes, at)) return DEV_PORT_BAD_ARGUMENT;
  const lane_steps s{asic, core, at.quad, at.lane};
  u32 status = 0;
  tev_status st = s.read(kCheckerStatus, &status);
  // Status bits 0 to 2 are the checker state and bits 3 to 5 the pattern-detect field, both
  // traced.
  const u32 state = status & 0x7;
  trace(MSG_CHECKER_STATE, state, (status >> 3) & 0x7);
  // When not locked, result is not written and only the status read's outcome is returned, so an
  // unlocked checker is not an error.
  if (state != kCheckerLocked) return dev_port_ret_code(st);
  const u32 errors = read_count(s, kErrorCount, st);
  const u32 cycles = read_count(s, kCycleCount, st);
  if (cycles == 0) {
    // No ratio without a cycle: the record is left as it is.
    trace(MSG_NO_CYCLES, serdes, errors);
    return dev_port_ret_code(st);
  }
  // Integer division: 300 errors over 100 cycles stores 3, while 50 errors over 100 cycles stores
  // 0.
  result[0] = errors / cycles;
  trace(MSG_BER, errors, cycles);
  return dev_port_ret_code(st);
}

u32 dev_serdes_vendor_clear_prbs_counters(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes) {
  nif_lane at{};
  if (!nif_lane_of(asic, serdes, at)) return DEV_PORT_BAD_ARGUMENT;
  const lane_steps s{asic, core, at.quad, at.lane};
  // Sets only bit 5 of the checker register and leaves it set.
  return dev_port_ret_code(s.set(kChecker, kCounterClear, kCounterClear));
}

// ---------------------------------------------------------------------------
// Register access

u32 dev_serdes_pellan_nif_read_reg(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes, u32 reg,
                                   u32* result) {
  nif_lane at{};
  if (!nif_lane_of(asic, serdes, at)) return DEV_PORT_BAD_ARGUMENT;
  // The lane index is only validated; reg is passed to the quad unmapped, so the caller supplies
  // the full address.
  return dev_port_ret_code(pellans_reg_read(PELLAN_NIF, asic, core, at.quad, reg, result));
}

u32 dev_serdes_pellan_nif_write_reg(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes, u32 reg,
                                    u32 value) {
  nif_lane at{};
  if (!nif_lane_of(asic, serdes, at)) return DEV_PORT_BAD_ARGUMENT;
  return dev_port_ret_code(pellans_reg_write(PELLAN_NIF, asic, core, at.quad, reg, value));
}

u32 dev_serdes_pellan_sif_read_reg(u32 /*serdes_profile*/, u32 asic, u32 lane, u32 stack_port, u32 reg,
                                   u32* result) {
  if (!valid_stack_port(stack_port)) {
    trace(MSG_SIF_READ_PORT, stack_port, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const tev_status st =
      pellans_reg_read(PELLAN_SIF, asic, 0, sif_quad(stack_port), pellan_orven_lane_reg(reg, lane), result);
  // Maps the status, passing the read-failure text and its arguments along with it.
  return dp::mapped(st, pellan_diag_msgs, MSG_SIF_READ_FAILED, lane, asic, reg, stack_port);
}

u32 dev_serdes_pellan_sif_write_reg(u32 /*serdes_profile*/, u32 asic, u32 lane, u32 stack_port, u32 reg,
                                    u32 value) {
  if (!valid_stack_port(stack_port)) {
    trace(MSG_SIF_WRITE_PORT, stack_port, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const tev_status st =
      pellans_reg_write(PELLAN_SIF, asic, 0, sif_quad(stack_port), pellan_orven_lane_reg(reg, lane), value);
  return dp::mapped(st, pellan_diag_msgs, MSG_SIF_WRITE_FAILED, lane, asic, reg, stack_port);
}

// ---------------------------------------------------------------------------
// SI read-back

// Up to three {address, value} pairs from the lane's SI table.
u32 dev_serdes_orven_vendor_get_serdes_si_values(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes,
                                                 u32 /*unused*/, u32* output) {
  constexpr u32 kPairs = 3;
  // Derived before validation but used only after the checks below pass.
  const u32 quad = serdes >> 2, lane = serdes & 3;
  // The table holds the ASICs of the board only.
  if (serdes >= pellan::kNifLanes || !pellan_speed_si_tbl || asic >= max_asic_num) {
    trace(MSG_SI_BAD_PARAM, static_cast<void*>(pellan_speed_si_tbl), lane, quad);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // A lane with no SI entries has a null pointer here and is refused below.
  const pellan_si_entry* si = pellan_speed_si_tbl[asic].quad[quad].si[lane];
  if (!output || !si) {
    trace(MSG_SI_NULL, static_cast<const void*>(si), serdes, lane, quad);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // Stops at three pairs or at the end marker, so output needs room for six words; the slots after
  // the last pair are not written.
  for (u32 i = 0; i < kPairs && si[i].flag != PELLAN_SI_END; ++i) {
    const u32 reg = pellan_orven_lane_reg(si[i].reg, lane);
    output[2 * i] = reg;
    u32 value = 0;
    const tev_status st = pellans_reg_read(PELLAN_NIF, asic, core, quad, reg, &value);
    // The first failed read returns at once, with the pairs before it already written to output.
    if (st != ERR_ASIC_SW_OK) {
      trace(MSG_SI_READ_FAILED, reg, serdes, lane, quad);
      return dev_port_ret_code(st);
    }
    output[2 * i + 1] = value;
  }
  return DEV_PORT_OK;
}

// Three {address, value & mask} pairs per lane of the stack port, lane by
// lane; a failed read leaves 0 and the walk goes on.
u32 dev_serdes_pellan_sif_show_serdes_si_values(u32 /*serdes_profile*/, u32 asic, u32 stack_port,
                                                u32* output) {
  constexpr u32 kRecords = 3;
  if (!output) {
    trace(MSG_SIF_SI_NO_OUTPUT, stack_port, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (!valid_stack_port(stack_port)) {
    trace(MSG_SIF_SI_PORT, stack_port, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 lane = 0; lane < pellan::kLanesPerQuad; ++lane) {
    // Each lane reads the same 10Gb SIF table entries, mapped to that lane.
    for (u32 r = 0; r < kRecords && orven_sif_10Gb_si_tbl[r].flag != PELLAN_SI_END; ++r) {
      const pellan_si_entry& e = orven_sif_10Gb_si_tbl[r];
      const u32 reg = pellan_orven_lane_reg(e.reg, lane);
      u32 value = 0;
      st |= pellans_reg_read(PELLAN_SIF, asic, 0, sif_quad(stack_port), reg, &value);
      // The slots are fixed at three records per lane, e.g. lane 1, record 2 is at output + 10;
      // output must hold 2 * 3 * kLanesPerQuad words.
      u32* pair = output + 2 * (lane * kRecords + r);
      pair[0] = reg;
      // The stored value is masked by the table entry, while the stored address is the full mapped
      // one.
      pair[1] = value & e.mask;
    }
  }
  return dev_port_ret_code(st);
}

// ---------------------------------------------------------------------------
// Dumps

u32 dev_serdes_pellan_nif_show_serdes_info(u32 /*serdes_profile*/, u32 asic, u32 core, u32 serdes,
                                           char* file_name) {
  nif_lane at{};
  if (!nif_lane_of(asic, serdes, at)) return DEV_PORT_BAD_ARGUMENT;
  // E.g. asic 0, serdes 6 appends "-asic0-quad1-lane2-nif" to the caller's buffer, which must have
  // room for it.
  append(file_name, "-asic%d-quad%d-lane%d-nif", asic, at.quad, at.lane);
  trace(MSG_NIF_SHOW, asic, core, at.quad, at.lane, static_cast<const char*>(file_name));
  FILE* f = open_dump(file_name);
  // An unopenable file is reported as a bad argument; the name in file_name keeps the appended
  // suffix.
  if (!f) return DEV_PORT_BAD_ARGUMENT;
  dump d{f, PELLAN_NIF, asic, core, at.quad};
  fputs(kSeparator, f);
  fprintf(f, "Pellan NIF Serdes reg dump for asic %d core %d quad %d lane %d:\n", asic, core, at.quad,
          at.lane);
  // Order of the file: separator, header, quad-top errors, this lane's top errors, then the full
  // quad register walk.
  d.quad_top();
  fprintf(f, "\n\n Error registers from QUAD%d LN%d TOP space\n", at.quad, at.lane);
  d.values(kNifLaneTop, at.lane);
  fputs("\n    Reg Address   Value", f);
  d.all("\n 0x%08x       0x%08x");
  fclose(f);
  return DEV_PORT_OK;
}

u32 dev_serdes_pellan_sif_show_serdes_info(u32 /*serdes_profile*/, u32 asic, u32 core, u32 stack_port,
                                           char* file_name) {
  if (!valid_stack_port(stack_port)) {
    trace(MSG_SIF_SHOW_PORT, stack_port, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 quad = sif_quad(stack_port);
  // The suffix carries the stack port rather than the quad, e.g. "-asic0-stackport2-sif".
  append(file_name, "-asic%d-stackport%d-sif", asic, stack_port);
  trace(MSG_SIF_SHOW, asic, core, quad, stack_port, static_cast<const char*>(file_name));
  FILE* f = open_dump(file_name);
  if (!f) return DEV_PORT_BAD_ARGUMENT;
  dump d{f, PELLAN_SIF, asic, core, quad};
  fputs(kSeparator, f);
  fprintf(f, "Pellan SIF Serdes reg dump for asic %d core %d quad %d ", asic, core, quad);
  d.quad_top();
  fprintf(f, "\n\n Error registers from QUAD%d LN%d TOP space\n", quad, 0);
  fputs(kSeparator, f);
  // Each lane gets its own header and its addressed lane-top registers, followed by a separator.
  for (u32 lane = 0; lane < pellan::kLanesPerQuad; ++lane) {
    fprintf(f, "Pellan SIF Serdes reg dump for stack_port %d QUAD %d lane %d", stack_port, quad, lane);
    d.addressed(kSifLaneTop, lane);
    fputs(kSeparator, f);
  }
  fprintf(f, "Pellan SIF Serdes complete reg dump for stack_port %d QUAD %d", stack_port, quad);
  // The full walk follows the per-lane sections, using the same dump object and so the same
  // carry-over on failed reads.
  d.all("\n 0x%08x 0x%08x");
  fclose(f);
  return DEV_PORT_OK;
}

}  // extern "C"
