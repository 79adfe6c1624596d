#include "pellan_model.h"

#include <dlfcn.h>

#include "kel_api.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "sim_answers.h"
#include "zemsim_test.h"

namespace host {
namespace {

constexpr u32 kNifLanesInUse = 10;  // of twelve lane positions
constexpr u32 kNifQuads = 3, kSifQuads = pellan_quads::kSifLanes / 4;

// The registers of one side: the window, the program-load port and the
// status words.
struct side_regs {
  u16 window_address, window_data, pmld, status;
};
constexpr side_regs kNifRegs{reg::NifSerdesAccAddrReg, reg::NifSerdesAccCtlReg, reg::NifOrvenPmldData,
                             reg::NifOrvenSerdesStatus1};
constexpr side_regs kSifRegs{reg::SifSerdesAccAddrReg, reg::SifSerdesAccCtlReg, reg::SifPmldData,
                             reg::SifOrvenSerdesStatus1};

template <typename Pred>
u32 bits(u32 count, Pred p) {
  u32 v = 0;
  for (u32 i = 0; i < count; ++i)
    if (p(i)) v |= 1u << i;
  return v;
}

}  // namespace

u32 pellan_quads::address(u16 reg_id) const {
  static const auto get_addr =
      reinterpret_cast<decltype(&asic_reg_get_addr)>(dlsym(RTLD_DEFAULT, "asic_reg_get_addr"));
  u32 a = 0;
  get_addr(asic_, 0, 0, 0, 0, reg_id, &a);
  return sim_address(asic_, a);
}
u32 pellan_quads::word(u16 reg_id, u32 entry_word) const {
  return zemsim_test::peek(address(reg_id) + 4 * entry_word);
}

pellan_quads::pellan_quads(unsigned asic, side which) : asic_(asic), side_(which) {
  const side_regs& r = which == side::nif ? kNifRegs : kSifRegs;
  zemsim_test::on_write(address(r.window_address), [this](u32, u32 v, u32) { return latched_ = v; });
  zemsim_test::on_write(address(r.window_data), [this](u32, u32 v, u32) { return space[slot()] = v; });
  zemsim_test::on_read(address(r.window_data), [this](u32, u32) { return space[slot()]; });
  zemsim_test::on_write(address(r.pmld), [this](u32, u32 v, u32) {
    pmld.push_back(v);
    return v;
  });
  if (which == side::nif) {
    zemsim_test::on_read(address(reg::NifOrvenSerdesStatus0), [this](u32, u32) { return nif_status0(); });
    zemsim_test::on_read(address(r.status), [this](u32, u32) { return nif_status1(0); });
    zemsim_test::on_read(address(r.status) + 4, [this](u32, u32) { return nif_status1(1); });
  } else {
    zemsim_test::on_read(address(r.status), [this](u32, u32) { return sif_status(0); });
    zemsim_test::on_read(address(r.status) + 4, [this](u32, u32) { return sif_status(1); });
  }
}

// NIF: a quad's CPU reset at bit 0 of its quad configuration, the common
// block out of reset at bit 13, the CPU let run at bit 17; a lane out of
// reset at bit 0 of its lane configuration. SIF: the CPU resets at bits 3-4,
// the common blocks out of reset at bits 17-18 and the CPUs let run at bits
// 25-26 of the core configuration; the lanes out of reset in the low byte of
// the lane configuration.
bool pellan_quads::cpu_held(u32 quad) const {
  if (side_ == side::nif) return word(reg::NifOrvenSerdesPerQuadCfgN[quad]) & 1;
  return word(reg::SifOrvenSerdesCoreCfg1) >> (3 + quad) & 1;
}
bool pellan_quads::lane_released(u32 lane) const {
  if (side_ == side::nif) return word(reg::NifOrvenSerdesPerLaneCfgN[lane]) & 1;
  return word(reg::SifOrvenSerdesLaneCfg0) >> lane & 1;
}
bool pellan_quads::cpu_runs(u32 quad) const {
  if (side_ == side::nif) return !cpu_held(quad) && (word(reg::NifOrvenSerdesPerQuadCfgN[quad]) >> 17 & 1);
  return !cpu_held(quad) && (word(reg::SifOrvenSerdesCoreCfg1) >> (25 + quad) & 1);
}
bool pellan_quads::common_out_of_reset(u32 quad) const {
  if (side_ == side::nif) return word(reg::NifOrvenSerdesPerQuadCfgN[quad]) >> 13 & 1;
  return word(reg::SifOrvenSerdesCoreCfg1) >> (17 + quad) & 1;
}

// Quads ok at bits 18-20, CPUs running at 21-23.
u32 pellan_quads::nif_status0() const {
  u32 v = 0;
  for (u32 q = 0; q < kNifQuads; ++q)
    v |= u32{common_out_of_reset(q)} << (18 + q) | u32{cpu_runs(q)} << (21 + q);
  return v;
}
// ln_rx_rdy at word 0 bits 4-15, ln_stat_rxvalid at bits 16-27; ln_state_chng_rdy
// at word 1 bits 12-23; ln_tx_rdy at word 1 bits 24-31, then word 0 bits 0-3.
u32 pellan_quads::nif_status1(u32 w) const {
  const u32 ready = bits(kNifLanesInUse, [this](u32 g) { return lane_released(g); });
  if (w == 0) return ready << 4 | ready << 16 | ready >> 8;
  const u32 changing = bits(kNifLanesInUse, [this](u32 g) { return cpu_runs(g >> 2); });
  return changing << 12 | (ready & 0xFF) << 24;
}
// Word 0: ln_stat_rxvalid bits 0-7, cm0_ok bits 8-9, cm0_state_chng_rdy
// bits 10-11. Word 1: ln_state_chng_rdy bits 8-15, ln_tx_rdy 16-23, ln_rx_rdy 24-31.
u32 pellan_quads::sif_status(u32 w) const {
  const u32 ok = bits(kSifQuads, [this](u32 q) { return common_out_of_reset(q); });
  const u32 running = bits(kSifQuads, [this](u32 q) { return cpu_runs(q); });
  const u32 changing = bits(2 * 4, [this](u32 g) { return cpu_runs(g / 4); });
  const u32 lanes = word(reg::SifOrvenSerdesLaneCfg0) & 0xFF;
  if (w == 0) return lanes | ok << 8 | running << 10;
  return changing << 8 | lanes << 16 | lanes << 24;
}

std::string pellan_image_text(const unsigned char* bytes, size_t size) {
  constexpr size_t kPerLine = 16;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "@00000000\n";
  text.reserve(text.size() + 3 * size + size / kPerLine + 1);
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
    text += (i % kPerLine == kPerLine - 1 || i + 1 == size) ? '\n' : ' ';
  }
  return text;
}

}  // namespace host
