// BCM54182 initialisation of one copper port and the warm start.
#include "bcm54182.h"

// Each X entry pairs a message id passed to note with its format text, so the %d, %s and %x fields
// of an entry must match the arguments given at every note call that uses its id.
#define BCM54182_INIT_MSGS(X)                                                                              \
  X(MSG_DISABLE_FAILED, "dev ephy disable failed")                                                         \
  X(MSG_DEV_EPHY_NULL, "BCM54182: dev_ephy is NULL")                                                       \
  X(MSG_LANE_AN_READ_FAILED,                                                                               \
    "BCM54182:dev ephy init: Failed on QSGMII RegOp while Access MII Reg for disable Autoneg phy_port:%d") \
  X(MSG_LANE_AN_WRITE_FAILED,                                                                              \
    "BCM54182:dev ephy init: Failed on QSGMII RegOp while Access MII Reg for enable Autoneg phy_port:%d")  \
  X(MSG_LANE_RD, "54182: Rd QSGMII MII Cntl Reg:0x%04X")                                                   \
  X(MSG_LANE_WR, "54182: Wr QSGMII MII Cntl Reg:0x%04X")                                                   \
  X(MSG_MAC_AN, "BCM54182: dev ephy init- mac_an: %d")                                                     \
  X(MSG_LANES_FAILED, "BCM54182: qsgmii status reg op failed reg_num: %d bar: %d aer: %d")                 \
  X(MSG_TXFIR1_FAILED,                                                                                     \
    "BCM54182:dev ephy init: Failed on QSGMII RegOp while Access USGMII_TXFIR_CONTROL1 Reg for Serdes "    \
    "setting "                                                                                             \
    "phy_port:%d")                                                                                         \
  X(MSG_TXFIR2_FAILED,                                                                                     \
    "BCM54182:dev ephy init: Failed on QSGMII RegOp while Access USGMII_TXFIR_CONTROL2 Reg for Serdes "    \
    "setting "                                                                                             \
    "phy_port:%d")                                                                                         \
  X(MSG_TXFIR4_FAILED,                                                                                     \
    "BCM54182:dev ephy init: Failed on QSGMII RegOp while Access USGMII_TXFIR_CONTROL4 Reg for Serdes "    \
    "setting "                                                                                             \
    "phy_port:%d")                                                                                         \
  X(MSG_AMS_TX2_FAILED,                                                                                    \
    "BCM54182:dev ephy init: Failed on QSGMII RegOp while Access USGMII_AMS_TX_CONTROL_2 Reg for Serdes "  \
    "setting "                                                                                             \
    "phy_port:%d")                                                                                         \
  X(MSG_WIRESPEED, "%s enable wirespeed downgrade")                                                        \
  X(MSG_RDB_12C, "ephy_init lpn %d reg 0x12c: 0x%x")
VTLOG_MESSAGES(bcm54182_init_msgs, BCM54182_INIT_MSGS)

namespace bcm54182 {

namespace {

// Forwards to trace with this file's message table, so only the MSG_ ids listed above are valid
// here; the other files each have their own note bound to their own table.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm54182_init_msgs, msg, level, args...);
}

// The RDB tuning values init loads, in order.
struct rdb_value {
  Reg reg;
  u16 value;
};
// bcm54182_dev_ephy_init writes these entries one by one while bit 11 of the copper aux control
// register is set; the first failed write ends init with the later entries unwritten and bit 11
// still set.
constexpr rdb_value kRdbTuning[] = {
    {{kRdb, 0x125, "RDB_REG_125"}, 0x091B},    {{kRdb, 0x1E7, "RDB_REG_1E7"}, 0xA008},
    {{kRdb, 0x1E8, "RDB_REG_1E8"}, 0x00C3},    {{kRdb, 0x1E9, "RDB_REG_1E9"}, 0x00CC},
    {{kRdb, 0x1E4, "RDB_REG_0x01E4"}, 0x0000}, {{kRdb, 0x1EA, "RDB_REG_0x01EA"}, 0x0100},
    {{kRdb, 0x12E, "RDB_REG_12E"}, 0xA04D},    {{kRdb, 0x12D, "RDB_REG_12D"}, 0x0352},
    {{kRdb, 0x164, "RDB_REG_164"}, 0x0500},    {{kRdb, 0x165, "RDB_REG_165"}, 0x7859},
    {{kRdb, 0x0D8, "RDB_REG_D8"}, 0x0020},     {{kRdb, 0x1E2, "RDB_REG_1E2"}, 0x02E3},
    {{kRdb, 0x1E3, "RDB_REG_1E3"}, 0x7FC1},    {{kRdb, 0x1E5, "RDB_REG_1E5"}, 0xA7AB},
};

// The USGMII transmitter set-up, once per PHY.
struct usgmii_value {
  u16 address;
  u16 value;
  // Message logged with port 0 when the write of this entry fails.
  unsigned fail_msg;
};
// Written only by the init of phy_port 0, in table order; the first failure stops the rest.
constexpr usgmii_value kUsgmiiTx[] = {
    {0xD110, 0x000C, MSG_TXFIR1_FAILED},
    {0xD111, 0x8064, MSG_TXFIR2_FAILED},
    {0xD119, 0x0000, MSG_TXFIR4_FAILED},
    {0xD0A2, 0x000C, MSG_AMS_TX2_FAILED},
};

constexpr Reg kTopIntrMask{kRdb, 0x82D, "TOP_INTERRUPT_MASK_REG"};
constexpr Reg kWirespeed{kRdb, 0x02F, "CU AUX CTRL"};
// Autoneg enable bit of SerDes MII control register 0; lane_autoneg and own_lane_autoneg_off
// change only this bit.
constexpr u16 kLaneAutoneg = 1u << 12;
constexpr u32 kLanes = 8;
constexpr u32 kSerdesMiiControl = 0;
constexpr u32 kSerdesIeeeBlock = 0;

// The two RDB values a warm start re-applies, the second read back.
dev_ephy_status final_rdb_values(dev_ephy_obj* obj) {
  // The two writes go in this order, then register 0x12C is read back for the debug log; a failed
  // read-back fails the call even though both writes went through.
  if (write(obj, regs::kRdb28, 0x0C30) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, regs::kRdb12C, 0x000C) != EPHY_OK) return EPHY_FAIL;
  u16 value = 0;
  if (read(obj, regs::kRdb12C, &value) != EPHY_OK) return EPHY_FAIL;
  note(MSG_RDB_12C, kDebug, u32{ctx(obj)->lpn}, u32{value});
  return EPHY_OK;
}

// SerDes register 0 of block 0 of a lane with autoneg set or cleared.
dev_ephy_status lane_autoneg(dev_ephy_obj* obj, u32 lane, bool on) {
  u16 value = 0;
  if (bcm54182_dev_ephy_qsgmii_reg_op(obj, kSerdesIeeeBlock, lane, kSerdesMiiControl, &value, kSerdesRead) !=
      EPHY_OK) {
    note(MSG_LANES_FAILED, kError, kSerdesMiiControl, kSerdesIeeeBlock, lane);
    return EPHY_FAIL;
  }
  value = static_cast<u16>(on ? value | kLaneAutoneg : value & ~kLaneAutoneg);
  if (bcm54182_dev_ephy_qsgmii_reg_op(obj, kSerdesIeeeBlock, lane, kSerdesMiiControl, &value, kSerdesWrite) !=
      EPHY_OK) {
    note(MSG_LANES_FAILED, kError, kSerdesMiiControl, kSerdesIeeeBlock, lane);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Clears autoneg on this port's own lane (phy_port) like lane_autoneg(obj, phy_port, false), but
// logs the values read and written and uses separate read and write failure messages.
dev_ephy_status own_lane_autoneg_off(dev_ephy_obj* obj) {
  const u32 lane = ctx(obj)->phy_port;
  u16 value = 0;
  if (bcm54182_dev_ephy_qsgmii_reg_op(obj, kSerdesIeeeBlock, lane, kSerdesMiiControl, &value, kSerdesRead) !=
      EPHY_OK) {
    note(MSG_LANE_AN_READ_FAILED, kError, lane);
    return EPHY_FAIL;
  }
  note(MSG_LANE_RD, kDebug, u32{value});
  value = static_cast<u16>(value & ~kLaneAutoneg);
  if (bcm54182_dev_ephy_qsgmii_reg_op(obj, kSerdesIeeeBlock, lane, kSerdesMiiControl, &value, kSerdesWrite) !=
      EPHY_OK) {
    note(MSG_LANE_AN_WRITE_FAILED, kError, lane);
    return EPHY_FAIL;
  }
  note(MSG_LANE_WR, kDebug, u32{value});
  return EPHY_OK;
}

}  // namespace

// A warm start repeats only the two final RDB writes; the reset, the tuning table, the SerDes
// lanes and the USGMII set-up of a full init are not redone.
dev_ephy_status warm_init(dev_ephy_obj* obj) { return final_rdb_values(obj); }

}  // namespace bcm54182

using namespace bcm54182;

extern "C" {

// Clears bit 8 of the 1000BASE-T control register; a null obj logs two messages and fails without
// any access.
dev_ephy_status bcm54182_dev_ephy_disable_1000half_advertisment(dev_ephy_obj* obj) {
  if (!obj) {
    note(MSG_DISABLE_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    return EPHY_FAIL;
  }
  return set_bits(obj, regs::k1000Control, 1u << 8, false);
}

// Steps run in a fixed order and the first failing one ends init with EPHY_FAIL, leaving the
// earlier steps applied; only the 1000-half step is allowed to fail.
dev_ephy_status bcm54182_dev_ephy_init(dev_ephy_obj* obj) {
  if (!obj) return EPHY_FAIL;
  const bcm54182_context* c = ctx(obj);
  // Copper reset with autoneg on and power-down off.
  if (modify(obj, regs::kMiiControl, 0x9800, 0x9000) != EPHY_OK) return EPHY_FAIL;
  bcm54182_dev_ephy_disable_1000half_advertisment(obj);  // a failure does not stop init
  // Clears bits 11 to 4 of the top interrupt mask register and leaves its other bits as they are.
  if (modify(obj, kTopIntrMask, 0x0FF0, 0) != EPHY_OK) return EPHY_FAIL;
  if (set_bits(obj, regs::kCuAuxControl, 1u << 11, true) != EPHY_OK) return EPHY_FAIL;
  for (const rdb_value& t : kRdbTuning) {
    if (write(obj, t.reg, t.value) != EPHY_OK) return EPHY_FAIL;
  }
  if (set_bits(obj, regs::kCuAuxControl, 1u << 11, false) != EPHY_OK) return EPHY_FAIL;
  if (own_lane_autoneg_off(obj) != EPHY_OK) return EPHY_FAIL;
  // The mac_an value is logged at error level on every init, whatever it is.
  note(MSG_MAC_AN, kError, c->mac_an);
  // The SerDes block is shared: every port's init sets all eight lanes.
  for (u32 lane = 0; lane < kLanes; ++lane) {
    // Any nonzero mac_an sets autoneg on all eight lanes, zero clears it, so the port initialised
    // last decides every lane; this can set again the own-lane bit cleared two steps earlier.
    if (lane_autoneg(obj, lane, c->mac_an != 0) != EPHY_OK) return EPHY_FAIL;
  }
  // The USGMII transmitter registers belong to the whole PHY, so only port 0 writes them, and its
  // failure messages report port 0.
  if (c->phy_port == 0) {
    for (const usgmii_value& u : kUsgmiiTx) {
      if (bcm54182_dev_ephy_usgmii_reg_op(obj, 0, u.address, u.value) != EPHY_OK) {
        note(u.fail_msg, kError, 0u);
        return EPHY_FAIL;
      }
    }
  }
  note(MSG_WIRESPEED, kDebug, __func__);
  // Sets bit 4 of RDB 0x02F and keeps its other bits.
  if (set_bits(obj, kWirespeed, 1u << 4, true) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, regs::kDteSupport, 0, 0x83E3) != EPHY_OK) return EPHY_FAIL;
  // Init ends with the same two RDB writes that warm_init re-applies.
  return final_rdb_values(obj);
}

}  // extern "C"
