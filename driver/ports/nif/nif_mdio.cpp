// MDIO master: one clause-22 or clause-45 transaction on one of the MDIO
// controllers of the board-support block, polled for completion with the
// process-wide poll count and interval. Nothing here is traced.
#include "nif_internal.h"
#include "tev_kit.h"

extern "C" {
u32 mdio_delay_loop = 40;
u32 mdio_delay_usec_time = 50;
}

namespace {

using tev::field_value;

constexpr u32 kLoadPolls = 40;
constexpr u32 kLoadSleepUs = 50;

void restore_params(void*) {
  mdio_delay_loop = kLoadPolls;
  mdio_delay_usec_time = kLoadSleepUs;
}
const bool registered = tev::register_reset(restore_params);

// deviceOpcode values.
constexpr u8 kAddressPhase = 0;
constexpr u8 kWriteOp = 1;
constexpr u8 kReadOp = 2;

// Rows of the phase fields that the data phase changes.
constexpr size_t kDataWord = 3;
constexpr size_t kOpcode = 4;

// Waits until the controller clears startTransaction: each poll first sleeps
// (not at all for an interval of 0), then reads. The globals are read at the
// start of each wait. With no poll at all the transaction counts as not
// finished.
tev_status wait_done(u32 asic, const tev::at& c) {
  const tev::poll_result r = tev::poll(
      mdio_delay_loop, mdio_delay_usec_time,
      [&](bool* done) {
        u32 busy = 1;
        const tev_status st = tev::field_read(asic, fld::BspMdioControlStatus_startTransaction, c, &busy);
        *done = st == ERR_ASIC_SW_OK && busy == 0;
        return st;
      },
      tev::sleep_at::before_try_if_set);
  if (r.status) return r.status;
  return r.done ? ERR_ASIC_SW_OK : ERR_ASIC_SW_RETRY_CNT_EXCEEDED;
}

// One phase: the entry built from the fields and written (which starts it),
// then the wait. A value too wide for its field leaves the field 0 and is not
// reported.
template <size_t N>
tev_status run_phase(u32 asic, const tev::at& c, const field_value (&fields)[N]) {
  if (tev_status st = tev::write_from_zero(asic, reg::BspMdioControlStatus, c, fields, tev::write_whatever))
    return st;
  return wait_done(asic, c);
}

}  // namespace

extern "C" {

void tev_mdio_set_params(const u32* params) {
  if (!params) return;
  mdio_delay_loop = params[0];
  mdio_delay_usec_time = params[1];
}

// Clause 45 sends the register address in an address phase, then runs the
// data phase from the same image; clause 22 has the data phase only. The
// statuses of building an image are not used: a value too wide for its field
// leaves the field 0. A null request or data word is refused before any access.
tev_status tev_nif_mdio_access(u32 asic, u32, const nif_mdio_request* request, u32* data, u32 write) {
  if (!request || !data) return ERR_ASIC_SW_NULL_PARAM;
  const bool c45 = request->clause45 != 0;
  const tev::at c{.entry = request->controller};
  const u16 sent = write ? static_cast<u16>(*data) : u16{0};
  const u8 op = write ? kWriteOp : kReadOp;
  field_value phase[] = {
      {fld::BspMdioControlStatus_accessMode, u8{c45}},
      {fld::BspMdioControlStatus_phyAddress, request->phyAddress},
      {fld::BspMdioControlStatus_registerAddress, c45 ? request->deviceAddress : request->registerAddress},
      {fld::BspMdioControlStatus_writeAddrData, c45 ? request->registerAddress : sent},
      {fld::BspMdioControlStatus_deviceOpcode, c45 ? kAddressPhase : op},
      {fld::BspMdioControlStatus_startTransaction, u8{1}},
      {fld::BspMdioControlStatus_mdcFreqCount, request->mdcFreqCount},
  };
  if (tev_status st = run_phase(asic, c, phase)) return st;
  if (c45) {
    // The data phase repeats the address phase with the data and the opcode.
    phase[kDataWord] = {fld::BspMdioControlStatus_writeAddrData, sent};
    phase[kOpcode] = {fld::BspMdioControlStatus_deviceOpcode, op};
    if (tev_status st = run_phase(asic, c, phase)) return st;
  }
  if (write) return ERR_ASIC_SW_OK;
  u16 got = 0;
  if (tev_status st = tev::field_read(asic, fld::BspMdioControlStatus_mdioReadData, c, &got)) return st;
  *data = got;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
