// BCM54182 per-port callins beside the link: interrupt causes, DTE power
// detection, EEE, the LED selector and jumbo frames on both sides.
#include "bcm54182.h"

// Each X entry pairs a message id used by this file's note with its format text; the arguments at
// each call must match the fields of the text.
#define BCM54182_PORT_MSGS(X)                                                                            \
  X(MSG_INTR_STATUS_FAILED, "get link interrupt status failed")                                          \
  X(MSG_POE_STATUS_FAILED, "get poe status failed")                                                      \
  X(MSG_EEE_STATUS_FAILED, "get eee status failed")                                                      \
  X(MSG_EEE_COUNTER_FAILED, "get eee wake error count failed")                                           \
  X(MSG_EEE_CAPABILITY_FAILED, "get all eee capability failed")                                          \
  X(MSG_EEE_SETTINGS_FAILED, "set eee settings failed")                                                  \
  X(MSG_INTERRUPTS, "54182: Interrupts:0x%x")                                                            \
  X(MSG_LINK_CHANGED, "54182: Link Status Changed")                                                      \
  X(MSG_DTE_CHANGED, "54182: DTE Status Changed")                                                        \
  X(MSG_SPEED_CHANGED, "54182: Speed Status Changed")                                                    \
  X(MSG_DUPLEX_CHANGED, "54182: Duplex Status Changed")                                                  \
  X(MSG_REASON, "54182: Reason:0x%X")                                                                    \
  X(MSG_DTE_ENABLED, "54182: dte_enabled  :0x%x")                                                        \
  X(MSG_RESTART_FAILED, "54182: Re-start autoneg failed")                                                \
  X(MSG_LED, "54182-%s: LPN:%d, LedNo:%d, Mode:%d")                                                      \
  X(MSG_LED_NUMBER, "54182:LED number Error")                                                            \
  X(MSG_LED_MODE, "54182: LedMode:%d")                                                                   \
  X(MSG_LED_DEFAULT, "54182: Default case:%d")                                                           \
  X(MSG_LED_SELECTION, "54182: Led Selection:0x%X")                                                      \
  X(MSG_JUMBO_CTRL3_READ,                                                                                \
    "BCM54182: dev ephy set jumbo: Failed on QSGMII Reg Op while access CTRL3 Reg for Setting LoopBack " \
    "phy_port:%d")                                                                                       \
  X(MSG_JUMBO_CTRL3_WRITE,                                                                               \
    "BCM54182: dev ephy set jumbo: Failed on QSGMII Reg Op while access CTRL3 Reg for Jumbo Setting at " \
    "phy_port:%d")                                                                                       \
  X(MSG_JUMBO_TEST_READ,                                                                                 \
    "BCM54182: dev ephy set jumbo: Failed on QSGMII Reg Op while access TEST MODE Reg phy_port:%d ")     \
  X(MSG_JUMBO_TEST_WRITE,                                                                                \
    "BCM54182: dev ephy set jumbo: Failed on QSGMII Reg Op while access TEST MODE JUMBO Reg phy_port:%d ")
VTLOG_MESSAGES(bcm54182_port_msgs, BCM54182_PORT_MSGS)

namespace bcm54182 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm54182_port_msgs, msg, level, args...);
}

bool refused(const void* out, unsigned msg) { return null_output(out, bcm54182_port_msgs, msg); }

// Host interrupt causes and the chip's bit of each in registers 0x1A/0x1B,
// in the order the status is translated.
struct cause {
  u32 host;
  u16 chip;
  unsigned msg;
};
// Example: host mask 0x3 gives chip bits 0x8002, link change on bit 1 and DTE on bit 15; host bits
// not in this table map to nothing.
constexpr cause kCauses[] = {
    {1u << 0, 1u << 1, MSG_LINK_CHANGED},
    {1u << 2, 1u << 2, MSG_SPEED_CHANGED},
    {1u << 3, 1u << 3, MSG_DUPLEX_CHANGED},
    {1u << 1, 1u << 15, MSG_DTE_CHANGED},
};

u16 chip_bits(u32 host_mask) {
  u16 bits = 0;
  for (const cause& c : kCauses) {
    if (host_mask & c.host) bits |= c.chip;
  }
  return bits;
}

// Masks (mask) or unmasks the chip causes of the host mask.
dev_ephy_status interrupt_mask(dev_ephy_obj* obj, u32 host_mask, bool mask) {
  u16 v = 0;
  if (read(obj, regs::kIntrMask, &v) != EPHY_OK) return EPHY_FAIL;
  const u16 bits = chip_bits(host_mask);
  v = static_cast<u16>(mask ? v | bits : v & ~bits);
  note(MSG_INTERRUPTS, kDebug, u32{v});
  return write(obj, regs::kIntrMask, v);
}

constexpr Reg kPcsStatus1{kMii, 0x0001, "BCM54182_PCS_STATUS_1_REG", 1, 3};
constexpr Reg kWakeErrors{kMii, 0x0016, "BCM54182_PCS_EEE_WAKE_ERR_CNTR", 1, 3};
constexpr Reg kEeeCapability{kMii, 0x0014, "BCM54182_PCS_EEE_CAPABILITY_REG", 1, 3};
constexpr Reg kEeePartner{kMii, 0x003D, "BCM54182_EEE_LINK_PRTNR_ADVRT_REG", 1, 7};
constexpr Reg kEeeTestControl{kMii, 0x803D, "EEE_TEST_CONTROL_REG", 1, 7};

// LED selector code of each host LED mode; modes not listed take 0xE.
struct led_select {
  u32 mode;
  u16 code;
};
// Searched in full by set_led_mode; the modes are distinct, so at most one entry matches.
constexpr led_select bcm54182_led_select_tbl[] = {
    {0, 0xE}, {1, 0xF}, {5, 0x3}, {7, 0x3}, {11, 0x0}, {12, 0x1}, {14, 0x4}, {15, 0x2},
};
constexpr u16 kLedDefault = 0xE;
// The mode that also needs the extra RDB and copper LED control writes in set_led_mode.
constexpr u32 kLedModeExtras = 5;

constexpr Reg kLedMatrix{kRdb, 0x85F, "LED_MATRIC_CNTL_0_REG"};
constexpr Reg kPhyExtControlRdb{kRdb, 0x000, "PHY_EXT_CTRL_RDB_OFFSET"};
constexpr Reg kCopperLedControl{kShadow1C, 0x09, "COPPER_LED_CNTL_REG"};

constexpr Reg kExtPacketLength{kRdb, 0x028, "Extended Packet Length"};
constexpr Reg kExtPacketLengthWr{kRdb, 0x028, "Extended packet length"};
constexpr Reg kPatternGenStatus{kExpansion, 0x46, "BCM54182_EXP_REG_PATTERN_GEN_STATUS"};

// One SerDes register of the port's lane in a block, set or cleared.
dev_ephy_status serdes_bits(dev_ephy_obj* obj, u32 block, u32 reg, u16 bits, bool on, unsigned read_msg,
                            unsigned write_msg) {
  const u32 lane = ctx(obj)->phy_port;
  u16 v = 0;
  if (bcm54182_dev_ephy_qsgmii_reg_op(obj, block, lane, reg, &v, kSerdesRead) != EPHY_OK) {
    note(read_msg, kError, lane);
    return EPHY_FAIL;
  }
  v = static_cast<u16>(on ? v | bits : v & ~bits);
  if (bcm54182_dev_ephy_qsgmii_reg_op(obj, block, lane, reg, &v, kSerdesWrite) != EPHY_OK) {
    note(write_msg, kError, lane);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace

dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask) { return interrupt_mask(obj, mask, false); }
dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask) { return interrupt_mask(obj, mask, true); }

// Bits are ORed into *status, so the caller must clear it first; e.g. a register value of 0x0006
// adds host bits 0x5, link and speed.
dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status) {
  if (refused(status, MSG_INTR_STATUS_FAILED)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kIntrStatus, &v) != EPHY_OK) return EPHY_FAIL;
  // Host bits already set stay set.
  for (const cause& c : kCauses) {
    if (!(v & c.chip)) continue;
    *status |= c.host;
    note(c.msg, kDebug);
  }
  note(MSG_REASON, kDebug, *status);
  return EPHY_OK;
}

// Both registers are read before any write. A true enable clears bit 15 of the interrupt mask, the
// DTE cause of kCauses; false sets it. The DTE register is then written twice: bit 5 cleared, then
// bits 5 and 8 set, e.g. 0x0020 becomes 0x0000 and then 0x0120.
dev_ephy_status set_poe(dev_ephy_obj* obj, u32 enable) {
  u16 dte = 0, mask = 0;
  if (read(obj, regs::kDteSupport, &dte) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::kIntrMask, &mask) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, Reg{kRdb, 0x029, "10BaseT Config"}, 0x0081) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, Reg{kExpansion, 0xF08, "EXP Reg write"}, 0x0009) != EPHY_OK) return EPHY_FAIL;
  constexpr u16 kDteCause = 1u << 15;
  mask = static_cast<u16>(enable ? mask & ~kDteCause : mask | kDteCause);
  if (write(obj, regs::kIntrMask, mask) != EPHY_OK) return EPHY_FAIL;
  const u16 cleared = static_cast<u16>(dte & ~0x0020);
  if (write(obj, regs::kDteSupport, cleared) != EPHY_OK) return EPHY_FAIL;
  return write(obj, regs::kDteSupport, static_cast<u16>(cleared | 0x0120));
}

dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* dte_enabled) {
  if (refused(dte_enabled, MSG_POE_STATUS_FAILED)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kDteSupport, &v) != EPHY_OK) return EPHY_FAIL;
  note(MSG_DTE_ENABLED, kDebug, u32{v});
  *dte_enabled = (v >> 3) & 1;
  return EPHY_OK;
}

dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status) {
  if (refused(status, MSG_EEE_STATUS_FAILED)) return EPHY_FAIL;
  *status = 0;
  u16 v = 0;
  if (read(obj, kPcsStatus1, &v) != EPHY_OK) return EPHY_FAIL;
  // Register bits 1, 2, 8, 9, 10 and 11 to status bits 0 to 5.
  constexpr u8 kBits[] = {1, 2, 8, 9, 10, 11};
  // Example: a register value of 0x0106 has bits 1, 2 and 8 set, so *status becomes 0x7.
  for (u32 i = 0; i < sizeof(kBits); ++i) {
    if (v & (1u << kBits[i])) *status |= 1u << i;
  }
  return EPHY_OK;
}

dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count) {
  if (refused(count, MSG_EEE_COUNTER_FAILED)) return EPHY_FAIL;
  *count = 0;
  return read(obj, kWakeErrors, count);
}

dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap) {
  if (refused(cap, MSG_EEE_CAPABILITY_FAILED)) return EPHY_FAIL;
  // Each word is stored right after its read.
  struct word {
    const Reg* reg;
    u32* out;
  } words[] = {{&kEeeCapability, &cap->capability},
               {&regs::kEeeAdvert, &cap->local_advert},
               {&kEeePartner, &cap->partner_advert}};
  for (const word& w : words) {
    u16 v = 0;
    if (read(obj, *w.reg, &v) != EPHY_OK) return EPHY_FAIL;
    *w.out = v >> 1;
  }
  return EPHY_OK;
}

dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings) {
  if (refused(settings, MSG_EEE_SETTINGS_FAILED)) return EPHY_FAIL;
  if (write(obj, kEeeTestControl, 0xC000) != EPHY_OK) return EPHY_FAIL;
  // Only eee_mask bits 0 and 1 are used, landing on advertisement bits 1 and 2; e.g. mask 3 gives
  // 0x0006, and higher mask bits are ignored.
  const u16 advert = static_cast<u16>((settings->eee_mask & 3) << 1);
  if (modify(obj, regs::kEeeAdvert, 0x0006, advert) != EPHY_OK) return EPHY_FAIL;
  if (bcm54182_dev_ephy_restart_autoneg(obj) != EPHY_OK) {
    note(MSG_RESTART_FAILED, kError);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode) {
  note(MSG_LED, kDebug, __func__, u32{ctx(obj)->lpn}, led, mode);
  // Only LEDs 0 and 1 exist; any other number fails before any write.
  if (led >= 2) {
    note(MSG_LED_NUMBER, kError);
    return EPHY_FAIL;
  }
  // Sets bits 1 and 0 of the LED matrix control, whatever the mode and before the lookup.
  if (modify(obj, kLedMatrix, 0, 0x0003) != EPHY_OK) return EPHY_FAIL;
  note(MSG_LED_MODE, kDebug, mode);
  u16 code = kLedDefault;
  bool listed = false;
  for (const led_select& s : bcm54182_led_select_tbl) {
    if (s.mode != mode) continue;
    code = s.code;
    listed = true;
  }
  if (!listed) note(MSG_LED_DEFAULT, kDebug, mode);
  note(MSG_LED_SELECTION, kDebug, u32{code});
  // LED 1 takes bits 3 to 0 of the selector, LED 0 bits 7 to 4.
  const u32 shift = led == 1 ? 0 : 4;
  if (modify(obj, regs::kLedSelector1, static_cast<u16>(0xF << shift), static_cast<u16>(code << shift)) !=
      EPHY_OK) {
    return EPHY_FAIL;
  }
  // Mode 5 also clears bit 5 of RDB 0x000 and, in the copper LED control, clears bit 8 and sets
  // bit 4.
  if (mode == kLedModeExtras) {
    if (set_bits(obj, kPhyExtControlRdb, 1u << 5, false) != EPHY_OK) return EPHY_FAIL;
    if (modify(obj, kCopperLedControl, 1u << 8, 1u << 4) != EPHY_OK) return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status set_jumbo(dev_ephy_obj* obj, u32 enable) {
  const bool on = enable != 0;
  u16 v = 0;
  if (read(obj, kExtPacketLength, &v) != EPHY_OK) return EPHY_FAIL;
  // Enabling clears bit 15 and sets bit 14, e.g. 0xC123 becomes 0x4123; disabling clears only bit
  // 14, so 0xC123 becomes 0x8123.
  v = static_cast<u16>(on ? (v & 0x3FFF) | 0x4000 : v & ~0x4000);
  if (write(obj, kExtPacketLengthWr, v) != EPHY_OK) return EPHY_FAIL;
  constexpr u32 kBlock = 0x8300;
  // SerDes block 0x8300 of this port's lane gets bits 0x0022 of register 0x12 and bit 1 of
  // register 0x1C set or cleared; a failure returns with the copper side already changed.
  if (serdes_bits(obj, kBlock, 0x12, 0x0022, on, MSG_JUMBO_CTRL3_READ, MSG_JUMBO_CTRL3_WRITE) != EPHY_OK) {
    return EPHY_FAIL;
  }
  if (serdes_bits(obj, kBlock, 0x1C, 0x0002, on, MSG_JUMBO_TEST_READ, MSG_JUMBO_TEST_WRITE) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // Bit 0 of the extended control register follows the request after both SerDes writes succeed.
  if (set_bits(obj, regs::kExtControl, 1u << 0, on) != EPHY_OK) return EPHY_FAIL;
  // Disabling writes the pattern-generator status back as read.
  return modify(obj, kPatternGenStatus, on ? 0x4000 : 0, 0);
}

}  // namespace bcm54182
