// The 88E1780 register access path: clause-22 registers by page through the
// host's access operations, with a per-object page cache, console prints and
// traces; the register callins; the per-port MII control locks.
#include <mutex>

#include "mrvl1780.h"

#define MRVL1780_ACCESS_MSGS(X)                            \
  X(MSG_DOM_READ, "DOM: READ_EPHY_REG %s ")                \
  X(MSG_DOM_WRITE, "DOM: WRITE_EPHY_REG %s ")              \
  X(MSG_DOM_READ_FAILED, "DOM: READ_EPHY_REG %s FAILED")   \
  X(MSG_DOM_WRITE_FAILED, "DOM: WRITE_EPHY_REG %s FAILED") \
  X(MSG_LPN_OUT_OF_RANGE, "MRVL1780: lpn %d out of range")
VTLOG_MESSAGES(mrvl1780_access_msgs, MRVL1780_ACCESS_MSGS)

namespace mrvl1780 {

namespace {

constexpr u16 kPageReg = 22;
constexpr u32 kClause22 = 0;

// One lock per logical port, ready from load on.
std::mutex MIICNTRL_lock_array[MRVL1780_PORTS];

void print_page_fail(u32 device) {
  dev_printf("\nWrite to Marvell88E1780 Device[%d] Page reg [%d] Failed", device, u32{kPageReg});
}
void print_read_fail(u32 device, u32 reg) {
  dev_printf("\nRead of Marvell88E1780 Device[%d] Reg [%d] Failed", device, reg);
}
void print_write_fail(u32 device, u32 reg, u32 value) {
  dev_printf("\nWrite to Marvell88E1780 Device[%d] Reg [%d] Val[0x%x] Failed", device, reg, value);
}

u32 host_read(dev_ephy_obj* obj, u32 clause45, u16 devad, u16 reg, u16* value) {
  if (!obj->access_ops || !obj->access_ops->ephy_hw_reg_read) return 1;
  ephy_reg_req req{devad, reg, 0};
  u32 status = obj->access_ops->ephy_hw_reg_read(obj, clause45, &req);
  if (status == 0) *value = req.value;
  return status;
}

u32 host_write(dev_ephy_obj* obj, u32 clause45, u16 devad, u16 reg, u16 value) {
  if (!obj->access_ops || !obj->access_ops->ephy_hw_reg_write) return 1;
  ephy_reg_req req{devad, reg, value};
  return obj->access_ops->ephy_hw_reg_write(obj, clause45, &req);
}

// A write of the page register moves the PHY to that page: the cache follows
// it, so later accesses never land on a page the cache does not know.
void note_page_write(dev_ephy_obj* obj, u16 reg, u16 value) {
  if (reg == kPageReg) ctx(obj)->cur_page = value;
}

// Selects the page unless the cache says the PHY is on it; false when the
// page write failed (printed with the device number; the cache unchanged).
bool select_page(dev_ephy_obj* obj, u16 page, u32 device) {
  mrvl1780_ctx* c = ctx(obj);
  if (c->cur_page == page) return true;
  if (host_write(obj, kClause22, 0, kPageReg, page) != 0) {
    print_page_fail(device);
    return false;
  }
  c->cur_page = page;
  return true;
}

}  // namespace

dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value) {
  trace_dom(mrvl1780_access_msgs, MSG_DOM_READ, kDebug, r.label);
  u16 v = 0;
  bool ok = select_page(obj, r.page, 0);
  if (ok && host_read(obj, kClause22, 0, r.reg, &v) != 0) {
    print_read_fail(0, r.reg);
    ok = false;
  }
  if (!ok) {
    trace_dom(mrvl1780_access_msgs, MSG_DOM_READ_FAILED, kError, r.label);
    return EPHY_FAIL;
  }
  *value = v;
  return EPHY_OK;
}

dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value) {
  trace_dom(mrvl1780_access_msgs, MSG_DOM_WRITE, kDebug, r.label);
  bool ok = select_page(obj, r.page, 0);
  if (ok && host_write(obj, kClause22, 0, r.reg, value) != 0) {
    print_write_fail(0, r.reg, value);
    ok = false;
  }
  if (!ok) {
    trace_dom(mrvl1780_access_msgs, MSG_DOM_WRITE_FAILED, kError, r.label);
    return EPHY_FAIL;
  }
  note_page_write(obj, r.reg, value);
  return EPHY_OK;
}

dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 clear, u16 set) {
  u16 v = 0;
  if (read(obj, r, &v) != EPHY_OK) return EPHY_FAIL;
  return write(obj, r, static_cast<u16>((v & ~clear) | set));
}

MiiLock::MiiLock(const dev_ephy_obj* obj) : index_(-1) {
  const u32 lpn = ctx(obj)->lpn;
  if (lpn >= MRVL1780_PORTS) {
    trace_xcvr(mrvl1780_access_msgs, MSG_LPN_OUT_OF_RANGE, kError, lpn);
    return;
  }
  index_ = static_cast<int>(lpn);
  MIICNTRL_lock_array[index_].lock();
}

MiiLock::~MiiLock() {
  if (index_ >= 0) MIICNTRL_lock_array[index_].unlock();
}

dev_ephy_status mii_modify(dev_ephy_obj* obj, u16 clear, u16 set) {
  MiiLock lock(obj);
  if (!lock.ok()) return EPHY_FAIL;
  return modify(obj, regs::kMiiControl, clear, set);
}

dev_ephy_status read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 page, u32 reg, u16* value) {
  if (!obj || !value || !ctx(obj)) return EPHY_FAIL;
  *value = 0;
  if (!clause45 && !select_page(obj, static_cast<u16>(page), devad)) return EPHY_FAIL;
  u16 v = 0;
  if (host_read(obj, clause45, static_cast<u16>(clause45 ? devad : 0), static_cast<u16>(reg), &v) != 0) {
    print_read_fail(devad, reg);
    return EPHY_FAIL;
  }
  *value = v;
  return EPHY_OK;
}

dev_ephy_status write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 page, u32 reg, u32 value) {
  if (!obj || !ctx(obj)) return EPHY_FAIL;
  if (!clause45 && !select_page(obj, static_cast<u16>(page), devad)) return EPHY_FAIL;
  const u16 v = static_cast<u16>(value);
  if (host_write(obj, clause45, static_cast<u16>(clause45 ? devad : 0), static_cast<u16>(reg), v) != 0) {
    print_write_fail(devad, reg, v);
    return EPHY_FAIL;
  }
  if (!clause45) note_page_write(obj, static_cast<u16>(reg), v);
  return EPHY_OK;
}

}  // namespace mrvl1780
