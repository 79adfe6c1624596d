// Crypto module FIPS tunnel and random-number generator: where each caller
// word lands in the engine's registers and back, what a write of a read-only
// output leaves, the order of the invalid / load / valid steps, and failures.
#include <array>
#include <cstring>
#include <functional>

#include "ports/ports_fixture.h"

namespace {

using Words = std::array<u32, 16>;

// Helpers that act only on entry 0 of a register, word by word up to words(reg_id), the one entry
// every tunnel and generator register here is addressed through.
class SecCrypto : public Ports {
 protected:
  // Every word of the single entry of the register holds the value.
  static void fill(u16 reg_id, u32 value) {
    for (u32 w = 0; w < words(reg_id); ++w) poke(reg_id, 0, w, value);
  }
  // Snapshots entry 0 as a vector, so a whole register image can be compared with one EXPECT_EQ
  // against a vector sized by words(reg_id).
  static std::vector<u32> entry(u16 reg_id) {
    std::vector<u32> out;
    for (u32 w = 0; w < words(reg_id); ++w) out.push_back(word(reg_id, 0, w));
    return out;
  }
  // Sixteen consecutive words from `from`, e.g. counting(0x100) is 0x100..0x10F; sixteen covers
  // the widest accessor (wide data in, count 16), so no accessor runs past the buffer.
  static Words counting(u32 from) {
    Words b{};
    for (u32 i = 0; i < b.size(); ++i) b[i] = from + i;
    return b;
  }
};

// A word accessor of the tunnel with its register: buffer word i is register
// word first + i for i below count.
struct Tunnel {
  const char* name;
  // Runs the accessor with the arguments its lambda binds; write 1 loads the register from the
  // buffer, write 0 fills the buffer from the register.
  std::function<tev_status(u32*, u32 write)> op;
  u16 reg;
  u32 first;
  u32 count;
  // Set for the two output registers, whose write is refused with ERR_ASIC_SW_ACCESS_FLAG while
  // the register still ends up all zero.
  bool read_only;
};

// Six accessors: both auth rows map buffer words 0..4 onto register words 3..7, the others start
// at register word 0, and data in takes a 4-word or 16-word form chosen by the 0 or 1 its lambda
// passes.
std::vector<Tunnel> tunnels() {
  return {
      {"key in", [](u32* b, u32 w) { return tev_cm_asic_sec_tunnel_key_in(0, 3, b, w); }, reg::SecFipsKeyIn,
       0, 4, false},
      {"data in, narrow", [](u32* b, u32 w) { return tev_cm_asic_sec_tunnel_data_in(0, 3, b, 0, w); },
       reg::SecFipsDataIn, 0, 4, false},
      {"data in, wide", [](u32* b, u32 w) { return tev_cm_asic_sec_tunnel_data_in(0, 3, b, 1, w); },
       reg::SecFipsDataIn, 0, 16, false},
      {"auth in remainder",
       [](u32* b, u32 w) { return tev_cm_asic_sec_tunnel_auth_in_remainder(0, 3, b, w); },
       reg::SecFipsAuthInRemainder, 3, 5, false},
      {"data out", [](u32* b, u32 w) { return tev_cm_asic_sec_tunnel_data_out(0, 3, b, w); },
       reg::SecFipsDataOut, 0, 4, true},
      {"auth out", [](u32* b, u32 w) { return tev_cm_asic_sec_tunnel_auth_out(0, 3, b, w); },
       reg::SecFipsAuthOut, 3, 5, true},
  };
}

// A write builds a fresh image instead of editing the old one: after a 0xA5A5A5A5 fill, every word
// outside first..first+count-1 must read 0, e.g. auth in remainder leaves words 0..2 zero and sets
// words 3..7 to 0x100..0x104.
TEST_F(SecCrypto, TunnelWritesBuildTheRegisterFromZero) {
  for (const Tunnel& t : tunnels()) {
    SCOPED_TRACE(t.name);
    fill(t.reg, 0xA5A5A5A5);
    Words buf = counting(0x100);
    const tev_status st = t.op(buf.data(), 1);
    // The expected image spans the whole register and starts all zero; only writable rows then set
    // their in-range words.
    std::vector<u32> want(words(t.reg), 0);
    if (t.read_only) {
      // Every set of an output word is refused; the zero image is written all the same.
      EXPECT_EQ(st, ERR_ASIC_SW_ACCESS_FLAG);
    } else {
      EXPECT_EQ(st, ERR_ASIC_SW_OK);
      for (u32 i = 0; i < t.count; ++i) want[t.first + i] = 0x100 + i;
    }
    EXPECT_EQ(entry(t.reg), want);
    // The write path must take the caller's words as input only and leave the buffer as it was.
    EXPECT_EQ(buf, counting(0x100)) << "the caller's words stay";
  }
}

TEST_F(SecCrypto, TunnelReadsFillOnlyTheirWords) {
  for (const Tunnel& t : tunnels()) {
    SCOPED_TRACE(t.name);
    // Register word w holds 0x500 + w, so each buffer word shows which register word it came from,
    // e.g. auth out gives buf[0] = 0x503 through buf[4] = 0x507.
    for (u32 w = 0; w < words(t.reg); ++w) poke(t.reg, 0, w, 0x500 + w);
    Words buf;
    buf.fill(0xEEEEEEEE);
    EXPECT_EQ(t.op(buf.data(), 0), ERR_ASIC_SW_OK);
    // Words at or past count keep the 0xEEEEEEEE fill, proving a read stores exactly count words.
    for (u32 i = 0; i < buf.size(); ++i)
      EXPECT_EQ(buf[i], i < t.count ? 0x500 + t.first + i : 0xEEEEEEEE) << i;
  }
}

TEST_F(SecCrypto, TunnelFailuresAndNullBuffers) {
  for (const Tunnel& t : tunnels()) {
    SCOPED_TRACE(t.name);
    // A failed read still fills the buffer, from an image that holds nothing.
    fill(t.reg, 0x77);
    // Arms a REG_INVALID failure on the first register read of this row's register.
    kelfault::fail_nth("asic_reg_read", t.reg, 1, ERR_ASIC_SW_REG_INVALID);
    Words buf;
    buf.fill(0xEEEEEEEE);
    EXPECT_EQ(t.op(buf.data(), 0), ERR_ASIC_SW_REG_INVALID);
    // Only the last in-range word is checked, and it must be 0, neither the 0x77 in the register
    // nor the 0xEE fill.
    EXPECT_EQ(buf[t.count - 1], 0u);
    // A failed write is returned.
    kelfault::fail_nth("asic_reg_write", t.reg, 1, ERR_ASIC_SW_REG_INVALID);
    // Checked with a bitwise AND, so the status only has to carry the REG_INVALID bits; other bits
    // may be set with them.
    EXPECT_TRUE(t.op(buf.data(), 1) & ERR_ASIC_SW_REG_INVALID);
    watch();
    // A null buffer is refused in both directions before any register access, which
    // accesses_logged confirms after watch() starts the log.
    for (u32 write : {0u, 1u}) EXPECT_EQ(t.op(nullptr, write), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
    // Clears the armed faults so the next row starts with none pending.
    kelfault::reset();
  }
}

TEST_F(SecCrypto, TunnelControl) {
  // Bit values in the control word as these rows use them; the engine number is shifted to bit 4,
  // and the third row's refusal of 8 shows its field holds 0..7.
  constexpr u32 kGo = 1, kDirection = 2, kAuthValid = 4, kAes256 = 8;
  const struct {
    const char* name;
    u32 before;
    sec_tunnel_control ctl;
    bool slot;  // else the FIPS mode
    tev_status status;
    u32 after;
  } rows[] = {
      {"slot: engine and auth change, go, direction and key size stay",
       kGo | kDirection | kAes256 | kAuthValid,
       {.engine_id = 5, .aes_mode_256 = 0, .auth_valid = 0},
       true,
       ERR_ASIC_SW_OK,
       kGo | kDirection | kAes256 | 5u << 4},
      {"slot: auth valid set",
       7u << 4,
       {.engine_id = 1, .aes_mode_256 = 1, .auth_valid = 1},
       true,
       ERR_ASIC_SW_OK,
       kAuthValid | 1u << 4},
      {"slot: an engine past 3 bits is refused, the rest written",
       kGo,
       {.engine_id = 8, .aes_mode_256 = 0, .auth_valid = 1},
       true,
       ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
       kGo | kAuthValid},
      {"mode: only the key size",
       kGo | kDirection | kAuthValid | 6u << 4,
       {.engine_id = 0, .aes_mode_256 = 1, .auth_valid = 0},
       false,
       ERR_ASIC_SW_OK,
       kGo | kDirection | kAuthValid | kAes256 | 6u << 4},
      {"mode: cleared",
       0x7F,
       {.engine_id = 0, .aes_mode_256 = 0, .auth_valid = 0},
       false,
       ERR_ASIC_SW_OK,
       0x7F & ~kAes256},
  };
  // Each row sets the control word, runs the slot or mode writer and compares status and whole
  // word, e.g. row one: before 0xF, engine 5, auth 0 gives 1|2|8|0x50 = 0x5B, the record's key
  // size 0 being ignored by the slot write.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    poke(reg::SecFipsControl, 0, 0, r.before);
    EXPECT_EQ(r.slot ? tev_write_sec_tunnel_control_slot_number(0, 0, &r.ctl)
                     : tev_write_sec_tunnel_control_fips_mode(0, 0, &r.ctl),
              r.status);
    EXPECT_EQ(word(reg::SecFipsControl), r.after);
  }

  // 8 | 0x30 | 1 decodes to engine 3, key size 1 and auth valid 0; presetting every member to 9
  // proves each one is written.
  poke(reg::SecFipsControl, 0, 0, kAes256 | 3u << 4 | kGo);
  sec_tunnel_control got{9, 9, 9};
  EXPECT_EQ(tev_cm_read_asic_sec_tunnel_control(0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.engine_id, 3);
  EXPECT_EQ(got.aes_mode_256, 1);
  EXPECT_EQ(got.auth_valid, 0);

  // The slot write stops at a failed read; nothing is written.
  const sec_tunnel_control ctl{2, 0, 1};
  // The slot write reads the control word before writing it back, so a failed read returns its
  // error with no write logged.
  watch();
  kelfault::fail_nth("asic_reg_read", reg::SecFipsControl, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_write_sec_tunnel_control_slot_number(0, 0, &ctl), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(writes_logged(), 0u);

  watch();
  // Each null record is refused before any register is touched.
  EXPECT_EQ(tev_write_sec_tunnel_control_slot_number(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_write_sec_tunnel_control_fips_mode(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_cm_read_asic_sec_tunnel_control(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_cm_asic_get_sec_tunnel_status(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(SecCrypto, TunnelStatusAndStubs) {
  for (u32 done : {0u, 1u}) {
    // The done field's value is copied into the u8, which starts at 0xEE so a missed store shows.
    plant(fld::SecFipsStatus_done, done);
    u8 got = 0xEE;
    EXPECT_EQ(tev_cm_asic_get_sec_tunnel_status(0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got, done);
  }
  // These five calls return OK and touch no register.
  watch();
  EXPECT_EQ(tev_cm_asic_sec_tunnel_enc_opcode(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_cm_get_sec_stats_bob_addr(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_cm_asic_get_secframes_count_inbound(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_cm_asic_get_secframes_count_outbound(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_get_fifo(), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

// Record word -> field of the generator's registers, both directions.
TEST_F(SecCrypto, RngRecordWordOrder) {
  // Record word index paired with the register field it maps to.
  struct Slot {
    u32 word;
    kel_field_ref field;
  };
  const struct {
    const char* name;
    std::function<tev_status(u32*, u32 write)> op;
    std::vector<Slot> slots;
  } rows[] = {
      {"entropy",
       [](u32* w, u32 write) {
         // The 16-word buffer is viewed as the record, so record word i is buffer word i; here the
         // two counter words come first, high one at word 0, then entropy word7 down to word0.
         return tev_cm_asic_rng_entropy_config(0, 0, 9, reinterpret_cast<cm_rng_entropy_config*>(w), write);
       },
       {{0, fld::SecRngReseedRcount_val1},
        {1, fld::SecRngReseedRcount_val0},
        {2, fld::SecRngEntropy_word7},
        {3, fld::SecRngEntropy_word6},
        {4, fld::SecRngEntropy_word5},
        {5, fld::SecRngEntropy_word4},
        {6, fld::SecRngEntropy_word3},
        {7, fld::SecRngEntropy_word2},
        {8, fld::SecRngEntropy_word1},
        {9, fld::SecRngEntropy_word0}}},
      {"DRBG state",
       [](u32* w, u32 write) {
         return tev_zmra_drbg_init_k_and_v_config(0, 0, 9, reinterpret_cast<cm_drbg_state*>(w), write);
       },
       {{0, fld::SecRngWorkingState_rcount1},
        {1, fld::SecRngWorkingState_rcount0},
        {2, fld::SecRngWorkingState_k3},
        {3, fld::SecRngWorkingState_k2},
        {4, fld::SecRngWorkingState_k1},
        {5, fld::SecRngWorkingState_k0},
        {6, fld::SecRngWorkingState_v3},
        {7, fld::SecRngWorkingState_v2},
        {8, fld::SecRngWorkingState_v1},
        {9, fld::SecRngWorkingState_v0}}},
      {"reseed threshold, low word first",
       [](u32* w, u32 write) {
         // Unlike the two rows above, the threshold record puts its low word first.
         return tev_cm_asic_rng_reseed_threshold(0, 0, reinterpret_cast<cm_rng_reseed_threshold*>(w), write);
       },
       {{0, fld::SecRngReseedThresh_val0}, {1, fld::SecRngReseedThresh_val1}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Loading: record word i (a 16-bit value for the high counter words) in its field.
    Words rec{};
    // 0x1000 + i is below 0x10000, so even the counter high words fit their fields.
    for (const Slot& s : r.slots) rec[s.word] = 0x1000 + s.word;
    EXPECT_EQ(r.op(rec.data(), 1), ERR_ASIC_SW_OK);
    // Each field must hold its record word's value, e.g. entropy record word 9 (0x1009) in
    // SecRngEntropy_word0.
    for (const Slot& s : r.slots) EXPECT_EQ(get(s.field), 0x1000u + s.word) << s.word;
    // Reading: each field into its record word.
    for (const Slot& s : r.slots) put(s.field, 0x2000 + s.word);
    Words back{};
    EXPECT_EQ(r.op(back.data(), 0), ERR_ASIC_SW_OK);
    for (const Slot& s : r.slots) EXPECT_EQ(back[s.word], 0x2000u + s.word) << s.word;
  }
}

TEST_F(SecCrypto, EntropyLoadMarksInvalidLoadsThenValid) {
  // Clearing the register makes the valid field start at 0, so the first hooked write shows.
  fill(reg::SecRngEntropy, 0);
  // Counter words 0x1234 (high, within 16 bits) and 0x89ABCDEF, then entropy word7 down to word0
  // as 0x17 down to 0x10.
  cm_rng_entropy_config rec{{0x1234, 0x89ABCDEF, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11, 0x10}};
  const cm_rng_entropy_config given = rec;
  // Register word 7 of SecRngEntropy, four bytes per word past its base, carries the valid field.
  const u32 valid = addr(reg::SecRngEntropy) + 4 * 7;
  std::vector<u32> valid_writes;
  // Logs each value written to that word and passes it on unchanged, so the register still ends as
  // written.
  zemsim_test::on_write(valid, [&](u32, u32 v, u32) {
    valid_writes.push_back(v);
    return v;
  });
  watch();
  EXPECT_EQ(tev_cm_asic_rng_entropy_config(0, 0, 0, &rec, 1), ERR_ASIC_SW_OK);
  // Invalid, the whole register (valid still 0), then valid.
  EXPECT_EQ(valid_writes, (std::vector<u32>{0, 0, 1}));
  // Record word 9 (0x10) reaches word0 and record word 2 (0x17) reaches word7; the counter words
  // go to SecRngReseedRcount words 0 and 1.
  EXPECT_EQ(get(fld::SecRngEntropy_word0), 0x10u);
  EXPECT_EQ(get(fld::SecRngEntropy_word7), 0x17u);
  EXPECT_EQ(word(reg::SecRngReseedRcount, 0, 0), 0x1234u);
  EXPECT_EQ(word(reg::SecRngReseedRcount, 0, 1), 0x89ABCDEFu);
  EXPECT_EQ(0, std::memcmp(&rec, &given, sizeof rec)) << "the caller's record is left alone";

  // Reading leaves the entropy marked invalid.
  cm_rng_entropy_config back{};
  EXPECT_EQ(tev_cm_asic_rng_entropy_config(0, 0, 0, &back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(0, std::memcmp(&back, &given, sizeof back));
  EXPECT_EQ(get(fld::SecRngEntropy_valid), 0u);

  // A counter high word past 16 bits ends the load before the entropy is touched.
  put(fld::SecRngEntropy_valid, 1);
  // 0x10000 needs 17 bits, one more than the high counter field takes.
  rec.word[0] = 0x10000;
  EXPECT_EQ(tev_cm_asic_rng_entropy_config(0, 0, 0, &rec, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Valid stays 1, so the invalid mark was never written.
  EXPECT_EQ(get(fld::SecRngEntropy_valid), 1u);
  EXPECT_EQ(word(reg::SecRngReseedRcount, 0, 0), 0u) << "the refused field written 0";
  EXPECT_EQ(tev_cm_asic_rng_entropy_config(0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(SecCrypto, DrbgLoadOrderAndFailures) {
  const u32 base = addr(reg::SecRngWorkingState);
  // Each write of the valid word (5), of k3 (word 8) and of the counter (word 7), in order.
  std::vector<std::pair<u32, u32>> seen;
  // Hooks log each write to words 5, 7 and 8 as (word, value) pairs, in the order they happen.
  for (u32 w : {5u, 7u, 8u})
    zemsim_test::on_write(base + 4 * w, [&seen, w](u32, u32 v, u32) {
      seen.push_back({w, v});
      return v;
    });
  // Counter 1 (high) and 2 (low), K as 0xA3..0xA0, V as 0xB3..0xB0.
  cm_drbg_state rec{{0x1, 0x2, 0xA3, 0xA2, 0xA1, 0xA0, 0xB3, 0xB2, 0xB1, 0xB0}};
  EXPECT_EQ(tev_zmra_drbg_init_k_and_v_config(0, 0, 0, &rec, 1), ERR_ASIC_SW_OK);
  const std::vector<std::pair<u32, u32>> order = {
      {5, 0},                     // marked invalid
      {5, 0}, {7, 0}, {8, 0xA3},  // K and V, counter not yet
      {5, 0}, {7, 2}, {8, 0xA3},  // the same image with the counter
      {5, 1},                     // marked valid
  };
  // Word 7 takes 0 and then 2, so it carries the low counter word, and K and V reach the register
  // before the counter does.
  EXPECT_EQ(seen, order);
  EXPECT_EQ(get(fld::SecRngWorkingState_rcount1), 1u);
  EXPECT_EQ(get(fld::SecRngWorkingState_rcount0), 2u);

  // A failing invalid mark still lets K and V be written; the load ends there.
  fill(reg::SecRngWorkingState, 0);
  // The first field write to the working state, the invalid mark, fails.
  kelfault::fail_nth("asic_reg_field_write", reg::SecRngWorkingState, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_zmra_drbg_init_k_and_v_config(0, 0, 0, &rec, 1), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(get(fld::SecRngWorkingState_k0), 0xA0u);
  EXPECT_EQ(get(fld::SecRngWorkingState_v0), 0xB0u);
  // Counter and valid stay 0, showing the load ended after the K and V image.
  EXPECT_EQ(get(fld::SecRngWorkingState_rcount0), 0u);
  EXPECT_EQ(get(fld::SecRngWorkingState_valid), 0u);

  // Reading: a failed first read ends it before the counter is read.
  kelfault::reset();
  kelfault::fail_nth("asic_reg_read", reg::SecRngWorkingState, 1, ERR_ASIC_SW_REG_INVALID);
  cm_drbg_state back{};
  // A preset word shows whether the failed read stored anything into the record.
  back.word[0] = 0xEE;
  EXPECT_EQ(tev_zmra_drbg_init_k_and_v_config(0, 0, 0, &back, 0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(back.word[0], 0xEEu);
  // Exactly one read was attempted, so the counter was never read.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::SecRngWorkingState), 1u);
  EXPECT_EQ(tev_zmra_drbg_init_k_and_v_config(0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(SecCrypto, RngFifo) {
  u32 v = 1;
  // Write 1 stores v into the fifo get field; write 0 below reads that field back into v,
  // replacing the 7.
  EXPECT_EQ(tev_cm_asic_rng_fifo_get(0, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SecRngFifoGet_v), 1u);
  v = 7;
  EXPECT_EQ(tev_cm_asic_rng_fifo_get(0, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(tev_cm_asic_rng_fifo_get(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);

  plant(fld::SecRngFifoRdData_valid, 1);
  // The read data sits in register words 4..7, which become r0..r3 in order, with the valid field
  // alongside.
  for (u32 i = 0; i < 4; ++i) poke(reg::SecRngFifoRdData, 0, 4 + i, 0xC0 + i);
  cm_rng_fifo_data rec{};
  EXPECT_EQ(tev_cm_asic_rng_fifo_read(0, 0, &rec), ERR_ASIC_SW_OK);
  EXPECT_EQ(rec.valid, 1);
  EXPECT_EQ(rec.r0, 0xC0u);
  EXPECT_EQ(rec.r1, 0xC1u);
  EXPECT_EQ(rec.r2, 0xC2u);
  EXPECT_EQ(rec.r3, 0xC3u);
  EXPECT_EQ(tev_cm_asic_rng_fifo_read(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
