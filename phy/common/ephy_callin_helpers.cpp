// Callin shapes the 10G/40G drivers share: the constant feature answers, LED
// patterns from a table and the register dump of get_phy_data.
#include <initializer_list>

#include "ephy_common.h"
#include "vtlog.h"

// Format texts of the helpers. The _LF variants differ only by a trailing line break, for drivers
// whose text has one.
#define EPHY_CALLIN_HELPER_MSGS(X)                            \
  X(MSG_POST_CONFIG_REQUIRED, "%s:Post Config Required:%d")   \
  X(MSG_RESET_CONFIG_REQUIRED, "%s:Reset Config Required:%d") \
  X(MSG_CALLOC_FAILED, "%s: calloc Failed")                   \
  X(MSG_CALLOC_FAILED_LF, "%s: calloc Failed\n")              \
  X(MSG_NO_INFO_SPACE, "%s : no space for phy_info")          \
  X(MSG_POWER, "%s:")
VTLOG_MESSAGES(ephy_callin_helper_msgs, EPHY_CALLIN_HELPER_MSGS)

namespace ephy {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  vtlog_emit(&ephy_callin_helper_msgs, msg, dev_obj_vtlog_mod_id, level, args...);
}

}  // namespace

// True means the id was answered, with *status set by answer (2 for null data). False leaves
// *status untouched, so the caller handles the id itself.
bool constant_feature(u32 id, void* data, const char* chip, dev_ephy_status* status) {
  switch (id) {
    case EPHY_FEAT_MII_SW_RESET_NEEDED:
    case EPHY_FEAT_SEC_UCODE_DWLD_NOT_NEEDED:
      *status = answer(data, u32{0});
      return true;
    case EPHY_FEAT_17:
      *status = answer(data, u8{1});
      return true;
    case EPHY_FEAT_18:
      *status = answer(data, u16{0xFFFF});
      return true;
    case EPHY_FEAT_19:
      *status = answer(data, u8{0});
      return true;
    case EPHY_FEAT_POST_CONFIG_REQUIRED:
    case EPHY_FEAT_RESET_CONFIG_REQUIRED:
      // Both ids give the same answer. Only the trace text depends on the id, and it reports the
      // same 1 that is answered.
      note(id == EPHY_FEAT_POST_CONFIG_REQUIRED ? MSG_POST_CONFIG_REQUIRED : MSG_RESET_CONFIG_REQUIRED,
           VTLOG_DEBUG, chip, 1);
      *status = answer(data, u32{1});
      return true;
    default:
      return false;
  }
}

// Rows are tried in order, and only the first match is applied (the break after the inner loop). A
// row with led0 2 and led1 kAnyLedMode matches (2, anything).
dev_ephy_status apply_led_pattern(dev_ephy_obj* obj, const char* chip, const led_pattern* rows, size_t count,
                                  u32 led0, u32 led1) {
  for (size_t i = 0; i < count; ++i) {
    const led_pattern& row = rows[i];
    if (row.led0 != led0 || (row.led1 != kAnyLedMode && row.led1 != led1)) continue;
    for (const led_word& w : row.words) {
      // A null register ends the row early. A full row performs all four writes.
      if (!w.reg) break;
      u16 old = 0;
      if (c45_read(obj, chip, *w.reg, &old) != EPHY_OK) return EPHY_FAIL;
      // For example, old 0x1234 with keep 0xFF00 and set 0x0005 writes 0x1205.
      if (c45_write(obj, chip, *w.reg, static_cast<u16>((old & w.keep) | w.set)) != EPHY_OK) return EPHY_FAIL;
    }
    break;
  }
  return EPHY_OK;
}

// The pointers are stored before the null check, so dump_release can free whichever allocations
// succeeded.
bool dump_alloc(u32 rows, u32* count, void** names, void** regs, void** values, dump_blocks* out) {
  dump_blocks b;
  b.names = static_cast<char*>(dev_malloc(rows * kDumpNameBytes));
  b.values = static_cast<u16*>(dev_malloc(rows * sizeof(u16)));
  b.regs = static_cast<u8*>(dev_malloc(rows));
  *names = b.names;
  *values = b.values;
  *regs = b.regs;
  if (!b.names || !b.values || !b.regs) {
    dump_release(count, names, regs, values);
    return false;
  }
  // Zeroing gives unused name bytes a terminator and leaves rows never read at value 0.
  dev_memset(b.names, 0, rows * kDumpNameBytes);
  dev_memset(b.values, 0, rows * sizeof(u16));
  dev_memset(b.regs, 0, rows);
  *count = rows;
  *out = b;
  return true;
}

void dump_label(const dump_blocks& blocks, u32 i, const char* text) {
  // The label is bounded to its row's 64-byte slot.
  dev_snprintf(blocks.names + i * kDumpNameBytes, kDumpNameBytes, "%s", text);
}

void dump_release(u32* count, void** names, void** regs, void** values) {
  // Loops over the three handle addresses: each non-null block is freed, then every pointer is
  // nulled.
  for (void** block : {names, regs, values}) {
    if (*block) dev_free(*block);
    *block = nullptr;
  }
  *count = 0;
}

dev_ephy_status dump_registers(dev_ephy_obj* obj, const char* chip, bool line_break, const dump_row* rows,
                               u32 row_count, dump_reader read, u32* count, void** names, void** regs,
                               void** values) {
  // Checked before any allocation, so a bad argument leaves nothing to free.
  if (!count || !names || !regs || !values) return EPHY_BAD_ARG;
  dump_blocks blocks;
  if (!dump_alloc(row_count, count, names, regs, values, &blocks)) {
    note(line_break ? MSG_CALLOC_FAILED_LF : MSG_CALLOC_FAILED, VTLOG_ERROR, chip);
    return EPHY_FAIL;
  }
  for (u32 i = 0; i < row_count; ++i) {
    const dump_row& row = rows[i];
    dump_label(blocks, i, row.name);
    // Only the low byte is kept, so register 0xC8FE is stored as 0xFE.
    blocks.regs[i] = static_cast<u8>(row.reg);
    // With reads 0 the row keeps value 0; with several reads only the last is stored.
    for (u32 n = 0; n < row.reads; ++n) {
      u16 value = 0;
      if (read(obj, row.devad, row.reg, &value) != EPHY_OK) {
        // One failed read discards every row, including those already read.
        dump_release(count, names, regs, values);
        return EPHY_FAIL;
      }
      blocks.values[i] = value;
    }
  }
  return EPHY_OK;
}

// The callins' statuses are ignored. Because each output starts at 0, a failed callin shows
// LinkDown or Not Completed, and speed 0, which speed_to_str shows as "None".
void show_status(dev_ephy_obj* obj, ephy_show_req* req, const show_callins& chip) {
  req->print(req, "\n\nPhy Status :\n");
  req->print(req, "-----------\n");
  u32 up = 0, complete = 0, speed = 0;
  chip.link(obj, &up);
  show_line(req, "Phy Link status    : ", up ? "LinkUp" : "LinkDown");
  chip.autoneg(obj, &complete);
  show_line(req, "Auto neg status    : ", complete ? "Completed" : "Not Completed");
  chip.speed(obj, &speed);
  // The cast makes a u32 of 0xFFFFFFFF read as -1.
  req->print(req, "\nSpeed              : %s", chip.speed_text(static_cast<s32>(speed)));
}

dev_ephy_status fill_phy_info(ephy_phy_info* info, const char* chip) {
  if (!info) {
    note(MSG_NO_INFO_SPACE, VTLOG_ERROR, "get_phy_info");
    return EPHY_FAIL;
  }
  info->one_a = 1;
  info->one_b = 1;
  dev_strcpy(info->text, chip);
  return EPHY_OK;
}

dev_ephy_status phy_power_status(dev_ephy_obj* obj, const char* chip, const Reg& tx_disable, u32* on) {
  note(MSG_POWER, VTLOG_DEBUG, chip);
  // The trace comes first, so even a null pointer is traced.
  if (!on) return EPHY_BAD_ARG;
  *on = 0;
  u16 value = 0;
  if (c45_read(obj, chip, tx_disable, &value) != EPHY_OK) return EPHY_FAIL;
  *on = (value & 1) ? 0 : 1;
  return EPHY_OK;
}

}  // namespace ephy
