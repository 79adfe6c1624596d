// Initialisation and warm initialisation of a BCM84888 port, with the
// SerDes update chosen by the port's SerDes index.
#include "bcm84888.h"

// Brings a BCM84888 port up from cold, and re-attaches to a port that is already running. init
// checks the object and that the firmware runs, super-isolates the port, and applies the
// SerDes-update record chosen by the port descriptor's pd_serdes_idx from bcm84888_serdes_tbl. It
// then enables USXGMII and, on revisions other than 0, sends the FCS workaround command. Each
// record is a list of register entries: an entry for the command-status register means waiting on
// the mailbox, and a write to the command register waits again and checks the result. warm_init
// only checks the firmware and refreshes cached context fields, and it writes no registers.
#define BCM84888_INIT_MSGS(X)                                                             \
  X(MSG_INIT, "BCM84888: %s init")                                                        \
  X(MSG_INIT_UCODE_BAD, "BCM84888: %s init ucode bad")                                    \
  X(MSG_INIT_ISOLATE_FAIL, "BCM84888: %s init super_isolate ON fail")                     \
  X(MSG_SERDES_IDX, "BCM84888: %s pd_serdes_update serdes idx %d")                        \
  X(MSG_SERDES_FOUND, "BCM84888: %s pd_serdes_update found match idx %d")                 \
  X(MSG_SERDES_DEFAULT, "BCM84888: %s pd_serdes_update match idx not found, use default") \
  X(MSG_SERDES_POLL_FAIL, "BCM84888: %s pd_serdes_update cmd_status poll fail")           \
  X(MSG_SERDES_CMD_POLL_FAIL, "BCM84888: %s pd_serdes_update execute_cmd 0x%04x fail")    \
  X(MSG_SERDES_CMD_FAIL, "BCM84888: %s pd_serdes_update cmd 0x%04x fail 0x%04x")          \
  X(MSG_INIT_SERDES_FAIL, "BCM84888: %s init serdes update fail")                         \
  X(MSG_USXGMII, "BCM84888: %s setf_enable_usxgmii %s")                                   \
  X(MSG_USXGMII_FAIL, "BCM84888: %s setf_enable_usxgmii %s fail")                         \
  X(MSG_INIT_USXGMII_FAIL, "BCM84888: %s init USXGMII fail")                              \
  X(MSG_FCS, "BCM84888: %s fcs_workaround")                                               \
  X(MSG_FCS_FAIL, "BCM84888: %s fsc_workaround fail")                                     \
  X(MSG_INIT_FCS_FAIL, "BCM84888: %s enable FCS workaround fail")                         \
  X(MSG_PREFERRED_MASTER, "Preffered Master Mode = %d")                                   \
  X(MSG_WARM_INVALID_ARG, "BCM84888: warm init invalid arg")                              \
  X(MSG_WARM_INIT, "BCM84888: %s Warm init")                                              \
  X(MSG_WARM_UCODE_BAD, "BCM84888: %s warm init ucode bad")
// Builds the message table bcm84888_init_msgs from the list above; t passes it to trace_xcvr with
// each MSG_ id.
VTLOG_MESSAGES(bcm84888_init_msgs, BCM84888_INIT_MSGS)

namespace {

using bcm84888::kDevVendor;
using bcm84888::kRegCmd;
using bcm84888::kRegCmdStatus;

// One firmware command 0x802C with its four data words, written through the table.
#define BCM84888_SERDES_CMD(w1, w2, w3, w4)                                                                \
  {                                                                                                        \
    {kDevVendor, kRegCmdStatus, 0, 0}, {kDevVendor, 0x4038, w1, 0xFFFF}, {kDevVendor, 0x4039, w2, 0xFFFF}, \
        {kDevVendor, 0x403A, w3, 0xFFFF}, {kDevVendor, 0x403B, w4, 0xFFFF},                                \
        {kDevVendor, kRegCmd, 0x802C, 0xFFFF},                                                             \
  }

}  // namespace

extern "C" {
// Searched by pd_serdes_idx, not by position. Record 0 has no entries, so it serves both index 0
// and any unknown index. Applying it writes nothing, because the loop stops at the first entry
// whose devad is 0.
const pd_serdes_record bcm84888_serdes_tbl[] = {
    {0, {}},
    {1, BCM84888_SERDES_CMD(0x0000, 0x6806, 0x0002, 0x0000)},
    {2, BCM84888_SERDES_CMD(0x0000, 0x3202, 0x0000, 0x0000)},
};
const u32 bcm84888_serdes_tbl_sz = sizeof(bcm84888_serdes_tbl) / sizeof(bcm84888_serdes_tbl[0]);
}

namespace bcm84888 {

namespace {

// Traces through this file's message table. The link file has its own t over its own table.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_init_msgs, msg, level, args...);
}

// Firmware counts as running only when the top two bits of GLOBAL_STATUS read 01. For example,
// 0x4123 passes, while 0xC000 and 0x8000 fail.
bool firmware_running(u16 global_status) { return (global_status & 0xC000) == 0x4000; }

// Works through the port's SerDes-update record; 0 or 4.
dev_ephy_status pd_serdes_update(dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  // A port without a descriptor uses index 0, the empty record.
  u32 idx = desc ? desc->pd_serdes_idx : 0;
  t(MSG_SERDES_IDX, kDebug, name(obj).text, idx);
  size_t pos = 0;
  while (pos < bcm84888_serdes_tbl_sz && bcm84888_serdes_tbl[pos].pd_serdes_idx != idx) ++pos;
  // Example: idx 2 stops at pos 2 and runs the command whose second data word is 0x3202. idx 5
  // runs off the end of the table and falls back to pos 0. The found trace logs the position, not
  // the index.
  if (pos < bcm84888_serdes_tbl_sz) {
    t(MSG_SERDES_FOUND, kDebug, name(obj).text, static_cast<u32>(pos));
  } else {
    t(MSG_SERDES_DEFAULT, kNotice, name(obj).text);
    pos = 0;
  }
  const pd_serdes_record& rec = bcm84888_serdes_tbl[pos];
  for (const pd_serdes_entry& e : rec.entries) {
    // Marks the end of a record: entries the initializer left zero have devad 0.
    if (e.devad == 0 || e.reg == 0) break;
    u16 status = 0;
    // This entry writes nothing. It makes the loop wait until the mailbox is free before the data
    // words are loaded.
    if (e.devad == kDevVendor && e.reg == kRegCmdStatus) {
      if (wait_mailbox(obj, &status) != EPHY_OK) {
        t(MSG_SERDES_POLL_FAIL, kError, name(obj).text);
        return EPHY_FAIL;
      }
      continue;
    }
    // Data words and then the command word are written in table order; any failed write ends the
    // update with no trace from here.
    if (modify(obj, e.devad, e.reg, "SERDES_UPDATE", e.mask, e.value) != EPHY_OK) return EPHY_FAIL;
    if (e.devad == kDevVendor && e.reg == kRegCmd) {
      if (wait_mailbox(obj, &status) != EPHY_OK) {
        t(MSG_SERDES_CMD_POLL_FAIL, kError, name(obj).text, e.value);
        return EPHY_FAIL;
      }
      // After the command register is written and the mailbox frees again, any status other than
      // kStatusDone counts as a failed command.
      if (status != kStatusDone) {
        t(MSG_SERDES_CMD_FAIL, kError, name(obj).text, e.value, status);
        return EPHY_FAIL;
      }
    }
  }
  return EPHY_OK;
}

}  // namespace

dev_ephy_status enable_usxgmii(dev_ephy_obj* obj, bool on) {
  t(MSG_USXGMII, kDebug, name(obj).text, on_off(on));
  const u16 data[] = {on, on};
  dev_ephy_status status = execute_cmd(obj, 2, 0x8026, data);
  if (status != EPHY_OK) t(MSG_USXGMII_FAIL, kError, name(obj).text, on_off(on));
  return status;
}

dev_ephy_status init(dev_ephy_obj* obj) {
  if (bad_object(obj, "init")) return EPHY_BAD_ARG;
  t(MSG_INIT, kDebug, name(obj).text);
  dev_ephy_status status;
  if (firmware_down(obj, "init", &status)) return status;
  u16 global = 0;
  // A failed read is reported in the same way as firmware that is not running.
  if (read(obj, kDevVendor, kRegGlobalStatus, "GLOBAL_STATUS", &global) != EPHY_OK ||
      !firmware_running(global)) {
    t(MSG_INIT_UCODE_BAD, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // The port is still super-isolated when init returns; enable_link lifts the isolation.
  status = super_isolate(obj, true);
  if (status != EPHY_OK) {
    t(MSG_INIT_ISOLATE_FAIL, kError, name(obj).text);
    return status;
  }
  if (pd_serdes_update(obj) != EPHY_OK) {
    t(MSG_INIT_SERDES_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  status = enable_usxgmii(obj, true);
  if (status != EPHY_OK) {
    t(MSG_INIT_USXGMII_FAIL, kError, name(obj).text);
    return status;
  }
  // From here on, failures no longer stop init: only the FCS command's result is returned.
  dev_ephy_status result = EPHY_OK;
  t(MSG_FCS, kDebug, name(obj).text);
  // Revision 0 skips the FCS command, so init then returns EPHY_OK whenever the earlier steps
  // passed.
  if (revision(ctx(obj)) != 0) {
    static const u16 kFcs[] = {0x0001, 0x003C, 0x0002};
    result = execute_cmd(obj, 3, 0x8051, kFcs);
    if (result != EPHY_OK) {
      t(MSG_FCS_FAIL, kError, name(obj).text);
      t(MSG_INIT_FCS_FAIL, kError, name(obj).text);
    }
  }
  trace_dom(bcm84888_init_msgs, MSG_PREFERRED_MASTER, kDebug, 1);
  modify(obj, 7, 0xFFE9, "ADVERTISEMENT_CONTROL", 0x0400, 0x0400);  // failures traced, result unchanged
  return result;
}

dev_ephy_status warm_init(dev_ephy_obj* obj) {
  if (!obj || !obj->drv_context) {
    t(MSG_WARM_INVALID_ARG, kError);
    return EPHY_BAD_ARG;
  }
  t(MSG_WARM_INIT, kDebug, name(obj).text);
  u16 global = 0;
  // Unlike init, a failed read here returns without a trace.
  if (read(obj, kDevVendor, kRegGlobalStatus, "GLOBAL_STATUS", &global) != EPHY_OK) return EPHY_FAIL;
  if (!firmware_running(global)) {
    t(MSG_WARM_UCODE_BAD, kError, name(obj).text);
    return EPHY_FAIL;
  }
  bcm84888_context* c = ctx(obj);
  // ucode_status is cleared and PHY ID 2 is re-read from device 1 register 3, so the context
  // matches the running chip.
  c->ucode_status = 0;
  u16 id2 = 0;
  if (read(obj, 1, 0x0003, "PHY ID 2", &id2) != EPHY_OK) return EPHY_FAIL;
  c->phy_id2 = id2;
  return EPHY_OK;
}

}  // namespace bcm84888
