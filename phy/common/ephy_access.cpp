// Register access through the host's access operations, with the traces every
// operation of the 10G/40G drivers makes around each access.
#include <stdarg.h>

#include "ephy_common.h"
#include "vtlog.h"

// Message ids and their formats, handed to VTLOG_MESSAGES to build the ephy_access_msgs table that
// trace indexes by MSG_ id.
#define EPHY_ACCESS_MSGS(X)                                       \
  X(MSG_HW_READ_ERROR, "%s: Hw Read Error")                       \
  X(MSG_HW_WRITE_ERROR, "%s: Hw Write Error")                     \
  X(MSG_REG_VALUE, "%s:M:%d,D:%d,P:%d,R:0x%04x(%d),V:0x%04x(%d)") \
  X(MSG_READ_MDIO, "DOM: READ MDIO %s ")                          \
  X(MSG_WRITE_MDIO, "DOM: WRITE MDIO %s ")                        \
  X(MSG_READ_FAILED, "DOM: MDIO_READ %s FAILED")                  \
  X(MSG_WRITE_FAILED, "DOM: WRITE %s FAILED")
VTLOG_MESSAGES(ephy_access_msgs, EPHY_ACCESS_MSGS)

namespace ephy {

namespace {

// Nonzero, so callers that treat any nonzero status as failure also reject a missing object or
// access operation.
constexpr u32 kNoOperation = 1;

// Forwards the variadic arguments to the message's format at the given level; the arguments must
// match that format, e.g. MSG_REG_VALUE takes eight.
void trace(unsigned msg, int level, ...) {
  va_list ap;
  va_start(ap, level);
  vtlog_vemit(&ephy_access_msgs, msg, dev_obj_vtlog_mod_id, level, ap);
  va_end(ap);
}

}  // namespace

// *value is written only when the host operation returns 0. read_reg calls this without clause45,
// so the declaration supplies a default.
u32 hw_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value, u32 clause45) {
  if (!obj || !obj->access_ops || !obj->access_ops->ephy_hw_reg_read) return kNoOperation;
  ephy_reg_req req{devad, reg, 0};
  u32 status = obj->access_ops->ephy_hw_reg_read(obj, clause45, &req);
  if (status == 0) *value = req.value;
  return status;
}

u32 hw_write(dev_ephy_obj* obj, u16 devad, u16 reg, u16 value, u32 clause45) {
  if (!obj || !obj->access_ops || !obj->access_ops->ephy_hw_reg_write) return kNoOperation;
  ephy_reg_req req{devad, reg, value};
  return obj->access_ops->ephy_hw_reg_write(obj, clause45, &req);
}

// Copies the whole base.name array, so Name.text must be at least as large. A null object gives an
// all-zero Name.
Name name(const dev_ephy_obj* obj) {
  Name n{};
  if (obj) __builtin_memcpy(n.text, obj->base.name, sizeof(obj->base.name));
  return n;
}

// *value is zeroed first, so any failure after the null check leaves 0. devad and reg are cut to
// 16 bits (0x1FFFF becomes 0xFFFF). The success trace prints reg and the value twice, once in hex
// and once in decimal.
dev_ephy_status read_reg(dev_ephy_obj* obj, const char* chip, u32 mode, u32 devad, u32 page, u32 reg,
                         u16* value) {
  if (!value) return EPHY_FAIL;
  *value = 0;
  u16 v = 0;
  if (hw_read(obj, static_cast<u16>(devad), static_cast<u16>(reg), &v) != 0) {
    trace(MSG_HW_READ_ERROR, VTLOG_ERROR, chip);
    return EPHY_FAIL;
  }
  *value = v;
  trace(MSG_REG_VALUE, VTLOG_DEBUG, chip, mode, devad, page, reg, reg, v, v);
  return EPHY_OK;
}

// Mode and page are ignored; value is cut to 16 bits, and success leaves no trace.
dev_ephy_status write_reg(dev_ephy_obj* obj, const char* chip, u32, u32 devad, u32, u32 reg, u32 value) {
  if (hw_write(obj, static_cast<u16>(devad), static_cast<u16>(reg), static_cast<u16>(value)) != 0) {
    trace(MSG_HW_WRITE_ERROR, VTLOG_ERROR, chip);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Passes mode 1 and page 0. A failure leaves two error traces: read_reg's hardware error and this
// label's MDIO failure.
dev_ephy_status c45_read(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label,
                         u16* value) {
  trace(MSG_READ_MDIO, VTLOG_DEBUG, label);
  if (read_reg(obj, chip, 1, devad, 0, reg, value) != EPHY_OK) {
    trace(MSG_READ_FAILED, VTLOG_ERROR, label);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status c45_write(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label,
                          u16 value) {
  trace(MSG_WRITE_MDIO, VTLOG_DEBUG, label);
  if (write_reg(obj, chip, 1, devad, 0, reg, value) != EPHY_OK) {
    trace(MSG_WRITE_FAILED, VTLOG_ERROR, label);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Bits outside mask keep their old value and bits outside mask in bits are ignored, e.g. old
// 0x1234, mask 0x00F0, bits 0x0050 gives 0x1254. A failed read skips the write, and the write
// happens even when the value is unchanged.
dev_ephy_status c45_modify(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label,
                           u16 mask, u16 bits) {
  u16 old = 0;
  if (c45_read(obj, chip, devad, reg, label, &old) != EPHY_OK) return EPHY_FAIL;
  return c45_write(obj, chip, devad, reg, label, static_cast<u16>((old & ~mask) | (bits & mask)));
}

}  // namespace ephy
