// Band-gap reference (BGR) and PLL blocks, programmed directly through their
// register callbacks: each has a small start-up sequencer that is loaded with a
// program, started by a command and watched through its done flag.
#include "etp_internal.h"

namespace {

// Sequencer and control registers of a BGR or PLL block.
constexpr u32 kSeqEnable = 0x4030;
// Sequence register: seq_start writes the sequence number here to launch it, and seq_stop writes 0
// here before clearing kSeqEnable.
constexpr u32 kSeqCmd = 0x6000;
// Done flag: seq_start clears it to 0 before each launch. Both seq_wait_done and the lock loop in
// etp_pll_power_up count a run as finished only when it reads exactly 1.
constexpr u32 kSeqDone = 0x6020;
// Per-channel control word as chan_ctrl computes it. etp_pll_power_down sets bits 0x3C.
// etp_pll_power_up sets them again and then clears some per side, and it also steps bits 0 and 1.
constexpr u32 kChanCtrl0 = 0x4400;  // + 8 x channel
// Only bit 0x40 is touched, by read-modify-write once a channel has locked.
constexpr u32 kLockFlags = 0x4404;
// Used only for DPP and RMT kinds: power-up clears bit 0x20 for the left side and bit 0x2 for the
// right.
constexpr u32 kOutputEnables = 0x4418;
// Holds one lock bit per channel, tested against 1 << channel.
constexpr u32 kLockStatus = 0x4438;
// Channel mask that the following sequencer runs and analog accesses apply to. It holds a single
// bit in power-up, power-down and per-channel group reads, and 0xFFFF in etp_pll_init_icp.
constexpr u32 kChanSelect = 0x7FC00;

// Analog registers.
constexpr u32 kBgrRefclkCtrl = 0x402C8;
// Read after BGR start-up. A non-zero value fails the start-up for NIF, DPP and RMT kinds and is
// only logged for the others.
constexpr u32 kBgrOverflow = 0x40028;
// Reported together with kBgrTimeout1 in the BGR status and error logs; neither value affects the
// result.
constexpr u32 kBgrTimeout0 = 0x400A4;
constexpr u32 kBgrTimeout1 = 0x400A0;
// Bias code, read after the BGR sequence completes and again by etp_bgr_read_bias_code.
// etp_pll_init_icp writes its own bias_code argument to kPllBiasCode.
constexpr u32 kBiasCode = 0x40070;
constexpr u32 kPllBiasCode = 0x400A4;
// The three divider registers take the refclk_divset, pll_divset and pll_div345set arguments of
// etp_pll_power_up. The first two are written before the sequence starts; the last is written only
// after lock.
constexpr u32 kPllRefclkDiv = 0x4000C;
constexpr u32 kPllDiv = 0x40020;
constexpr u32 kPllDiv345 = 0x40100;

// Written to kSeqCmd. The same value starts the BGR sequence or the PLL sequence, depending on the
// program loaded into the block.
constexpr u32 kSeqStartUp = 1;  // BGR start-up, PLL power-up
// Launched by etp_pll_power_down on the single selected channel.
constexpr u32 kSeqPowerDown = 4;

// Valid channels are 0, 1 and 2, so the channel masks are 1, 2 or 4.
constexpr u32 kPllChannels = 3;
// Split by etp_pll_init_icp: bits 8-11 give 5 for each of the six charge-pump registers, and the
// low byte gives 0x25 for kPllIcpSmall.
constexpr u32 kIcpDefault = 0x525;
// Compared with rate_khz in etp_pll_power_up, where channel 2 counts as low-rate whatever its
// rate. For example, 20625000 is below the limit and 21250000 is not.
constexpr u32 kLowRateLimitKhz = 21250000;  // below it the channel's low-rate power-downs clear too

// Check counts. Each check is paired with an etp_usleep(1) pause, through etp::poll in the BGR and
// power-down waits and directly in the power-up lock loop.
constexpr u32 kBgrDoneChecks = 2000;
constexpr u32 kPowerDownChecks = 1000;
constexpr u32 kLockChecks = 5000;
// Fixed pause after launching power-up, taken before the first lock check.
constexpr u32 kPowerUpSettleUs = 1200;

// One register write, an offset and a value, applied by write_all in table order.
struct RegValue {
  u32 off;
  u32 value;
};

// Writes every entry of a fixed-size table in array order. N comes from the array type, so the
// whole table is always written.
template <size_t N>
void write_all(etp_module_handle* h, const RegValue (&regs)[N]) {
  for (const RegValue& r : regs) etp_reg_write(h, r.off, r.value);
}

// BGR sequencer set-up, written before its program. kPllSeqSetup uses the same offsets with other
// values.
constexpr RegValue kBgrSeqSetup[] = {
    {0x4040, 0x0}, {0x4044, 0x3}, {0x4048, 0x30}, {0x404C, 0x33}, {0x6028, 0x3F},
};

// BGR sequencer program, loaded word by word. Every offset lies inside register group 0 (0x0 to
// 0x1FF), so etp_bgr_read_group_reg can read it back; offsets 0x080 to 0x0BC are not written.
constexpr RegValue kBgrSeqProgram[] = {
    {0x000, 0x2008}, {0x004, 0x20},   {0x008, 0x1},    {0x00c, 0x0},    {0x010, 0x0},    {0x014, 0x0},
    {0x018, 0x2008}, {0x01c, 0x3},    {0x020, 0x1},    {0x024, 0x3c00}, {0x028, 0x7a2},  {0x02c, 0x2008},
    {0x030, 0x2},    {0x034, 0x0},    {0x038, 0x3801}, {0x03c, 0x2208}, {0x040, 0x2},    {0x044, 0x2},
    {0x048, 0x1},    {0x04c, 0x5},    {0x050, 0x1},    {0x054, 0x38b0}, {0x058, 0x2008}, {0x05c, 0x5},
    {0x060, 0x0},    {0x064, 0x3801}, {0x068, 0x2008}, {0x06c, 0x1},    {0x070, 0x1},    {0x074, 0xa040},
    {0x078, 0x1},    {0x07c, 0x1000}, {0x0c0, 0xa030}, {0x0c4, 0x0},    {0x0c8, 0x9035}, {0x0cc, 0xa030},
    {0x0d0, 0x100},  {0x0d4, 0x2008}, {0x0d8, 0x1},    {0x0dc, 0x0},    {0x0e0, 0x2008}, {0x0e4, 0x3},
    {0x0e8, 0x0},    {0x0ec, 0x9403}, {0x0f0, 0x41},   {0x0f4, 0x100},  {0x0f8, 0x2008}, {0x0fc, 0x20},
    {0x100, 0x0},    {0x104, 0xa040}, {0x108, 0x1},    {0x10c, 0x1000},
};

// Analog set-up, written after the program and just before the sequencer is enabled and started.
constexpr RegValue kBgrAnalogSetup[] = {
    {0x40008, 1}, {0x40004, 1}, {0x40014, 1}, {0x4002C, 0x87}, {0x4001C, 3},
};

constexpr RegValue kPllSeqSetup[] = {
    {0x4040, 0x0}, {0x4044, 0x0}, {0x4048, 0x60}, {0x404C, 0x60}, {0x6028, 0x3F},
};

// PLL sequencer program, loaded only by etp_pll_init_icp; its offsets also stay inside group 0.
// etp_pll_power_up and etp_pll_power_down later launch commands 1 and 4 without reloading it.
constexpr RegValue kPllSeqProgram[] = {
    {0x000, 0x2218}, {0x004, 0x2},    {0x008, 0x28},   {0x00c, 0x1},    {0x010, 0x2},    {0x014, 0x1},
    {0x018, 0x3801}, {0x01c, 0x2218}, {0x020, 0x2},    {0x024, 0x1},    {0x028, 0x0},    {0x02c, 0x5},
    {0x030, 0x0},    {0x034, 0x3801}, {0x038, 0x2218}, {0x03c, 0x2},    {0x040, 0x1},    {0x044, 0x1},
    {0x048, 0x5},    {0x04c, 0x1},    {0x050, 0x3801}, {0x054, 0x2018}, {0x058, 0x18},   {0x05c, 0x1},
    {0x060, 0x3801}, {0x064, 0x2218}, {0x068, 0x1},    {0x06c, 0x16},   {0x070, 0x1},    {0x074, 0x3c00},
    {0x078, 0x928},  {0x07c, 0x2218}, {0x080, 0x2},    {0x084, 0x16},   {0x088, 0x0},    {0x08c, 0x11},
    {0x090, 0x1},    {0x094, 0x3801}, {0x098, 0x2218}, {0x09c, 0x1},    {0x0a0, 0x16},   {0x0a4, 0x1},
    {0x0a8, 0x3c00}, {0x0ac, 0x928},  {0x0b0, 0x2218}, {0x0b4, 0x2},    {0x0b8, 0x16},   {0x0bc, 0x0},
    {0x0c0, 0x11},   {0x0c4, 0x3},    {0x104, 0x3801}, {0x108, 0x2218}, {0x10c, 0x1},    {0x110, 0x16},
    {0x114, 0x1},    {0x118, 0x3801}, {0x11c, 0x2218}, {0x120, 0x2},    {0x124, 0x16},   {0x128, 0x0},
    {0x12c, 0x12},   {0x130, 0x1},    {0x134, 0x3801}, {0x138, 0xa040}, {0x13c, 0x1},    {0x140, 0x1000},
    {0x180, 0x2218}, {0x184, 0x5},    {0x188, 0x12},   {0x18c, 0x0},    {0x190, 0x11},   {0x194, 0x0},
    {0x198, 0x18},   {0x19c, 0x0},    {0x1a0, 0x2},    {0x1a4, 0x1},    {0x1a8, 0x28},   {0x1ac, 0x1},
    {0x1b0, 0x0},    {0x1b4, 0x0},    {0x1b8, 0xa040}, {0x1bc, 0x1},    {0x1c0, 0x1000},
};

// Charge-pump current registers, all loaded with the same ICP field.
constexpr u32 kPllIcpRegs[] = {0x40088, 0x4008C, 0x40090, 0x40094, 0x40098, 0x4009C};
// Takes the low byte of the ICP value, while the six registers above take bits 8-11.
constexpr u32 kPllIcpSmall = 0x4001C;

// Dereferences handle->callbacks, so every caller reaches it only after etp::handle_ok has passed.
u32 kind_of(const etp_module_handle* h) { return h->callbacks->interface_kind; }
bool is_dpp_or_rmt(u32 kind) { return kind == ETP_ID_DPP || kind == ETP_ID_RMT; }
// Eight bytes per channel: channel 0 gives 0x4400 and channel 2 gives 0x4410.
u32 chan_ctrl(u32 channel) { return kChanCtrl0 + 8 * channel; }

// Clears the command before disabling the sequencer. Group reads, bias-code reads and both PLL
// power paths call it first, and the PLL paths call it again once their run ends.
void seq_stop(etp_module_handle* h) {
  etp_reg_write(h, kSeqCmd, 0);
  etp_reg_write(h, kSeqEnable, 0);
}

// Starts sequence `cmd` (on the channels selected) with a cleared done flag.
void seq_start(etp_module_handle* h, u32 cmd) {
  // The done flag is cleared before enable and command, so a 1 left by an earlier run cannot
  // satisfy the next wait.
  etp_reg_write(h, kSeqDone, 0);
  etp_reg_write(h, kSeqEnable, 1);
  etp_reg_write(h, kSeqCmd, cmd);
}

// True once kSeqDone reads 1 within `checks` polls. On time-out it returns false and leaves the
// sequencer running.
bool seq_wait_done(etp_module_handle* h, u32 checks) {
  return etp::poll(
      checks, [&] { return etp_reg_read(h, kSeqDone) == 1; }, [] { etp_usleep(1); });
}

// Builds the reference-clock control word. With refclk_dir 1, the low 3 bits of refclk_drv go to
// bits 9-11 plus bit 0, so refclk_drv 1 gives 0x201. Any other refclk_dir gives 2 and ignores
// refclk_drv.
u32 bgr_refclk_word(u32 kind, u32 refclk_dir, u32 left_en, u32 right_en, u32 refclk_drv) {
  const u32 ctrl = refclk_dir == 1 ? ((refclk_drv & 7) << 9) | 1 : 2;
  // For DPP and later kinds, left_en and right_en act as flags: both set, with refclk_dir 1 and
  // refclk_drv 1, give 0x201 | 0x1C0 | 0x38 = 0x3F9.
  if (kind >= ETP_ID_DPP) return ctrl | (left_en ? 0x1C0 : 0) | (right_en ? 0x38 : 0);
  // Older kinds pack the fields bit by bit: refclk_dir 1, left_en 1, right_en 0 and refclk_drv 1
  // give 0x201 | 0x40 | 0x20 | 0x10 = 0x271.
  return ctrl | ((left_en & 7) << 6) | (((refclk_dir | right_en) & 1) << 5) |
         (((left_en | right_en) & 1) << 4) | ((right_en & 1) << 3);
}

// Only PLL channels 0 to 2 exist; another one is logged on behalf of `op` and
// refused.
bool pll_channel_ok(const char* op, u32 channel) {
  if (channel < kPllChannels) return true;
  // Callers turn this refusal into ETP_STS_PLL_SEQ_NOT_DONE.
  ETP_ERR_AS(op, "Invalid PLL channel selection\n");
  return false;
}

// Reads a block register group word by word, with the sequencer stopped and,
// when select_mask is non-zero, the PLL channels it names selected first.
u32 read_block_group(const char* op, etp_module_handle* h, const etp_blk_reg_group& g, u32 select_mask,
                     u32* buf, u32* count) {
  // Group sizes are in bytes: group 1 (0x500) gives 320 words and group 3 (0x800) gives 512.
  const u32 words = g.size / 4;
  ETP_REQUIRE_BUFFER_AS(op, buf, count, words);
  seq_stop(h);
  if (select_mask != 0) etp_reg_write(h, kChanSelect, select_mask);
  // Reads consecutive 32-bit registers from the group base, so group 1 covers 0x4000 to 0x44FC;
  // count then reports the words read.
  for (u32 i = 0; i < words; ++i) buf[i] = etp_reg_read(h, g.base + 4 * i);
  *count = words;
  return ETP_STS_OK;
}

// The diagnostic register access of both block kinds: one register through the
// callbacks, offset and value at debug level.
u32 debug_read(const char* op, etp_module_handle* h, u32 offset, u32* value) {
  if (!etp::handle_ok(h)) return ETP_STS_FAILURE;
  // The two debug calls together print one "offset = value" line, with the value printed only
  // after the read.
  ETP_DBG_AS(op, "0x%08X = ", offset);
  *value = etp_reg_read(h, offset);
  ETP_DBG_AS(op, "0x%08X\n", *value);
  return ETP_STS_OK;
}

// Unlike read_block_group, neither debug access stops the sequencer or touches the channel select.
u32 debug_write(const char* op, etp_module_handle* h, u32 offset, u32 value) {
  if (!etp::handle_ok(h)) return ETP_STS_FAILURE;
  ETP_DBG_AS(op, "0x%08X = 0x%08X\n", offset, value);
  etp_reg_write(h, offset, value);
  return ETP_STS_OK;
}

}  // namespace

namespace etp {
// Bounds-checks the speed index and returns a pointer into etp_serdes_speed. An out-of-range index
// returns nullptr after logging on behalf of `op`.
const etp_serdes_speed_row* speed_row(const char* op, u32 speed) {
  if (speed < ETP_SERDES_SPEED_ROWS) return &etp_serdes_speed[speed];
  ETP_ERR_AS(op, "Invalid SERDES speed %d\n", speed);
  return nullptr;
}
}  // namespace etp

extern "C" {

// Indexed by the rate argument of etp_pll_power_up_rate. Each row holds a rate in kHz and three
// divider settings. A rate may appear more than once with different dividers, as 10000000 does in
// rows 0 and 11.
const etp_pll_rate_row etp_pll_rate[ETP_PLL_RATE_ROWS] = {
    {10000000, 1, 79, 58},   {10312500, 1, 202, 58},  {10625000, 1, 80, 58},   {13281250, 1, 80, 246},
    {15625000, 1, 201, 194}, {15937500, 1, 176, 194}, {23906250, 1, 176, 497}, {25781250, 1, 202, 497},
    {26562500, 1, 80, 497},  {28125000, 1, 203, 497}, {14062500, 1, 203, 246}, {10000000, 1, 31, 246},
    {20625000, 1, 53, 497},  {21250000, 0, 16, 497},  {10625000, 0, 16, 246},
};

// Indexed by SERDES speed through etp::speed_row. Each row names an etp_pll_rate row (pll_rate)
// plus the sub_rate and pam_mode that go into the RX set-up message.
const etp_serdes_speed_row etp_serdes_speed[ETP_SERDES_SPEED_ROWS] = {
    {1, 0, 0, {}},  {4, 0, 0, {}},  {5, 1, 0, {}},  {2, 1, 0, {}},  {7, 0, 0, {}},
    {3, 1, 0, {}},  {1, 0, 1, {}},  {1, 0, 2, {}},  {0, 0, 0, {}},  {0, 0, 1, {}},
    {0, 0, 3, {}},  {8, 0, 0, {}},  {8, 1, 0, {}},  {6, 1, 0, {}},  {9, 1, 0, {}},
    {9, 0, 0, {}},  {10, 1, 0, {}}, {5, 0, 0, {}},  {5, 1, 1, {}},  {12, 0, 1, {}},
    {11, 0, 3, {}}, {12, 0, 0, {}}, {13, 1, 0, {}}, {14, 1, 0, {}}, {1, 1, 0, {}},
};

// Block register groups, each a base and a byte size. The last group, at 0x40000, is the one
// etp_pll_read_group_reg reads per channel.
const etp_blk_reg_group etp_bgr_reg_group[ETP_BLK_REG_GROUPS] = {
    {0x0, 0x200}, {0x4000, 0x500}, {0x6000, 0x100}, {0x40000, 0x800}};
const etp_blk_reg_group etp_pll_reg_group[ETP_BLK_REG_GROUPS] = {
    {0x0, 0x200}, {0x4000, 0x500}, {0x6000, 0x100}, {0x40000, 0x800}};

// Programs the reference-clock word, sequencer set-up, program and analog set-up, then launches
// command 1 and waits for done. On time-out it returns early with bias_code unwritten. Otherwise
// it stops the sequencer and stores the bias code, and for NIF, DPP and RMT kinds a non-zero
// kBgrOverflow fails the call with the code still stored.
u32 etp_bgr_init_adv(etp_module_handle* handle, u32 refclk_dir, u32 left_en, u32 right_en, u32* bias_code,
                     u32 refclk_drv) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("refclk_dir %d, left_en %d, right_en %d, refclk_drv %d\n", refclk_dir, left_en, right_en,
           refclk_drv);
  const u32 kind = kind_of(handle);
  etp_reg_write(handle, kBgrRefclkCtrl, bgr_refclk_word(kind, refclk_dir, left_en, right_en, refclk_drv));
  // DPP and later kinds get two extra analog writes when refclk_dir is 0.
  if (kind >= ETP_ID_DPP && refclk_dir == 0) {
    etp_reg_write(handle, 0x403FC, 1);
    etp_reg_write(handle, 0x40000, 2);
  }
  write_all(handle, kBgrSeqSetup);
  write_all(handle, kBgrSeqProgram);
  write_all(handle, kBgrAnalogSetup);
  etp_reg_write(handle, kSeqEnable, 1);
  etp_reg_write(handle, kSeqCmd, kSeqStartUp);
  // A time-out leaves the sequencer running; a retry starts over with etp_bgr_init.
  if (!seq_wait_done(handle, kBgrDoneChecks)) return ETP_STS_BGR_SEQ_NOT_DONE;
  seq_stop(handle);
  *bias_code = etp_reg_read(handle, kBiasCode);

  u32 rc = ETP_STS_OK;
  const bool checked = kind == ETP_ID_NIF || kind == ETP_ID_DPP || kind == ETP_ID_RMT;
  if (checked && etp_reg_read(handle, kBgrOverflow) != 0) {
    // The registers are read again for this log, so the printed values are second readings.
    ETP_ERR("BGR Overflow error: 0x%x, TO - 0x%x, 0x%x\n", etp_reg_read(handle, kBgrOverflow),
            etp_reg_read(handle, kBgrTimeout0), etp_reg_read(handle, kBgrTimeout1));
    rc = ETP_STS_BGR_FAILURE;
  } else {
    ETP_INFO("BGR status: OVF - 0x%x, TO - 0x%x, 0x%x\n", etp_reg_read(handle, kBgrOverflow),
             etp_reg_read(handle, kBgrTimeout0), etp_reg_read(handle, kBgrTimeout1));
  }
  ETP_INFO("bias_code 0x%X\n", *bias_code);
  return rc;
}

// Same as etp_bgr_init_adv with refclk_drv fixed at 1, so refclk_dir 1 yields control bits 0x201.
u32 etp_bgr_init(etp_module_handle* handle, u32 refclk_dir, u32 left_en, u32 right_en, u32* bias_code) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("refclk_dir %d, left_en %d, right_en %d\n", refclk_dir, left_en, right_en);
  return etp_bgr_init_adv(handle, refclk_dir, left_en, right_en, bias_code, 1);
}

u32 etp_bgr_read_bias_code(etp_module_handle* handle, u32* bias_code) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("\n");
  seq_stop(handle);
  *bias_code = etp_reg_read(handle, kBiasCode);
  return ETP_STS_OK;
}

u32 etp_bgr_read_reg(etp_module_handle* handle, u32 offset, u32* value) {
  return debug_read(__func__, handle, offset, value);
}

u32 etp_bgr_write_reg(etp_module_handle* handle, u32 offset, u32 value) {
  return debug_write(__func__, handle, offset, value);
}

// The BGR has no channel select, so every group is read with select_mask 0.
u32 etp_bgr_read_group_reg(etp_module_handle* handle, u32 group, u32* buf, u32* count) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("group_id %d\n", group);
  if (!etp::group_ok(__func__, group, ETP_BLK_REG_GROUPS)) return ETP_STS_FAILURE;
  return read_block_group(__func__, handle, etp_bgr_reg_group[group], 0, buf, count);
}

// Loads the PLL sequencer set-up and program and the analog bias and charge-pump settings, but
// starts nothing; etp_pll_power_up runs the sequence later. The analog writes follow kChanSelect
// 0xFFFF. It returns OK once the handle passes.
u32 etp_pll_init_icp(etp_module_handle* handle, u32 bias_code, u32 icp) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("bias_code=0x%X, ICP=0x%X\n", bias_code, icp);
  write_all(handle, kPllSeqSetup);
  write_all(handle, kPllSeqProgram);
  etp_reg_write(handle, kChanSelect, 0xFFFF);
  etp_reg_write(handle, 0x400C4, 0);
  etp_reg_write(handle, 0x40008, 1);
  etp_reg_write(handle, 0x400A0, 1);
  etp_reg_write(handle, kPllBiasCode, bias_code);
  // For icp 0x525, (0x525 >> 8) & 0xF = 5 goes to each of the six registers.
  for (u32 reg : kPllIcpRegs) etp_reg_write(handle, reg, (icp >> 8) & 0xF);
  // For icp 0x525, 0x25 lands here; bits 12 and up of icp are not used.
  etp_reg_write(handle, kPllIcpSmall, icp & 0xFF);
  ETP_INFO("Programmed BIAS code = 0x%X\n", etp_reg_read(handle, kPllBiasCode));
  return ETP_STS_OK;
}

u32 etp_pll_init(etp_module_handle* handle, u32 bias_code) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("bias_code=0x%X, ICP=0x%X\n", bias_code, kIcpDefault);
  return etp_pll_init_icp(handle, bias_code, kIcpDefault);
}

// Refuses channels above 2. Sets bits 0x3C and clears bit 1 of the channel's control word, then
// runs sequence 4 on that channel alone. The sequencer is stopped afterwards whatever the outcome.
u32 etp_pll_power_down(etp_module_handle* handle, u32 channel) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH %d\n", channel);
  if (!pll_channel_ok(__func__, channel)) return ETP_STS_PLL_SEQ_NOT_DONE;
  seq_stop(handle);
  etp::set_bits(handle, chan_ctrl(channel), 0x3C);
  etp::clear_bits(handle, chan_ctrl(channel), 0x2);
  seq_stop(handle);
  // Only this channel is selected: channel 1 gives mask 2.
  etp_reg_write(handle, kChanSelect, 1u << channel);
  seq_start(handle, kSeqPowerDown);
  const bool done = seq_wait_done(handle, kPowerDownChecks);
  seq_stop(handle);
  return done ? ETP_STS_OK : ETP_STS_PLL_SEQ_NOT_DONE;
}

// Sets the dividers, runs sequence 1 and waits for done and lock. After lock it writes the div345
// setting, the lock flag, the control-word steps and the output enables. Once the sequence has
// run, every failure return comes after seq_stop and before any post-lock write.
u32 etp_pll_power_up(etp_module_handle* handle, u32 channel, u32 rate_khz, u32 refclk_divset, u32 pll_divset,
                     u32 pll_div345set, u32 left_en, u32 right_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH %d, refclk_divset %d, pll_divset %d, pll_div345set %d, left_en %d, right_en %d\n", channel,
           refclk_divset, pll_divset, pll_div345set, left_en, right_en);
  // An unknown channel is refused before the sequencer runs on a mask that
  // selects no PLL channel.
  if (!pll_channel_ok(__func__, channel)) return ETP_STS_PLL_SEQ_NOT_DONE;
  // Channel 2 gives mask 4, used both to select the channel and to test kLockStatus.
  const u32 mask = 1u << channel;
  seq_stop(handle);
  etp_reg_write(handle, kChanSelect, mask);
  etp_reg_write(handle, kPllRefclkDiv, refclk_divset);
  etp_reg_write(handle, kPllDiv, pll_divset);
  seq_start(handle, kSeqStartUp);
  // The 5000-check wait begins only after this 1200 us pause.
  etp_usleep(kPowerUpSettleUs);

  // The sequencer may complete before the lock bit shows; keep checking until both.
  u32 rc = ETP_STS_PLL_SEQ_NOT_DONE;
  // rc holds the result of the last check. At time-out it is ETP_STS_PLL_NOT_LOCKED if done was
  // seen without lock, and ETP_STS_PLL_SEQ_NOT_DONE if done was not seen.
  for (u32 i = 0; i < kLockChecks; ++i) {
    if (etp_reg_read(handle, kSeqDone) == 1) {
      if (etp_reg_read(handle, kLockStatus) & mask) {
        ETP_INFO("PLL locked\n");
        rc = ETP_STS_OK;
        break;
      }
      rc = ETP_STS_PLL_NOT_LOCKED;
    } else {
      rc = ETP_STS_PLL_SEQ_NOT_DONE;
    }
    etp_usleep(1);
  }
  if (rc == ETP_STS_PLL_NOT_LOCKED) ETP_ERR("PLL *** NOT *** locked\n");
  seq_stop(handle);
  if (rc != ETP_STS_OK) return rc;

  // The channel is selected again before the post-lock writes.
  etp_reg_write(handle, kChanSelect, mask);
  // The upper nibble is forced for one write, then the plain value follows: 58 gives 0xFA then
  // 0x3A. 497 (0x1F1) already has those bits set, so both of its writes match.
  etp_reg_write(handle, kPllDiv345, pll_div345set | 0xF0);
  etp_reg_write(handle, kPllDiv345, pll_div345set);
  etp::set_bits(handle, kLockFlags, 0x40);

  const u32 reg = chan_ctrl(channel);
  // Bits 0 and 1 are stepped 0, then 2, then 3, and the other bits of the word are kept.
  const u32 v = etp_reg_read(handle, reg) & ~0x3u;
  etp_reg_write(handle, reg, v);
  etp_reg_write(handle, reg, v | 2);
  etp_reg_write(handle, reg, v | 3);

  // Rate row 12 (20625000) counts as low-rate on any channel; row 13 (21250000) counts only on
  // channel 2.
  const bool low_rate = rate_khz < kLowRateLimitKhz || channel == 2;
  // All four bits 0x3C are set, then cleared per side. left_en on a low-rate channel clears 0x14
  // and leaves 0x28 set; at a higher rate only 0x10 is cleared.
  u32 w = etp_reg_read(handle, reg) | 0x3C;
  if (left_en) w &= ~(0x10u | (low_rate ? 0x4u : 0));
  if (right_en) w &= ~(0x20u | (low_rate ? 0x8u : 0));
  etp_reg_write(handle, reg, w);

  if (is_dpp_or_rmt(kind_of(handle))) {
    u32 x = etp_reg_read(handle, kOutputEnables);
    if (left_en) x &= ~0x20u;
    if (right_en) x &= ~0x2u;
    etp_reg_write(handle, kOutputEnables, x);
  }
  return ETP_STS_OK;
}

// The rate index is checked here; the channel is checked in etp_pll_power_up.
u32 etp_pll_power_up_rate(etp_module_handle* handle, u32 channel, u32 rate, u32 left_en, u32 right_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  if (rate >= ETP_PLL_RATE_ROWS) {
    ETP_ERR("Invalid PLL rate %d\n", rate);
    return ETP_STS_PLL_SEQ_NOT_DONE;
  }
  const etp_pll_rate_row& r = etp_pll_rate[rate];
  ETP_INFO("CH %d, PLL_rate(%d) %d(khz), left_en %d, right_en %d\n", channel, rate, r.rate_khz, left_en,
           right_en);
  return etp_pll_power_up(handle, channel, r.rate_khz, r.refclk_divset, r.pll_divset, r.pll_div345set,
                          left_en, right_en);
}

// Maps a speed index to its speed row, then to a PLL rate row, then calls etp_pll_power_up. A bad
// speed returns ETP_STS_PLL_SEQ_NOT_DONE after etp::speed_row has logged it.
u32 etp_pll_power_up_speed(etp_module_handle* handle, u32 channel, u32 speed, u32 left_en, u32 right_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  const etp_serdes_speed_row* s = etp::speed_row(__func__, speed);
  if (s == nullptr) return ETP_STS_PLL_SEQ_NOT_DONE;
  ETP_INFO("CH %d, SERDES speed %d, PLL rate(%d) %d(khz), left_en %d, right_en %d\n", channel, speed,
           s->pll_rate, etp_pll_rate[s->pll_rate].rate_khz, left_en, right_en);
  return etp_pll_power_up_rate(handle, channel, s->pll_rate, left_en, right_en);
}

u32 etp_pll_read_reg(etp_module_handle* handle, u32 offset, u32* value) {
  return debug_read(__func__, handle, offset, value);
}

u32 etp_pll_write_reg(etp_module_handle* handle, u32 offset, u32 value) {
  return debug_write(__func__, handle, offset, value);
}

// Groups 0 to 2 are read without a channel select and ignore channel. Group 3 selects 1 << channel
// first, so channel 1 reads 512 words from 0x40000 with mask 2.
u32 etp_pll_read_group_reg(etp_module_handle* handle, u32 channel, u32 group, u32* buf, u32* count) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH %d, group_id %d\n", channel, group);
  if (!etp::group_ok(__func__, group, ETP_BLK_REG_GROUPS)) return ETP_STS_FAILURE;
  // The analog group is read per channel, through the channel select.
  const bool per_channel = group >= 3;
  // The channel is checked only for group 3.
  if (per_channel && !pll_channel_ok(__func__, channel)) return ETP_STS_PLL_SEQ_NOT_DONE;
  return read_block_group(__func__, handle, etp_pll_reg_group[group], per_channel ? 1u << channel : 0, buf,
                          count);
}

}  // extern "C"
