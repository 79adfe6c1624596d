// Fixture of the programs that drive the stack SerDes of a VN ASIC through
// libserdes_VN loaded the way a VN host loads it, over the VN driver on the
// register simulator, on the virtual clock: a model of the SerDes channels
// behind the SIF channel-register window, and the driver's SIF accessors.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "loaded_ports.h"
#include "platformapi.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"
#include "ztime_test.h"

using Regs = std::map<u32, u32>;
using Selector = std::pair<u32, u32>;  // {data-slice select, channel encoding}

// The SerDes channels behind the window: the channel selection picks which
// channel's registers the 128 channel-register words reach. The clock
// slice's PLL reports lock once its last set-up word (register 1 = 0x046F)
// is written; a KR-DFE channel reports phase 1 complete (register 8, bit 4)
// at the third read after its adaptation start (register 0 = 0x9920).
class SifChannels {
 public:
  using address_of = std::function<u32(u16 reg, u32 entry)>;
  using select_of = std::function<Selector(u32 word)>;
  SifChannels(const address_of& at, select_of decode) : decode_(std::move(decode)) {
    zemsim_test::on_write(at(reg::SifSerdesChannelSelect, 0),
                          [this](u32, u32 v, u32) { return select_ = v; });
    const u32 base = at(reg::SifSerdesChannelRegisters, 0);
    for (u32 n = 0; n < 128; ++n) {
      zemsim_test::on_write(base + 4 * n, [this, n](u32, u32 v, u32) { return write(n, v); });
      zemsim_test::on_read(base + 4 * n, [this, n](u32, u32) { return read(n); });
    }
  }
  std::map<Selector, Regs> channels;  // the registers written, by channel
  unsigned phase1_reads = 0;

 private:
  static constexpr u32 kPllUnlocked = 0xE0, kPhase1 = 0x10;
  u32 write(u32 n, u32 v) {
    channels[decode_(select_)][n] = v;
    if (n == 0) waiting_[decode_(select_)] = v == 0x9920 ? 3 : 0;
    return v;
  }
  u32 read(u32 n) {
    const Selector s = decode_(select_);
    const u32 v = written(s, n);
    if (n == 6 && written(s, 1) != 0x046F) return v | kPllUnlocked;
    if (n == 8 && waiting_[s]) {
      ++phase1_reads;
      if (--waiting_[s] == 0) return v | kPhase1;
    }
    return v;
  }
  // What was written to register n of a channel (0 when nothing was).
  u32 written(const Selector& s, u32 n) const {
    const auto c = channels.find(s);
    if (c == channels.end()) return 0;
    const auto r = c->second.find(n);
    return r == c->second.end() ? 0 : r->second;
  }
  select_of decode_;
  u32 select_ = 0;
  std::map<Selector, unsigned> waiting_;
};

class VnStackOnSim : public LoadedPorts {
 protected:
  static void SetUpTestSuite() {
    if (!serdes) load_vn();
  }
  void SetUp() override {
    ASSERT_NE(serdes, nullptr);
    zemsim_test::reset();
    vtlog_clear();
  }
  static u32 address(u16 reg, u32 entry) {
    u32 a = 0;
    EXPECT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(0, 0, 0, 0, entry, reg, &a),
              ERR_ASIC_SW_OK);
    return a;
  }
  using setter = tev_status (*)(u32, u32, u32, u32*, u32);
  static u32 get(const char* name, u32 channel = 0) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(fn<setter>(name)(0, 0, channel, &v, 0), ERR_ASIC_SW_OK) << name;
    return v;
  }
  static void set(const char* name, u32 channel, u32 v) {
    EXPECT_EQ(fn<setter>(name)(0, 0, channel, &v, 1), ERR_ASIC_SW_OK) << name;
  }
  // The selection word of every {data-slice select, encoding}, written by
  // the driver's own accessors, decoded back.
  static std::map<u32, Selector> selections() {
    std::map<u32, Selector> out;
    const u32 at = address(reg::SifSerdesChannelSelect, 0);
    for (u32 ds : {0u, 1u}) {
      for (u32 enc = 0; enc < 32; ++enc) {
        zemsim_test::poke(at, 0);
        set("tev_sif_serdes_channel_select_DS", 0, ds);
        set("tev_sif_serdes_channel_select_encode", 0, enc);
        out[zemsim_test::peek(at)] = {ds, enc};
      }
    }
    zemsim_test::poke(at, 0);
    return out;
  }
  // The channel model, decoding the selection words as the driver's accessors write them.
  static std::unique_ptr<SifChannels> channel_model() {
    const std::map<u32, Selector> decode = selections();
    return std::make_unique<SifChannels>([](u16 reg, u32 entry) { return address(reg, entry); },
                                         [decode](u32 word) {
                                           auto it = decode.find(word);
                                           return it == decode.end() ? Selector{99, word} : it->second;
                                         });
  }
  VirtualClock clock;
  u32 handle = PLATFORM_ASIC_HANDLE_BASE;
};
