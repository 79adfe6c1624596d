// SerDes channel windows of the VN variant (serdes_window.h): the NIF
// SerDes and the stack SerDes as the stack links use it. For the NIF: the
// macros' global reset pulse, decision-feedback equalisation of the twelve
// lanes, the power-down of the second OCI clock slice, the clock-slice
// bring-up from the caller's register tables with its lock check, and the
// initialisation of one lane channel. A select register picks the channel
// that the 128 channel registers address; one thread drives the window
// during bring-up. Elsewhere these registers are refused by the access layer.
#include <iterator>
#include <span>

#include "nif_internal.h"
#include "regdb_families.h"
#include "serdes_window.h"
#include "tev_kit.h"

namespace {

#define NIF_SERDES_MACRO_MSGS(X)                                                                        \
  X(MSG_REG_WRITTEN, "for register %d, writing 0x%x, getting 0x%x\\n")                                  \
  X(MSG_SELECT_VALUE, "NifSerdesChannelSelect Value is 0x%x")                                           \
  X(MSG_OCI_CS1_DOWN, "Zemra V OCI CS1 PowerDown is Done for ASIC %d")                                  \
  X(MSG_CS0_RAW, "CS0 RAW Value 0x%x")                                                                  \
  X(MSG_CS1_RAW, "CS1 RAW Value 0x%x")                                                                  \
  X(MSG_OCI_CS0_RAW, "OCI CS0 RAW Value 0x%x")                                                          \
  X(MSG_OCI_CS1_RAW, "OCI CS1 RAW Value 0x%x")                                                          \
  X(MSG_MAX_RETRIES, "Maximum Retries: CS %d  Clock Failed %d \\n")                                     \
  X(MSG_CLOCK_ACQUIRED, "CS %d Clock Acquired for Asic %d\\n")                                          \
  X(MSG_TUNE_REGISTER, "entry->regIdOff is %d, tune value 0x%x")                                        \
  X(MSG_TUNE_VALUE, "entry->regVal is 0x%x")                                                            \
  X(MSG_NIF_CS0_DONE, "Zemra V NIF CS0 Init is Done for ASIC %d")                                       \
  X(MSG_NIF_CS1_DONE, "Zemra V NIF CS1 Init is Done for ASIC %d")                                       \
  X(MSG_OCI_CS0_DONE, "Zemra V OCI CS0 Init is Done for ASIC %d")                                       \
  X(MSG_OCI_CS1_DONE, "Zemra V OCI CS1 Init is Done for ASIC %d")                                       \
  X(MSG_NIF_CS0_WORKAROUND, "Zemra V clock_slice workaround failedfor NIF CS0 channel-group, ASIC :%d") \
  X(MSG_NIF_CS1_WORKAROUND, "Zemra V clock_slice workaround failedfor NIF CS1 channel-group, ASIC :%d") \
  X(MSG_OCI_CS0_WORKAROUND, "Zemra V clock_slice workaround failedfor OCI CS0 channel-group, ASIC :%d") \
  X(MSG_WORKAROUND_SELECT, "NifSerdesChannelSelect failedin cs workaround for asic_num:%d")             \
  X(MSG_NO_OVERRIDE, "No matching values found for siType %d")                                          \
  X(MSG_KRDFE_ACQUIRED, "KRDFE training acquired!")                                                     \
  X(MSG_KRDFE_MISSED, "Cannot acquire KRDFE training")                                                  \
  X(MSG_STACK_SELECT_VALUE, "SifSerdesChannelSelect Value is 0x%x")                                     \
  X(MSG_SLI_CS_RAW, "SLI CS RAW Value 0x%x")                                                            \
  X(MSG_SLI_CS_DONE, "Zemra V SLI CS Init is Done for ASIC %d")
VTLOG_MESSAGES(nif_serdes_macro_msgs, NIF_SERDES_MACRO_MSGS)

using tev::field_value;
using tev::on_fail;

constexpr u32 kTableEnd = 0xDEADBEEF;
constexpr u32 kFixedEntry = 0xFF;
constexpr u32 kWholeRegister = 0xFFFF;
bool ends_table(const serdes_reg_setting& e) { return e.regIdOff == kTableEnd; }

}  // namespace

// ---------------------------------------------------------------------------
// The windows

namespace tev::serdes_window {

// How a lane's channel is selected (serdesSelect_0, channelEncode) and the
// entry of the channel-control register that holds its transmit output.
struct lane_channel {
  u8 group;
  u8 encode;
  u8 control;
};

// A clock slice: the channel register that shows its lock, and its traces.
struct clock_slice {
  u32 status_register;
  unsigned raw;
  unsigned done;
};

struct window {
  u16 select;
  kel_field_ref select_ds, select_group, select_encode;
  // A masked channel-register write with its read back, and a read.
  tev_status (*write)(u32 asic, const serdes_channel_reg_request* request);
  tev_status (*read)(u32 asic, const serdes_channel_reg_request* request, u32* value);
  kel_field_ref grstb;
  u32 macros;
  u16 channel_control;
  kel_field_ref tx_oe, bit_slip;
  std::span<const lane_channel> lanes;
  // Select words written whole (serdesSelect_DS 0) to reach each lane's DFE.
  std::span<const u32> dfe_words;
  std::span<const clock_slice> slices;
  unsigned select_value;
};

}  // namespace tev::serdes_window

namespace {

using tev::serdes_window::window;

// One channel register of the NIF: a masked write, then a read back for the debug trace.
tev_status nif_write_and_read_back(u32 asic, const serdes_channel_reg_request* r) {
  tev_status st = _tev_nif_serdes_channel_register_write(asic, r);
  u32 back = 0;
  st |= _tev_nif_serdes_channel_register_get(asic, r, &back);
  tev::trace_debug(nif_serdes_macro_msgs, MSG_REG_WRITTEN, r->number, r->value, back);
  return st;
}

// The stack SerDes channel registers (their write reads back and traces itself).
tev_status stack_read(u32 asic, const serdes_channel_reg_request* r, u32* value) {
  return tev_sif_serdes_channel_register_get(asic, 0, 0, r, value);
}

// NIF lanes 0 to 3 sit on channels 7 to 10, lanes 4 to 9 on 1 to 6 and lanes
// 10 and 11 on the second channel group.
constexpr tev::serdes_window::lane_channel kNifLanes[] = {
    {0, 7, 0}, {0, 8, 1}, {0, 9, 2}, {0, 10, 3}, {0, 1, 4},  {0, 2, 5},
    {0, 3, 6}, {0, 4, 7}, {0, 5, 8}, {0, 6, 9},  {2, 1, 10}, {2, 2, 11},
};
constexpr u32 kNifDfeWords[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 65, 66};
// Clock slices: 0 and 1 of the NIF, 2 and 3 of the OCI.
constexpr tev::serdes_window::clock_slice kNifSlices[] = {
    {6, MSG_CS0_RAW, MSG_NIF_CS0_DONE},
    {14, MSG_CS1_RAW, MSG_NIF_CS1_DONE},
    {6, MSG_OCI_CS0_RAW, MSG_OCI_CS0_DONE},
    {14, MSG_OCI_CS1_RAW, MSG_OCI_CS1_DONE},
};

// A stack-link lane is on the SIF channel of its transmit-enable entry; a
// channel's encoding is its number plus one (encoding 0 is the clock slice).
#define SLI_LANE(channel) \
  { 0, (channel) + 1, channel }
constexpr tev::serdes_window::lane_channel kStackLanes[] = {
    SLI_LANE(0),  SLI_LANE(1),  SLI_LANE(2), SLI_LANE(3), SLI_LANE(4), SLI_LANE(5),
    SLI_LANE(10), SLI_LANE(11), SLI_LANE(6), SLI_LANE(7), SLI_LANE(8), SLI_LANE(9),
};
#undef SLI_LANE
constexpr u32 kStackDfeWords[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr tev::serdes_window::clock_slice kStackSlices[] = {{6, MSG_SLI_CS_RAW, MSG_SLI_CS_DONE}};

constexpr window kNif{reg::NifSerdesChannelSelect,
                      fld::NifSerdesChannelSelect_serdesSelect_DS,
                      fld::NifSerdesChannelSelect_serdesSelect_0,
                      fld::NifSerdesChannelSelect_channelEncode,
                      nif_write_and_read_back,
                      _tev_nif_serdes_channel_register_get,
                      fld::NifSerdesMacroControl_grstb,
                      2,
                      reg::NifSerdesChannelControl,
                      fld::NifSerdesChannelControl_txOE,
                      fld::NifSerdesChannelControl_bitSlip,
                      kNifLanes,
                      kNifDfeWords,
                      kNifSlices,
                      MSG_SELECT_VALUE};

// ---------------------------------------------------------------------------
// The channel window

tev_status write_and_read_back(const window& w, u32 asic, const serdes_reg_setting& e) {
  const serdes_channel_reg_request r{e.regIdOff, e.regVal, e.mask};
  return w.write(asic, &r);
}

tev_status read_channel_register(const window& w, u32 asic, u32 number, u32* value) {
  const serdes_channel_reg_request r{number, 0, 0};
  return w.read(asic, &r, value);
}

// Selects clock slice s; a slice past the window's adds 4 and leaves its field.
tev_status select_clock_slice(const window& w, u32 asic, u32 slice) {
  return tev::modify(asic, w.select, {}, on_fail::or_all, [&](u32* img) -> tev_status {
    tev_status st = tev::field_set(asic, w.select_ds, 1, img);
    if (slice < w.slices.size())
      st |= tev::field_set(asic, w.select_group, slice, img);
    else
      st |= ERR_ASIC_SW_INVALID_PARAM;
    return st | tev::field_set(asic, w.select_encode, 0, img);
  });
}

// A lane without a channel is refused once the select register is read, with
// nothing written.
tev_status select_lane(const window& w, u32 asic, u32 lane) {
  if (lane >= w.lanes.size()) {
    u32 word = 0;
    if (tev_status st = tev::first_word_read(asic, w.select, {}, &word)) return st;
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  const field_value select[] = {{w.select_ds, 1},
                                {w.select_group, u32{w.lanes[lane].group}},
                                {w.select_encode, u32{w.lanes[lane].encode}}};
  return tev::modify(asic, w.select, {}, select, on_fail::or_all);
}

// ---------------------------------------------------------------------------
// DFE of the lanes

constexpr u32 kDfeOn = 0x1820;
constexpr u32 kDfeOff = 0x1920;  // bit 8 disables the equaliser

tev_status write_dfe(const window& w, u32 asic, u32 value) {
  const serdes_reg_setting dfe{0, value, kWholeRegister, kFixedEntry};
  return tev::each(w.dfe_words, on_fail::or_all, [&](u32 word) {
    const tev_status st = tev::first_word_write(asic, w.select, {}, word);
    return st | write_and_read_back(w, asic, dfe);
  });
}

// ---------------------------------------------------------------------------
// Clock slices

constexpr u32 kLockMask = 0xE0;  // bits 5 to 7 set: not locked
constexpr u32 kLockRestarts = 4;
constexpr u32 kRestartEntry = 2;
constexpr u32 kSettleEntry = 5;
constexpr u32 kLockEntry = 8;
constexpr u32 kTuneKeep = 63;
constexpr u32 kTuneBits = 0x6340;

// Walks a clock-slice table. Entry 5 waits for the slice to settle; entry 8
// first checks the lock (restarting at entry 2 up to four times) and tunes
// its own value from the register it names.
tev_status run_clock_slice_table(const window& w, u32 asic, serdes_reg_setting* table, u32 slice) {
  if (!table) return ERR_ASIC_SW_INVALID_PARAM;
  u32 restarts = 0;
  for (u32 i = 0; !ends_table(table[i]); ++i) {
    if (i == kSettleEntry) zt_msleep(10);
    if (i == kLockEntry) {
      zt_msleep(30);
      if (slice >= w.slices.size()) return ERR_ASIC_SW_INVALID_PARAM;
      const tev::serdes_window::clock_slice& t = w.slices[slice];
      u32 status = 0;
      if (tev_status st = read_channel_register(w, asic, t.status_register, &status)) return st;
      tev::trace_notice(nif_serdes_macro_msgs, t.raw, status);
      if (status & kLockMask) {
        if (restarts == kLockRestarts)
          return tev::traced(ERR_ASIC_SW_RETRY_CNT_EXCEEDED, nif_serdes_macro_msgs, MSG_MAX_RETRIES, slice,
                             asic);
        ++restarts;
        i = kRestartEntry;
        if (ends_table(table[i])) return ERR_ASIC_SW_OK;
      } else {
        tev::trace_notice(nif_serdes_macro_msgs, MSG_CLOCK_ACQUIRED, slice, asic);
        serdes_reg_setting& e = table[kLockEntry];
        u32 old = 0;
        if (tev_status st = read_channel_register(w, asic, e.regIdOff, &old)) return st;
        e.regVal = (old & kTuneKeep) | kTuneBits;
        tev::trace_notice(nif_serdes_macro_msgs, MSG_TUNE_REGISTER, e.regIdOff, e.regVal);
        tev::trace_notice(nif_serdes_macro_msgs, MSG_TUNE_VALUE, e.regVal);
      }
    }
    if (tev_status st = write_and_read_back(w, asic, table[i])) return st;
  }
  return ERR_ASIC_SW_OK;
}

tev_status trace_select_value(const window& w, u32 asic) {
  tev::entry_image img(w.select);
  const tev_status st = tev::reg_read(asic, w.select, {}, img.w);
  tev::trace_notice(nif_serdes_macro_msgs, w.select_value, img.w[0]);
  return st;
}

// A selected clock slice: a second to settle, then its table.
tev_status walk_clock_slice(const window& w, u32 asic, u32 slice, serdes_reg_setting* table) {
  zt_msleep(1000);
  const tev_status read = trace_select_value(w, asic);
  if (tev_status st = run_clock_slice_table(w, asic, table, slice) | read) return st;
  tev::trace_notice(nif_serdes_macro_msgs, w.slices[slice].done, asic);
  return ERR_ASIC_SW_OK;
}

// NIF slices 0 to 2 get a fixed value in channel register 9 of channel 31.
constexpr u32 kWorkaroundChannel = 31;
constexpr serdes_reg_setting kWorkaroundSetting{9, 0xCC00, kWholeRegister, kFixedEntry};
constexpr u32 kSlicesWithWorkaround = 3;
constexpr unsigned kWorkaroundFailed[kSlicesWithWorkaround] = {MSG_NIF_CS0_WORKAROUND, MSG_NIF_CS1_WORKAROUND,
                                                               MSG_OCI_CS0_WORKAROUND};

// The select register is read for every slice; only a failed read is traced.
tev_status clock_slice_workaround(u32 asic, u32 slice) {
  if (slice >= kSlicesWithWorkaround) {
    u32 word = 0;
    return tev::traced(tev::first_word_read(asic, kNif.select, {}, &word), nif_serdes_macro_msgs,
                       MSG_WORKAROUND_SELECT, asic);
  }
  const field_value select[] = {
      {kNif.select_ds, 1}, {kNif.select_group, slice}, {kNif.select_encode, kWorkaroundChannel}};
  bool read = false;
  const tev_status st = tev::modify(asic, kNif.select, {}, on_fail::or_all, [&](u32* img) -> tev_status {
    read = true;
    return tev::fields_set(asic, select, img);
  });
  if (!read) return tev::traced(st, nif_serdes_macro_msgs, MSG_WORKAROUND_SELECT, asic);
  return st | write_and_read_back(kNif, asic, kWorkaroundSetting);
}

// ---------------------------------------------------------------------------
// Lane channels

// The override of an entry: the first override with the entry's key.
serdes_reg_setting working_entry(const serdes_reg_setting& e, const serdes_reg_setting* overrides) {
  if (!overrides || e.key == kFixedEntry) return e;
  for (const serdes_reg_setting* o = overrides; !ends_table(*o); ++o)
    if (o->key == e.key) return {o->regIdOff, o->regVal, o->mask, e.key};
  tev::trace_debug(nif_serdes_macro_msgs, MSG_NO_OVERRIDE, e.key);
  return e;
}

constexpr u32 kSettleBeforeEntry = 23;
constexpr u32 kReselectEntry = 25;
constexpr u32 kTrainingRegister = 8;
constexpr u32 kTrainingDone = 0x10;
constexpr u32 kTrainingPolls = 1000;

}  // namespace

namespace tev::serdes_window {

const window stack_links{reg::SifSerdesChannelSelect,
                         fld::SifSerdesChannelSelect_serdesSelect_DS,
                         fld::SifSerdesChannelSelect_serdesSelect_0,
                         fld::SifSerdesChannelSelect_channelEncode,
                         tev_sif_serdes_channel_register_write,
                         stack_read,
                         fld::SifSerdesMacroControl_GRSTB,
                         1,
                         reg::SifSerdesChannelControl,
                         fld::SifSerdesChannelControl_TXOE,
                         fld::SifSerdesChannelControl_BITSLIP,
                         kStackLanes,
                         kStackDfeWords,
                         kStackSlices,
                         MSG_STACK_SELECT_VALUE};

tev_status toggle_macros(const window& w, u32 asic) {
  const auto all = [&](u32 grstb) {
    tev_status st = ERR_ASIC_SW_OK;
    for (u32 macro = 0; macro < w.macros; ++macro)
      st |= tev::field_write(asic, w.grstb, {.entry = macro}, grstb);
    return st;
  };
  tev_status st = all(1);
  zt_usleep(5);
  st |= all(0);
  zt_usleep(5);
  return st | all(1);
}

tev_status set_dfe(const window& w, u32 asic, bool on) { return write_dfe(w, asic, on ? kDfeOn : kDfeOff); }

tev_status init_clock_slice(const window& w, u32 asic, u32 slice, serdes_reg_setting* table) {
  if (!table) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = select_clock_slice(w, asic, slice)) return st;
  return walk_clock_slice(w, asic, slice, table);
}

// Selects the lane's channel, writes the table (overridden entries from the
// caller's override table), waits for the KR DFE training and turns the
// lane's output on. A training that never comes is not an error.
tev_status init_lane_channel(const window& w, u32 asic, u32 lane, serdes_reg_setting* table,
                             serdes_reg_setting* overrides) {
  if (!table) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = select_lane(w, asic, lane)) return st;
  for (u32 i = 0; !ends_table(table[i]); ++i) {
    const serdes_reg_setting e = working_entry(table[i], overrides);
    if (i == kSettleBeforeEntry) zt_msleep(20);
    if (i == kReselectEntry) {
      zt_msleep(1);
      if (tev_status st = select_lane(w, asic, lane)) return st;
    }
    if (tev_status st = write_and_read_back(w, asic, e)) return st;
  }
  const tev::poll_result trained = tev::poll(kTrainingPolls, 1000, [&](bool* done) {
    u32 v = 0;
    const tev_status st = read_channel_register(w, asic, kTrainingRegister, &v);
    *done = (v & kTrainingDone) != 0;
    return st;
  });
  if (trained.status != ERR_ASIC_SW_OK) return trained.status;
  tev::trace_notice(nif_serdes_macro_msgs, trained.done ? MSG_KRDFE_ACQUIRED : MSG_KRDFE_MISSED);
  const field_value output_on[] = {{w.tx_oe, 1}, {w.bit_slip, 0}};
  return tev::modify(asic, w.channel_control, {.entry = w.lanes[lane].control}, output_on,
                     std::size(output_on), on_fail::or_all);
}

}  // namespace tev::serdes_window

extern "C" {

const serdes_reg_setting tev_oci_cs1_powerdown_reg = {8, 0xC441, kWholeRegister, kFixedEntry};

tev_status tev_nif_serdes_toggle_macro_control(u32 asic) {
  return tev::serdes_window::toggle_macros(kNif, asic);
}

tev_status tev_nif_serdes_dfe_disable(u32 asic) { return tev::serdes_window::set_dfe(kNif, asic, false); }
tev_status tev_nif_serdes_dfe_enable(u32 asic) { return tev::serdes_window::set_dfe(kNif, asic, true); }

tev_status tev_nif_oci_cs1_powerdown(u32 asic) {
  if (tev_status st = select_clock_slice(kNif, asic, 3)) return st;
  tev_status st = trace_select_value(kNif, asic);
  st |= write_and_read_back(kNif, asic, tev_oci_cs1_powerdown_reg);
  if (st != ERR_ASIC_SW_OK) return st;
  tev::trace_notice(nif_serdes_macro_msgs, MSG_OCI_CS1_DOWN, asic);
  return ERR_ASIC_SW_OK;
}

// Brings up NIF clock slices 0 and 1, OCI clock slice 0 and, given its
// table, OCI clock slice 1. Each waits a second after its select; a failed
// workaround of a slice is reported with the next slice's select.
tev_status tev_global_macro_init_nif_cs(u32 asic, serdes_reg_setting* nif_cs0, serdes_reg_setting* nif_cs1,
                                        serdes_reg_setting* oci_cs0, serdes_reg_setting* oci_cs1) {
  if (!nif_cs0 || !nif_cs1 || !oci_cs0) return ERR_ASIC_SW_NULL_PARAM;
  serdes_reg_setting* const tables[] = {nif_cs0, nif_cs1, oci_cs0, oci_cs1};
  const u32 slices = oci_cs1 ? std::size(tables) : std::size(tables) - 1;
  tev_status workaround = ERR_ASIC_SW_OK;
  for (u32 s = 0; s < slices; ++s) {
    if (tev_status st = select_clock_slice(kNif, asic, s) | workaround) return st;
    if (tev_status st = walk_clock_slice(kNif, asic, s, tables[s])) return st;
    if (s >= kSlicesWithWorkaround) return ERR_ASIC_SW_OK;
    workaround = clock_slice_workaround(asic, s);
    if (workaround != ERR_ASIC_SW_OK) tev::trace_notice(nif_serdes_macro_msgs, kWorkaroundFailed[s], asic);
  }
  return workaround;
}

tev_status tev_nif_serdes_channel_init(u32 asic, u32, u32 lane, serdes_reg_setting* table,
                                       serdes_reg_setting* overrides) {
  return tev::serdes_window::init_lane_channel(kNif, asic, lane, table, overrides);
}

}  // extern "C"
