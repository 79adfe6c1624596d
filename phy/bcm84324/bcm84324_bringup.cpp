// Module bring-up: the SFP+ and QSFP+ sequences and the QSFP high-power step.
#include "bcm84324.h"

// Brings a BCM84324 port up for a module: an SFP+ sequence that ends in 10G mode and a QSFP+
// sequence that ends in 40G mode. Both store the module type and then stop early when warm init is
// done. The QSFP sequence sends a microcontroller command built from the EDC word, writes the
// system-side SerDes record and then the line-side record at the descriptor index plus 300, moving
// 1.FFFF between the two sides. Both may switch the module to high power by reading EEPROM bytes
// through the access ops and writing through the i2c_write callin. Both set module_ready only on
// success.
#define BCM84324_BRINGUP_MSGS(X)                                                          \
  X(MSG_SFP_ENTERED, "%s: Entered sfp plus init, module_type = %d")                       \
  X(MSG_SFP_ENTERED_OBJ, "%s:Entered sfp plus init, module_type = %d,  dev_ephy is 0x%p") \
  X(MSG_SFP_RESET_FAILED, "Failed to do soft reset in sfp plus init for lpn %d")          \
  X(MSG_QSFP_ENTERED, "\n %s: CM84324:%s:Entered, module_type = %d")                      \
  X(MSG_QSFP_ENTERED_OBJ, "BCM84324:%s:Entered, module_type = %d, dev_ephy is 0x%p")      \
  X(MSG_QSFP_IDX, "\n%s: pd_serdes_idx is now %d")                                        \
  X(MSG_EDC_FAILED, "init: failed to get edc ")                                           \
  X(MSG_REG_DATA, "%s: regData is %x ")                                                   \
  X(MSG_EDC_SET_FAILED, "init: failed to set 40G Module  edc ")                           \
  X(MSG_SYSTEM_SIDE, "%s:System Side: lpn:%d  serdes_idx:%d offset:%d ")                  \
  X(MSG_LINE_SIDE, "%s:Line Side: lpn: %d  serdes_idx:%d offset:%d ")                     \
  X(MSG_WALK, "%s phy_pd_serdes_idx %d\n")                                                \
  X(MSG_TABLE, "Table %d\n")                                                              \
  X(MSG_ENTRY, "PHY Driver PD SERDES page 0x%x offset 0%x value 0x%x mask 0x%x")          \
  X(MSG_WRITE_FAILED, "DOM: MDIO_WRITE 0x%04x FAILED")                                    \
  X(MSG_READ_FAILED, "DOM: MDIO_READ 0x%04x FAILED")                                      \
  X(MSG_SERDES_FAILED, "init: failed to enable serdes settings ")                         \
  X(MSG_QSFP_CA86, "\n qsfp init module %d 0xca86 regData %x")                            \
  X(MSG_HP_READ, "\nis high power mode rc 0x%x, data 0x%x")                               \
  X(MSG_HP_READ_FAILED, "%s: dev ephy is highpower mode: read HP mode failed")            \
  X(MSG_HP_SET, "\nset module type %d to high power mode")                                \
  X(MSG_HP_93, "\n module type %d, read offset 93 value is 0x%x, rc 0x%x")                \
  X(MSG_HP_93_FAILED, "%s: read eeprom offset 93 failed")                                 \
  X(MSG_HP_WRITE_FAILED, "\nwrite toread offset 93 with 1 failed")                        \
  X(MSG_HP_AFTER, "\nafter write, read offset 93 value is 0x%x, rc 0x%x")
// Expands the message list into the table bcm84324_bringup_msgs, which note passes to trace
// together with the MSG_ ids.
VTLOG_MESSAGES(bcm84324_bringup_msgs, BCM84324_BRINGUP_MSGS)

namespace bcm84324 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_bringup_msgs, msg, level, args...);
}

constexpr Reg kModAbs{1, 0xC878, "MOD_ABS_REG"};
constexpr u32 kPowerClassByte = 129;
constexpr u32 kPowerControlByte = 93;
constexpr u32 kModuleAddress = 0xA0;
constexpr u32 kQsfpLineOffset = 300;

// Returns the host read op's own code, or EPHY_FAIL when the port has no access ops or no EEPROM
// read op.
u32 eeprom_byte(dev_ephy_obj* obj, u32 offset, u8* byte) {
  const ephy_access_ops* ops = obj->access_ops;
  return ops && ops->ephy_hw_module_eeprom_read ? ops->ephy_hw_module_eeprom_read(obj, byte, offset, 1)
                                                : u32{EPHY_FAIL};
}

// Without a port descriptor the index is 0, so record 0 is used.
u32 serdes_index(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? desc->pd_serdes_idx : 0;
}

// The QSFP line-side record, each entry's value written whole.
dev_ephy_status write_line_record(dev_ephy_obj* obj, u32 index) {
  note(MSG_WALK, VTLOG_DEBUG, kChip, index);
  // Searches the ephy_bcm84324_tbl_sz records for this index; the trace shows the record's
  // position in the table.
  const pd_serdes_record* record = ephy::find_serdes_record(bcm84324_serdes, ephy_bcm84324_tbl_sz, index);
  note(MSG_TABLE, VTLOG_DEBUG, static_cast<int>(record - bcm84324_serdes));
  for (const pd_serdes_entry& e : record->entries) {
    // An entry whose reg or devad is 0 ends the record, so trailing entries can be left zero.
    if (e.reg == 0 || e.devad == 0) break;
    // Only the low byte of devad names the MMD. The mask is only traced, and each value replaces
    // the whole register.
    const u16 devad = e.devad & 0xFF;
    u16 back = 0;
    if (ephy::hw_write(obj, devad, e.reg, e.value) != 0) {
      note(MSG_WRITE_FAILED, VTLOG_ERROR, e.value);
      note(MSG_SERDES_FAILED, VTLOG_ERROR);
      return EPHY_FAIL;
    }
    // The value read back is only traced. A mismatch does not fail the walk; only a failed access
    // does.
    if (ephy::hw_read(obj, devad, e.reg, &back) != 0) {
      note(MSG_READ_FAILED, VTLOG_ERROR, e.value);
      note(MSG_SERDES_FAILED, VTLOG_ERROR);
      return EPHY_FAIL;
    }
    note(MSG_ENTRY, VTLOG_DEBUG, devad, e.reg, back, e.mask);
  }
  return EPHY_OK;
}

}  // namespace

// Reads module byte 129 and goes on only when it is 64 or more. It then reads byte 93 and, unless
// its low two bits are already 01, writes it back with those bits set to 01. Every failure is
// traced and ends the step silently, since the function returns nothing.
void set_qsfp_high_power(dev_ephy_obj* obj, u32 module_type) {
  u8 b = 0;
  u32 rc = eeprom_byte(obj, kPowerClassByte, &b);
  note(MSG_HP_READ, VTLOG_DEBUG, rc, b);
  if (rc != 0) {
    note(MSG_HP_READ_FAILED, VTLOG_ERROR, kChip);
    return;
  }
  if (b < 64) return;  // power class 0 needs no high-power mode
  note(MSG_HP_SET, VTLOG_DEBUG, module_type);
  rc = eeprom_byte(obj, kPowerControlByte, &b);
  note(MSG_HP_93, VTLOG_DEBUG, module_type, b, rc);
  if (rc != 0) {
    note(MSG_HP_93_FAILED, VTLOG_ERROR, kChip);
    return;
  }
  // Byte 93 = 0x06 gives (0x06 & 0xFC) | 1 = 0x05, while 0x05 is left as it is.
  if ((b & 3) == 1) return;  // power override on, low power off already
  b = static_cast<u8>((b & 0xFC) | 1);
  // The write goes through the port's callin table at module address 0xA0, while the reads go
  // through the access ops.
  if (obj->callins->i2c_write(obj, kModuleAddress, kPowerControlByte, 1, &b) != EPHY_OK) {
    note(MSG_HP_WRITE_FAILED, VTLOG_DEBUG);
    return;
  }
  // This read-back is only traced.
  rc = eeprom_byte(obj, kPowerControlByte, &b);
  note(MSG_HP_AFTER, VTLOG_DEBUG, b, rc);
}

dev_ephy_status sfp_plus_init(dev_ephy_obj* obj, u32 module_type) {
  bcm84324_context* c = ctx(obj);
  // The module type is stored before the warm-init check, so a warm-initialised port still records
  // the type of a new module.
  c->module_type = static_cast<u16>(module_type);
  note(MSG_SFP_ENTERED, VTLOG_DEBUG, "sfp_plus_init", module_type);
  // After warm init the hardware is left as configured and module_ready is not changed.
  if (obj->warm_init_done) return EPHY_OK;
  // The results of the power enable, the high-power step, the 10G mode set and the transmit
  // emphasis are not checked.
  sfp_power_enable(obj);
  note(MSG_SFP_ENTERED_OBJ, VTLOG_DEBUG, "sfp_plus_init", module_type, static_cast<void*>(obj));
  set_qsfp_high_power(obj, module_type);
  // A failed soft reset is returned as it is, and module_ready stays unset.
  dev_ephy_status status = soft_reset(obj);
  if (status != EPHY_OK) {
    note(MSG_SFP_RESET_FAILED, VTLOG_ERROR, c->lpn);
    return status;
  }
  dev_ephy_set_10g_mode(obj, module_type);
  u16 v = 0;
  // The line side is selected and, after 10 ms, 1.CA86 and MOD_ABS are read. Their values are
  // discarded, and only a failed read fails the init.
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_delay(10000);
  if (read(obj, regs::kLaneConfig, &v) != EPHY_OK || read(obj, kModAbs, &v) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_apply_tx_emphasis(obj);
  // The register dump runs only while bcm84324_log_flag is set.
  if (bcm84324_log_flag) dump_phy_regs(obj);
  c->module_ready = 1;
  return EPHY_OK;
}

dev_ephy_status qsfp_plus_init(dev_ephy_obj* obj, u32 module_type) {
  bcm84324_context* c = ctx(obj);
  c->module_type = static_cast<u16>(module_type);
  note(MSG_QSFP_ENTERED, VTLOG_DEBUG, kChip, "qsfp_plus_init", module_type);
  if (obj->warm_init_done) return EPHY_OK;
  note(MSG_QSFP_ENTERED_OBJ, VTLOG_DEBUG, "qsfp_plus_init", module_type, static_cast<void*>(obj));
  sfp_power_enable(obj);
  dev_ephy_set_40g_mode(obj, module_type);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  const u32 n = serdes_index(obj);
  note(MSG_QSFP_IDX, VTLOG_DEBUG, "qsfp_plus_init", n);
  u16 edc = 0;
  // get_40g_edc produces the EDC word for this module type; a failure returns its status before
  // any microcontroller command is sent.
  dev_ephy_status status = get_40g_edc(obj, static_cast<u16>(module_type), &edc);
  if (status != EPHY_OK) {
    note(MSG_EDC_FAILED, VTLOG_ERROR);
    return status;
  }
  // The top 12 bits come from the EDC word and the low nibble is forced to 4: edc 0x1235 gives
  // 0x1234.
  const u16 command = static_cast<u16>((edc & 0xFFF0) | 0x0004);
  note(MSG_REG_DATA, VTLOG_NOTICE, "qsfp_plus_init", command);
  status = uc_command(obj, command);
  if (status != EPHY_OK) {
    note(MSG_EDC_SET_FAILED, VTLOG_ERROR);
    return status;
  }
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_SYSTEM_SIDE, VTLOG_DEBUG, "qsfp_plus_init", c->lpn, n, n + kQsfpLineOffset);
  // The system-side record uses index n itself. The line-side record below uses n + 300, so n = 2
  // writes record 302.
  status = apply_pd_serdes(obj, ephy_bcm84324_tbl_sz, n);
  if (status != EPHY_OK) {
    note(MSG_SERDES_FAILED, VTLOG_ERROR);
    return status;
  }
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_LINE_SIDE, VTLOG_DEBUG, "qsfp_plus_init", c->lpn, n, n);
  if (write_line_record(obj, n + kQsfpLineOffset) != EPHY_OK) return EPHY_FAIL;
  // On this path the high-power step runs after the SerDes records, whereas the SFP+ path runs it
  // before the soft reset.
  set_qsfp_high_power(obj, module_type);
  u16 v = 0;
  if (read(obj, regs::kLaneConfig, &v) != EPHY_OK) return EPHY_FAIL;
  note(MSG_QSFP_CA86, VTLOG_DEBUG, module_type, v);
  if (read(obj, kModAbs, &v) != EPHY_OK) return EPHY_FAIL;
  // Unlike the SFP+ path, the QSFP+ path dumps registers whatever the log flag says.
  dump_phy_regs(obj);
  c->module_ready = 1;
  return EPHY_OK;
}

}  // namespace bcm84324
