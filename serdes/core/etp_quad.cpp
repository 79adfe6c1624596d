// Quad-wide MCU commands (mailbox module 5): indirect register access, lane
// loopbacks, the debug buffer and the PRS-FEC error counter.
#include "etp_internal.h"

namespace {

// Each command is a module and command number followed by two lengths; all of these are in module
// 5.
constexpr etp::Cmd kLoopback{5, 3, 8, 12};
constexpr etp::Cmd kRegRead{5, 4, 8, 12};
constexpr etp::Cmd kRegWrite{5, 5, 12, 12};
constexpr etp::Cmd kGroupRead{5, 6, 12, 56};
constexpr etp::Cmd kDbuffRead{5, 10, 8, 56};
constexpr etp::Cmd kDbuffTrigger{5, 11, 12, 12};
constexpr etp::Cmd kPrsfecSetup{5, 14, 12, 12};
constexpr etp::Cmd kPrsfecRead{5, 15, 8, 16};
constexpr etp::Cmd kPrsfecReset{5, 16, 4, 8};

// Group reads go out in pieces of at most 9 words. Group 7 (0x50 bytes, 20 words) takes three
// messages of 9, 9 and 2 words.
constexpr u32 kGroupChunkWords = 9;
// The debug buffer is exactly one chunk, so a single message fetches all 9 words.
constexpr u32 kDbuffWords = 9;
// Row 7 of etp_reg_group holds the per-lane firmware RX status words.
constexpr u32 kFwRxStsGroup = 7;
// Number of words that the PRS-FEC counter read stores.
constexpr u32 kCounterWords = 2;

}  // namespace

extern "C" {

// Each group gives a base, a lane stride and a byte size, and a lane's start is base + stride x
// lane. Group 7, lane 2: 0xA000 + 0x50 x 2 = 0xA0A0.
const etp_quad_reg_group etp_reg_group[ETP_QUAD_REG_GROUPS] = {
    {0x15000, 0x400, 0x300}, {0x15300, 0x400, 0x100}, {0x17880, 0x100, 0x80}, {0x17800, 0x100, 0x80},
    {0x16000, 0, 0x80},      {0x17400, 0, 0x18},      {0x17000, 0, 0x30},     {0xA000, 0x50, 0x50},
};

u32 etp_quad_enable_loopback(etp_module_handle* handle, u32 lane, u32 tx2rx_en, u32 rx2tx_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, tx2rx_en %d, rx2tx_en %d\n", lane, tx2rx_en, rx2tx_en);
  // tx2rx_en and rx2tx_en go in payload bytes 4 and 5, with the lane as the channel.
  return etp::Request(kLoopback, lane).u8_at(4, tx2rx_en).u8_at(5, rx2tx_en).run(handle);
}

u32 etp_quad_read_serdes_reg(etp_module_handle* handle, u32 offset, u32* value) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_DBG("0x%08X = ", offset);
  // The offset goes in bytes 4-7, and the answer word is stored through value. The second log line
  // prints *value whatever the status.
  const u32 rc = etp::Request(kRegRead, 0).u32_at(4, offset).run(handle, etp::store_u32(value));
  ETP_DBG("0x%08X\n", *value);
  return rc;
}

u32 etp_quad_write_serdes_reg(etp_module_handle* handle, u32 offset, u32 value) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_DBG("0x%08X = 0x%08X\n", offset, value);
  return etp::Request(kRegWrite, 0).u32_at(4, offset).u32_at(8, value).run(handle);
}

// The status is dropped, so a failed read returns the initial 0, which looks the same as a
// register holding 0.
u32 etp_quad_read_serdes_reg_2(etp_module_handle* handle, u32 offset) {
  u32 value = 0;
  etp_quad_read_serdes_reg(handle, offset, &value);
  return value;
}

u32 etp_quad_read_group_serdes_reg(etp_module_handle* handle, u32 lane, u32 group, u32* buf, u32* count) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, group_id %d\n", lane, group);
  if (!etp::group_ok(__func__, group, ETP_QUAD_REG_GROUPS)) return ETP_STS_FAILURE;
  const etp_quad_reg_group& g = etp_reg_group[group];
  ETP_REQUIRE_BUFFER(buf, count, g.size / 4);
  // Lane 2 of group 7 starts at 0xA0A0.
  const u32 start = g.base + g.stride * lane;
  // Each piece asks for n words from start + 4 x first, with n in one byte. The second piece of
  // group 7 on lane 0 reads 9 words from 0xA024.
  return etp::chunked_read(g.size / 4, kGroupChunkWords, buf, count, [&](u32 first, u32 n, u32* dst) {
    return etp::Request(kGroupRead, 0)
        .u32_at(4, start + 4 * first)
        .u8_at(8, n)
        .run_ok(handle, etp::store_words(dst, n));
  });
}

u32 etp_quad_read_dbuff(etp_module_handle* handle, u32 addr, u32* buf, u32* count) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("DBUFF addr %d\n", addr);
  ETP_REQUIRE_BUFFER(buf, count, kDbuffWords);
  // addr is the same in every message and the chunk index is unused; with one chunk, that is a
  // single request.
  return etp::chunked_read(kDbuffWords, kDbuffWords, buf, count, [&](u32, u32 n, u32* dst) {
    return etp::Request(kDbuffRead, 0).u32_at(4, addr).run_ok(handle, etp::store_words(dst, n));
  });
}

u32 etp_quad_dbuff_trigger(etp_module_handle* handle, u32 lane, u32 wraparound, u32 dump_rate,
                           u32 data_in_sel, u32 trig_sel, u32 wtime_ms, u32* result) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("Trigger CH%d, wraparound %d, dump_rate %d, data_in_sel %d, trig_sel %d, wtime_ms %d\n", lane,
           wraparound, dump_rate, data_in_sel, trig_sel, wtime_ms);
  // Four single-byte settings fill bytes 4-7 and the wait time goes at byte 8; the reply word goes
  // to result.
  return etp::Request(kDbuffTrigger, lane)
      .u8_at(4, wraparound)
      .u8_at(5, dump_rate)
      .u8_at(6, data_in_sel)
      .u8_at(7, trig_sel)
      .u32_at(8, wtime_ms)
      .run_ok(handle, etp::store_u32(result));
}

u32 etp_quad_prsfec_setup(etp_module_handle* handle, u32 lane, u32 enable, u32 rs_m, u32 rs_n, u32 rs_mode,
                          u32 rs_t) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d, rs_m %d, rs_n %d, rs_mode %d, rs_t %d\n", lane, enable, rs_m, rs_n, rs_mode,
           rs_t);
  // rs_n is the only 32-bit field, at byte 8, after rs_m, rs_mode and rs_t in bytes 5-7.
  return etp::Request(kPrsfecSetup, lane)
      .u8_at(4, enable)
      .u8_at(5, rs_m)
      .u8_at(6, rs_mode)
      .u8_at(7, rs_t)
      .u32_at(8, rs_n)
      .run(handle);
}

u32 etp_quad_prsfec_read_counter(etp_module_handle* handle, u32 lane, u32 snapshot_en, u32 cnt_sel,
                                 u32* counter) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, snapshot_en %d, cnt_sel %d\n", lane, snapshot_en, cnt_sel);
  // Two reply words go to counter, which must hold two entries.
  return etp::Request(kPrsfecRead, lane)
      .u8_at(4, snapshot_en)
      .u8_at(5, cnt_sel)
      .run(handle, etp::store_words(counter, kCounterWords));
}

u32 etp_quad_prsfec_reset_counter(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kPrsfecReset, lane);
}

u32 etp_quad_read_fw_rx_sts(etp_module_handle* handle, u32 lane, u32 word, u32* value) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, FW RX status offset = %d\n", lane, word);
  const etp_quad_reg_group& g = etp_reg_group[kFwRxStsGroup];
  // Word w of lane l is read from 0xA000 + 0x50 x l + 4 x w, so lane 1, word 3 gives 0xA05C.
  return etp_quad_read_serdes_reg(handle, g.base + g.stride * lane + 4 * word, value);
}

}  // extern "C"
