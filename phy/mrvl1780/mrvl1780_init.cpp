// Initialisation of an 88E1780 port (register fixes by PHY identifier, energy
// detection off, reset, downshift, board LED mode) and the SerDes settings
// applied through the page-240 indirect window at init and warm start.
#include "mrvl1780.h"
#include "tolv_config.h"

// X-macro list: each X(id, text) row becomes a message id and its format in mrvl1780_init_msgs,
// which trace_dom and trace_xcvr take together with the id.
#define MRVL1780_INIT_MSGS(X)                            \
  X(MSG_GET_PHY_ID_FAILED, "get_phy_id FAILED \n")       \
  X(MSG_DOM_READ_FAILED, "DOM: READ_EPHY_REG %s FAILED") \
  X(MSG_DOM_WRITE_FAILED, "DOM: WRITE_EPHY_REG %s FAILED")
VTLOG_MESSAGES(mrvl1780_init_msgs, MRVL1780_INIT_MSGS)

extern "C" {
// Per-port SerDes settings, found by serdes_update by comparing each record's pd_serdes_idx with
// the port descriptor's; the keys here are 16, 1, 3 and 4, so a key of 0 matches no record.
const pd_serdes_record mrvl1780_serdes[] = {
    {16, {{240, 0x101, 0x0400, 0xFFFF}}},
    {1, {{240, 0x101, 0x23C6, 0xFFFF}}},
    {3, {{240, 0x101, 0x2380, 0xFFFF}}},
    {4, {{240, 0x101, 0x22C0, 0xFFFF}}},
};
// Record count, passed by init and warm_init to serdes_update as its search bound.
const u32 ephy_mrvl1780_tbl_sz = sizeof(mrvl1780_serdes) / sizeof(mrvl1780_serdes[0]);
}

namespace mrvl1780 {

namespace {

// One step of a fix table: a write, or a read-modify-write keeping `keep` and ORing `value`.
struct Step {
  u16 page;
  u16 reg;
  u16 value;
  // Nonzero selects a read-modify-write: apply passes ~keep as the bits to clear, so keep 0xFFFF
  // clears nothing and only ORs value in, while keep 0xFF00 with value 0x0044 replaces the low
  // byte with 0x44 and keeps the high byte.
  u16 keep;  // 0: plain write
  const char* label;
};

// Applied to every PHY, before the identifier is read a second time.
constexpr Step kFix1[] = {
    {248, 4, 0x0F00, 0xFFFF, "Reg 4 page 248"},
    {248, 23, 0x0014, 0, "Reg 23 page 248"},
};

// Applied only to identifiers kIdFix2a and kIdFix2b. Each page-240 pair writes data into register
// 8 and then an address with bit 13 (0x2000) into register 7, the order indirect_write uses; the
// table ends by writing 0 to register 22 on page 0.
constexpr Step kFix2[] = {
    {248, 22, 0x00F8, 0, "Reg 22 page 248"}, {248, 4, 0x0F00, 0xFFFF, "Reg 4 page 248"},
    {248, 23, 0x0014, 0, "Reg 23 page 248"}, {240, 22, 0x00F0, 0, "Reg 22 page 240"},
    {240, 8, 0x3018, 0, "Reg 8 page 240"},   {240, 7, 0x2197, 0, "Reg 7 page 240"},
    {240, 8, 0xCB5A, 0, "Reg 8 page 240"},   {240, 7, 0x2093, 0, "Reg 7 page 240"},
    {240, 8, 0x7088, 0, "Reg 8 page 240"},   {240, 7, 0x2171, 0, "Reg 7 page 240"},
    {240, 8, 0x311A, 0, "Reg 8 page 240"},   {240, 7, 0x20C9, 0, "Reg 7 page 240"},
    {240, 8, 0xD1BC, 0, "Reg 8 page 240"},   {240, 7, 0x2110, 0, "Reg 7 page 240"},
    {30, 22, 0x001E, 0, "Reg 22 page 30"},   {30, 26, 0x8000, 0xFFFF, "Reg 26 page 30"},
    {0, 22, 0x0000, 0, "Reg 22 page 0"},
};

// DSP writes on page 255: data into register 17, then 0x2100 | address into 16.
constexpr Step kFix3[] = {
    {255, 22, 0x00FF, 0, "Reg 22 page 255"}, {255, 17, 0x0044, 0xFF00, "Reg 17 page 255"},
    {255, 16, 0x2140, 0, "Reg 16 page 255"}, {255, 17, 0x0056, 0xFF00, "Reg 17 page 255"},
    {255, 16, 0x2141, 0, "Reg 16 page 255"}, {255, 17, 0x68C8, 0, "Reg 17 page 255"},
    {255, 16, 0x2142, 0, "Reg 16 page 255"}, {255, 17, 0x0030, 0xFF00, "Reg 17 page 255"},
    {255, 16, 0x215C, 0, "Reg 22 page 255"}, {255, 22, 0x0000, 0, "Reg 22 page 255"},
    {255, 22, 0x00FF, 0, "Reg 22 page 255"}, {255, 17, 0x0700, 0, "Reg 17 page 255"},
    {255, 16, 0x2170, 0, "Reg 16 page 255"}, {255, 17, 0x0600, 0, "Reg 17 page 255"},
    {255, 16, 0x2171, 0, "Reg 16 page 255"}, {255, 22, 0x0000, 0, "Reg 22 page 255"},
};

// Runs the steps in order and stops at the first one that does not answer EPHY_OK, returning its
// status; steps already done stay written.
template <size_t N>
dev_ephy_status apply(dev_ephy_obj* obj, const Step (&steps)[N]) {
  for (const Step& s : steps) {
    const Reg r{s.page, s.reg, s.label};
    dev_ephy_status status =
        s.keep ? modify(obj, r, static_cast<u16>(~s.keep), s.value) : write(obj, r, s.value);
    if (status != EPHY_OK) return status;
  }
  return EPHY_OK;
}

// Compared with the low 16 bits of the identifier, the word get_phy_id takes from its second
// register.
constexpr u16 kIdFix2a = 0x0AD8;  // also gets the DSP fix
constexpr u16 kIdFix2b = 0x0EE1;

constexpr u16 kWindowPage = 240;
// ORed into the address written to register 7, it is what sets indirect_write's second step apart
// from the plain address write of indirect_read.
constexpr u16 kWindowWrite = 0x2000;

// Without a port descriptor the key is 0, which no record in mrvl1780_serdes carries, so
// serdes_update then changes nothing.
u32 serdes_key(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? desc->pd_serdes_idx : 0;
}

}  // namespace

// Selects the address through page-240 register 7 and reads the result from register 9; the
// statuses of both accesses are dropped. With a null value, the address write still happens before
// the trace. *value is zeroed first, so it holds 0 if the read leaves it untouched.
void indirect_read(dev_ephy_obj* obj, u16 address, u16* value) {
  if (!obj) {
    trace_dom(mrvl1780_init_msgs, MSG_DOM_WRITE_FAILED, kError, "Indirect ADDR CNTRL");
    return;
  }
  write(obj, {kWindowPage, 7, "Indirect ADDR CNTRL"}, address);
  if (!value) {
    trace_dom(mrvl1780_init_msgs, MSG_DOM_READ_FAILED, kError, "Indirect ADDR RD DATA");
    return;
  }
  *value = 0;
  read(obj, {kWindowPage, 9, "Indirect ADDR RD DATA"}, value);
}

// The data goes into register 8 before register 7 gets the address with bit 13 set; both statuses
// are dropped.
void indirect_write(dev_ephy_obj* obj, u16 address, u16 value) {
  if (!obj) {
    trace_dom(mrvl1780_init_msgs, MSG_DOM_WRITE_FAILED, kError, "Indirect ADDR WR DATA");
    return;
  }
  write(obj, {kWindowPage, 8, "Indirect ADDR WR DATA"}, value);
  write(obj, {kWindowPage, 7, "Indirect ADDR CNTRL"}, static_cast<u16>(address | kWindowWrite));
}

// Takes the first record, among the first count and never past the table's end, whose key matches.
// Each entry then runs as a read-modify-write through the window: register 22 on page 0 gets
// devad, register 7 the address, register 9 gives the old word, register 8 gets the merged word,
// and register 7 the address with bit 13. Only the mask bits change: old 0x1234, mask 0x00FF and
// value 0x0056 give 0x1256. Any failed access returns at once and leaves register 22 as it was.
void serdes_update(dev_ephy_obj* obj, u32 count, u32 key) {
  const pd_serdes_record* entry = nullptr;
  for (u32 i = 0; i < count && i < ephy_mrvl1780_tbl_sz && !entry; ++i) {
    if (mrvl1780_serdes[i].pd_serdes_idx == key) entry = &mrvl1780_serdes[i];
  }
  if (!entry) return;
  if (!obj) {
    trace_dom(mrvl1780_init_msgs, MSG_DOM_WRITE_FAILED, kError, "Reg 22 page 240");
    return;
  }
  for (const pd_serdes_entry& e : entry->entries) {
    // An entry with zero devad or zero reg ends the list.
    if (e.devad == 0 || e.reg == 0) break;
    const u16 page = static_cast<u16>(e.devad & 0xFF);
    // Only the low 8 bits of devad name the page and the low 9 bits of reg the address; reg 0x301
    // becomes address 0x101.
    const u16 address = static_cast<u16>(e.reg & 0x1FF);
    u16 old = 0;
    if (write(obj, {0, 22, "Reg 22 page 240"}, e.devad) != EPHY_OK) return;
    if (write(obj, {page, 7, "Reg 7 page 240"}, address) != EPHY_OK) return;
    if (read(obj, {page, 9, "Reg 9 page 240"}, &old) != EPHY_OK) return;
    if (write(obj, {page, 8, "Reg 8 page 240"}, static_cast<u16>((old & ~e.mask) | (e.value & e.mask))) !=
        EPHY_OK) {
      return;
    }
    if (write(obj, {page, 7, "Reg 7 page 240"}, static_cast<u16>(address | kWindowWrite)) != EPHY_OK) return;
  }
  // Back to page 0; reached only when every entry succeeded or none ran.
  write(obj, {0, 22, "Reg 22"}, 0);
}

// Fails only when the first identifier read, a kFix1, kFix2 or kFix3 step, the energy-detect write
// or the LED write fails; the results of the reset, the downshift and the SerDes update are not
// checked.
dev_ephy_status init(dev_ephy_obj* obj) {
  u32 id = 0;
  if (get_phy_id(obj, &id) != EPHY_OK) {
    trace_xcvr(mrvl1780_init_msgs, MSG_GET_PHY_ID_FAILED, kError);
    return EPHY_FAIL;
  }
  if (apply(obj, kFix1) != EPHY_OK) return EPHY_FAIL;
  u32 again = 0;
  // The second read, taken after kFix1, chooses kFix2, while the first read chooses the DSP fix
  // kFix3. A failed second read skips both fixes without failing init.
  if (get_phy_id(obj, &again) == EPHY_OK &&
      (static_cast<u16>(again) == kIdFix2a || static_cast<u16>(again) == kIdFix2b)) {
    if (apply(obj, kFix2) != EPHY_OK) return EPHY_FAIL;
    if (static_cast<u16>(id) == kIdFix2a && apply(obj, kFix3) != EPHY_OK) return EPHY_FAIL;
  }
  // Energy detection off.
  if (modify(obj, regs::kPhySpecific, 0x0300, 0) != EPHY_OK) return EPHY_FAIL;
  soft_reset(obj);
  set_downshift(obj, 1);
  // Only board LED mode 1 sets bit 5 (0x0020) of the LED register; any other mode leaves the
  // register as it is.
  if (tolv_config_get_led_mode(tolv_config_get_my_board_id()) == 1 &&
      modify(obj, regs::kLedMode, 0, 0x0020) != EPHY_OK) {
    return EPHY_FAIL;
  }
  serdes_update(obj, ephy_mrvl1780_tbl_sz, serdes_key(obj));
  return EPHY_OK;
}

// A warm start only reapplies the SerDes settings, and it answers EPHY_OK whatever they do.
dev_ephy_status warm_init(dev_ephy_obj* obj) {
  serdes_update(obj, ephy_mrvl1780_tbl_sz, serdes_key(obj));
  return EPHY_OK;
}

}  // namespace mrvl1780
