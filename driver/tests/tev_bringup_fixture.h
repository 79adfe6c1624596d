// Fixture of the driver's tests: a fresh driver with one simulated device of
// the variant the test links (ASIC 0) over an empty simulator, the virtual
// clock and an empty trace store. Geometry comes from the linked variant's
// database, so one test source serves every variant.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kel_internal.h"
#include "tev_api.h"
#include "tev_testing.h"
#include "tev_variant.h"
#include "vtlog_capture.h"
#include "zemsim.h"
#include "zemsim_test.h"
#include "ztime_test.h"

extern "C" int VT_APPID;

class BringUp : public ::testing::Test {
 protected:
  // Polls sleep on virtual time.
  VirtualClock clock;

  void SetUp() override { start(ASIC_ACCESS_SIM); }
  void TearDown() override {
    kel::reset_for_tests();
    tev::reset_for_tests();
    zemsim_test::reset();
    vtlog_clear();
  }
  // A fresh driver whose ASIC 0 is reached in the given access mode.
  void start(u32 access_mode) {
    kel::reset_for_tests();
    tev::reset_for_tests();
    zemsim_test::reset();
    vtlog_clear();
    ASSERT_EQ(tev_asic_driver_create(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, tev_variant_device_id, access_mode), ERR_ASIC_SW_OK);
  }

  // ASIC address of an entry (the simulator address too: the window is at 0).
  static u32 addr(u16 reg_id, u8 tla = 0, u16 inst = 0, u32 entry = 0) {
    u32 a = 0;
    EXPECT_EQ(asic_reg_get_addr(0, 0, tla, inst, entry, reg_id, &a), ERR_ASIC_SW_OK) << reg_id;
    return a;
  }
  static const reg_desc& geometry(u16 reg_id) { return *reg_list[reg_id]; }
  static u32 words(u16 reg_id) { return asic_reg_get_size(0, reg_id) / 4; }
  static u32 word(u16 reg_id, u32 entry = 0, u32 w = 0, u8 tla = 0, u16 inst = 0) {
    return zemsim_test::peek(addr(reg_id, tla, inst, entry) + 4 * w);
  }
  static void poke(u16 reg_id, u32 entry, u32 w, u32 value, u8 tla = 0, u16 inst = 0) {
    zemsim_test::poke(addr(reg_id, tla, inst, entry) + 4 * w, value);
  }
  static u32 field(const kel_field_ref& f, u32 entry = 0, u8 tla = 0) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(asic_reg_field_read(0, 0, tla, 0, entry, f.reg, f.index, f.id, 4, &v), ERR_ASIC_SW_OK);
    return v;
  }
  // Puts v at the field's bits of an entry image, read-only fields too: what
  // the hardware shows the driver. A wide field runs on into the word below.
  static void place(const kel_field_ref& f, u64 v, u32* img) {
    const field_desc& d = geometry(f.reg).fields[f.index];
    u32 w = d.word_offset, bit = d.sbp, left = d.width;
    while (left) {
      const u32 n = std::min(left, 32 - bit);
      const u32 mask = (n == 32 ? ~0u : (1u << n) - 1) << bit;
      img[w] = (img[w] & ~mask) | (static_cast<u32>(v << bit) & mask);
      v >>= n;
      left -= n;
      bit = 0;
      --w;
    }
  }
  // Calls fn(tla, inst, entry) for the first and the last entry of every TLA
  // instance and instance of the register.
  template <typename Fn>
  static void corners(u16 reg_id, Fn&& fn) {
    const reg_desc& g = geometry(reg_id);
    for (u32 t = 0; t < g.numTlas; ++t)
      for (u32 i = 0; i < g.numInst; ++i)
        for (u32 e : {0u, g.numEntries - 1}) fn(static_cast<u8>(t), static_cast<u16>(i), e);
  }
  // Stale contents in the first and last word of every corner entry.
  static void poison(u16 reg_id, u32 value = 0xA5A5A5A5) {
    corners(reg_id, [&](u8 t, u16 i, u32 e) {
      poke(reg_id, e, 0, value, t, i);
      poke(reg_id, e, words(reg_id) - 1, value, t, i);
    });
  }
  // Whether the poison is still where poison() put it.
  static ::testing::AssertionResult still_poisoned(u16 reg_id, u32 value = 0xA5A5A5A5) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    corners(reg_id, [&](u8 t, u16 i, u32 e) {
      for (u32 w : {0u, words(reg_id) - 1}) {
        const u32 got = word(reg_id, e, w, t, i);
        if (got != value && result)
          result = ::testing::AssertionFailure()
                   << geometry(reg_id).name << " tla " << unsigned{t} << " inst " << i << " entry " << e
                   << " word " << w << " = 0x" << std::hex << got;
      }
    });
    return result;
  }
  // Whether every corner entry of the register holds only the given word.
  static ::testing::AssertionResult corners_hold(u16 reg_id, u32 value) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    corners(reg_id, [&](u8 t, u16 i, u32 e) {
      for (u32 w = 0; w < words(reg_id); ++w) {
        const u32 got = word(reg_id, e, w, t, i);
        if (got != value && result)
          result = ::testing::AssertionFailure()
                   << geometry(reg_id).name << " tla " << unsigned{t} << " inst " << i << " entry " << e
                   << " word " << w << " = 0x" << std::hex << got;
      }
    });
    return result;
  }
};
