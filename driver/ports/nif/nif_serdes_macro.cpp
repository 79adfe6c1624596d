// NIF SerDes macros, clock slices and lane channels of the VN variant: the
// macros' global reset pulse, decision-feedback equalisation of the twelve
// lanes, the power-down of the second OCI clock slice, the clock-slice
// bring-up from the caller's register tables with its lock check, and the
// initialisation of one lane channel. A select register picks the channel
// that the 128 channel registers address; one thread drives the window
// during bring-up. Elsewhere these registers are refused by the access layer.
#include <iterator>

#include "nif_internal.h"
#include "regdb_families.h"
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
  X(MSG_KRDFE_MISSED, "Cannot acquire KRDFE training")
VTLOG_MESSAGES(nif_serdes_macro_msgs, NIF_SERDES_MACRO_MSGS)

using tev::field_value;
using tev::on_fail;

constexpr u32 kTableEnd = 0xDEADBEEF;
constexpr u32 kFixedEntry = 0xFF;
constexpr u32 kWholeRegister = 0xFFFF;
bool ends_table(const serdes_reg_setting& e) { return e.regIdOff == kTableEnd; }

// ---------------------------------------------------------------------------
// The channel window

constexpr u16 kSelect = reg::NifSerdesChannelSelect;

// One channel register: a masked write, then a read back for the debug trace.
tev_status write_and_read_back(u32 asic, const serdes_reg_setting& e) {
  const serdes_channel_reg_request r{e.regIdOff, e.regVal, e.mask};
  tev_status st = _tev_nif_serdes_channel_register_write(asic, &r);
  u32 back = 0;
  st |= _tev_nif_serdes_channel_register_get(asic, &r, &back);
  tev::trace_debug(nif_serdes_macro_msgs, MSG_REG_WRITTEN, e.regIdOff, e.regVal, back);
  return st;
}

tev_status read_channel_register(u32 asic, u32 number, u32* value) {
  const serdes_channel_reg_request r{number, 0, 0};
  return _tev_nif_serdes_channel_register_get(asic, &r, value);
}

// Clock slices: 0 and 1 of the NIF, 2 and 3 of the OCI.
constexpr u32 kClockSlices = 4;

// Selects clock slice s; a slice past the four adds 4 and leaves its field.
tev_status select_clock_slice(u32 asic, u32 slice) {
  return tev::modify(asic, kSelect, {}, on_fail::or_all, [&](u32* img) -> tev_status {
    tev_status st = tev::field_set(asic, fld::NifSerdesChannelSelect_serdesSelect_DS, 1, img);
    if (slice < kClockSlices)
      st |= tev::field_set(asic, fld::NifSerdesChannelSelect_serdesSelect_0, slice, img);
    else
      st |= ERR_ASIC_SW_INVALID_PARAM;
    return st | tev::field_set(asic, fld::NifSerdesChannelSelect_channelEncode, 0, img);
  });
}

// Lanes: their serdesSelect_0 and channelEncode.
struct lane_channel {
  u8 group;
  u8 encode;
};
constexpr lane_channel kLaneChannels[] = {
    {0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {2, 1}, {2, 2},
};
constexpr u32 kLanes = std::size(kLaneChannels);

// A lane without a channel is refused once the select register is read, with
// nothing written.
tev_status select_lane(u32 asic, u32 lane) {
  if (lane >= kLanes) {
    u32 word = 0;
    if (tev_status st = tev::first_word_read(asic, kSelect, {}, &word)) return st;
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  const field_value select[] = {{fld::NifSerdesChannelSelect_serdesSelect_DS, 1},
                                {fld::NifSerdesChannelSelect_serdesSelect_0, u32{kLaneChannels[lane].group}},
                                {fld::NifSerdesChannelSelect_channelEncode, u32{kLaneChannels[lane].encode}}};
  return tev::modify(asic, kSelect, {}, select, on_fail::or_all);
}

// ---------------------------------------------------------------------------
// DFE of the twelve lanes: select words written whole (serdesSelect_DS 0).

constexpr u32 kDfeSelectWords[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 65, 66};
constexpr u32 kDfeOn = 0x1820;
constexpr u32 kDfeOff = 0x1920;  // bit 8 disables the equaliser

tev_status set_dfe(u32 asic, u32 value) {
  const serdes_reg_setting dfe{0, value, kWholeRegister, kFixedEntry};
  return tev::each(kDfeSelectWords, on_fail::or_all, [&](u32 word) {
    const tev_status st = tev::word_write<kSelect>(asic, {}, word);
    return st | write_and_read_back(asic, dfe);
  });
}

// ---------------------------------------------------------------------------
// Clock slices

struct clock_slice_text {
  unsigned raw;
  unsigned done;
  unsigned workaround;  // slices with a workaround only
  u32 status_register;
};
constexpr clock_slice_text kSliceTexts[kClockSlices] = {
    {MSG_CS0_RAW, MSG_NIF_CS0_DONE, MSG_NIF_CS0_WORKAROUND, 6},
    {MSG_CS1_RAW, MSG_NIF_CS1_DONE, MSG_NIF_CS1_WORKAROUND, 14},
    {MSG_OCI_CS0_RAW, MSG_OCI_CS0_DONE, MSG_OCI_CS0_WORKAROUND, 6},
    {MSG_OCI_CS1_RAW, MSG_OCI_CS1_DONE, 0, 14},
};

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
tev_status run_clock_slice_table(u32 asic, serdes_reg_setting* table, u32 slice) {
  if (!table) return ERR_ASIC_SW_INVALID_PARAM;
  u32 restarts = 0;
  for (u32 i = 0; !ends_table(table[i]); ++i) {
    if (i == kSettleEntry) zt_msleep(10);
    if (i == kLockEntry) {
      zt_msleep(30);
      if (slice >= kClockSlices) return ERR_ASIC_SW_INVALID_PARAM;
      const clock_slice_text& t = kSliceTexts[slice];
      u32 status = 0;
      if (tev_status st = read_channel_register(asic, t.status_register, &status)) return st;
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
        if (tev_status st = read_channel_register(asic, e.regIdOff, &old)) return st;
        e.regVal = (old & kTuneKeep) | kTuneBits;
        tev::trace_notice(nif_serdes_macro_msgs, MSG_TUNE_REGISTER, e.regIdOff, e.regVal);
        tev::trace_notice(nif_serdes_macro_msgs, MSG_TUNE_VALUE, e.regVal);
      }
    }
    if (tev_status st = write_and_read_back(asic, table[i])) return st;
  }
  return ERR_ASIC_SW_OK;
}

// Slices 0 to 2 get a fixed value in channel register 9 of channel 31.
constexpr u32 kWorkaroundChannel = 31;
constexpr serdes_reg_setting kWorkaroundSetting{9, 0xCC00, kWholeRegister, kFixedEntry};
constexpr u32 kSlicesWithWorkaround = 3;

// The select register is read for every slice; only a failed read is traced.
tev_status clock_slice_workaround(u32 asic, u32 slice) {
  if (slice >= kSlicesWithWorkaround) {
    u32 word = 0;
    return tev::traced(tev::first_word_read(asic, kSelect, {}, &word), nif_serdes_macro_msgs,
                       MSG_WORKAROUND_SELECT, asic);
  }
  const field_value select[] = {{fld::NifSerdesChannelSelect_serdesSelect_DS, 1},
                                {fld::NifSerdesChannelSelect_serdesSelect_0, slice},
                                {fld::NifSerdesChannelSelect_channelEncode, kWorkaroundChannel}};
  bool read = false;
  const tev_status st = tev::modify(asic, kSelect, {}, on_fail::or_all, [&](u32* img) -> tev_status {
    read = true;
    return tev::fields_set(asic, select, img);
  });
  if (!read) return tev::traced(st, nif_serdes_macro_msgs, MSG_WORKAROUND_SELECT, asic);
  return st | write_and_read_back(asic, kWorkaroundSetting);
}

tev_status trace_select_value(u32 asic) {
  u32 word[regwords::NifSerdesChannelSelect] = {};
  const tev_status st = tev::reg_read(asic, kSelect, {}, word);
  tev::trace_notice(nif_serdes_macro_msgs, MSG_SELECT_VALUE, word[0]);
  return st;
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

extern "C" {

const serdes_reg_setting tev_oci_cs1_powerdown_reg = {8, 0xC441, kWholeRegister, kFixedEntry};

// Global reset (active low) of both macros: held, released, held again.
tev_status tev_nif_serdes_toggle_macro_control(u32 asic) {
  const auto both = [asic](u32 grstb) {
    const tev::at macro0{.entry = 0};
    const tev::at macro1{.entry = 1};
    return tev::field_write(asic, fld::NifSerdesMacroControl_grstb, macro0, grstb) |
           tev::field_write(asic, fld::NifSerdesMacroControl_grstb, macro1, grstb);
  };
  tev_status st = both(1);
  zt_usleep(5);
  st |= both(0);
  zt_usleep(5);
  return st | both(1);
}

tev_status tev_nif_serdes_dfe_disable(u32 asic) { return set_dfe(asic, kDfeOff); }
tev_status tev_nif_serdes_dfe_enable(u32 asic) { return set_dfe(asic, kDfeOn); }

tev_status tev_nif_oci_cs1_powerdown(u32 asic) {
  if (tev_status st = select_clock_slice(asic, 3)) return st;
  tev_status st = trace_select_value(asic);
  st |= write_and_read_back(asic, tev_oci_cs1_powerdown_reg);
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
  serdes_reg_setting* const tables[kClockSlices] = {nif_cs0, nif_cs1, oci_cs0, oci_cs1};
  const u32 slices = oci_cs1 ? kClockSlices : kClockSlices - 1;
  tev_status workaround = ERR_ASIC_SW_OK;
  for (u32 s = 0; s < slices; ++s) {
    if (tev_status st = select_clock_slice(asic, s) | workaround) return st;
    zt_msleep(1000);
    const tev_status read = trace_select_value(asic);
    if (tev_status st = run_clock_slice_table(asic, tables[s], s) | read) return st;
    tev::trace_notice(nif_serdes_macro_msgs, kSliceTexts[s].done, asic);
    if (s >= kSlicesWithWorkaround) return ERR_ASIC_SW_OK;
    workaround = clock_slice_workaround(asic, s);
    if (workaround != ERR_ASIC_SW_OK)
      tev::trace_notice(nif_serdes_macro_msgs, kSliceTexts[s].workaround, asic);
  }
  return workaround;
}

// Selects the lane's channel, writes the table (overridden entries from the
// caller's override table), waits for the KR DFE training and turns the
// lane's output on. A training that never comes is not an error.
tev_status tev_nif_serdes_channel_init(u32 asic, u32, u32 lane, serdes_reg_setting* table,
                                       serdes_reg_setting* overrides) {
  if (!table) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = select_lane(asic, lane)) return st;
  for (u32 i = 0; !ends_table(table[i]); ++i) {
    const serdes_reg_setting e = working_entry(table[i], overrides);
    if (i == kSettleBeforeEntry) zt_msleep(20);
    if (i == kReselectEntry) {
      zt_msleep(1);
      if (tev_status st = select_lane(asic, lane)) return st;
    }
    if (tev_status st = write_and_read_back(asic, e)) return st;
  }
  const tev::poll_result trained = tev::poll(kTrainingPolls, 1000, [&](bool* done) {
    u32 v = 0;
    const tev_status st = read_channel_register(asic, kTrainingRegister, &v);
    *done = (v & kTrainingDone) != 0;
    return st;
  });
  if (trained.status != ERR_ASIC_SW_OK) return trained.status;
  tev::trace_notice(nif_serdes_macro_msgs, trained.done ? MSG_KRDFE_ACQUIRED : MSG_KRDFE_MISSED);
  const field_value output_on[] = {{fld::NifSerdesChannelControl_txOE, 1},
                                   {fld::NifSerdesChannelControl_bitSlip, 0}};
  return tev::modify(asic, reg::NifSerdesChannelControl, {.entry = lane}, output_on, std::size(output_on),
                     on_fail::or_all);
}

}  // extern "C"
