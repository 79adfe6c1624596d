// Register debugging by name for the host (the access layer does the work;
// the driver adds default coordinates), the configuration-cache counters,
// and file dumps of register lists: a caller's list, the ASIC's drop
// counters, and per block its detail, drop and statistics counters.
#include <stdio.h>
#include <string.h>

#include "tev_api.h"
#include "tev_counter_lists.h"
#include "tev_kit.h"
#include "tev_print_sink.h"
#include "zos.h"

namespace {

// The ASIC number that selects every ASIC of the process.
constexpr u32 kEveryAsic = 255;
// Register names are looked up cut to this many characters.
constexpr size_t kRegNameMax = 29;

// How one dump writes its file.
struct dump_style {
  bool heading;             // "Asic number" before each ASIC's registers
  tev_status open_failure;  // the status of a file that cannot be opened
};
constexpr dump_style kListDump{true, ERR_ASIC_SW_INVALID_PARAM};
constexpr dump_style kBlockDump{false, ERR_ASIC_SW_RESOURCE_ALLOC_FAILED};

// One ASIC's registers of the list; a failing register does not end the dump.
tev_status dump_asic(u32 asic, const u16* list, FILE* f, const dump_style& style) {
  if (style.heading) fprintf(f, "\nAsic number : %d", static_cast<int>(asic));
  tev_status st = ERR_ASIC_SW_OK;
  for (const u16* id = list; *id != REG_ID_END; ++id) st |= asic_debug_reg_fields_print_all(asic, *id, f);
  fputc('\n', f);
  return st;
}

tev_status dump_list(u32 asic, const char* path, const u16* list, const dump_style& style) {
  FILE* f = path ? zos_fopen(path, "w") : nullptr;
  if (!f) return style.open_failure;
  tev_status st = ERR_ASIC_SW_OK;
  if (asic == kEveryAsic)
    st = tev::for_every_asic([&](u32 a) { return dump_asic(a, list, f, style); });
  else
    st = dump_asic(asic, list, f, style);
  fclose(f);
  return st;
}

// Block names match exactly; the "NULL" row only ends the table.
const u16* block_list(const tev::counter_block* table, const char* block) {
  if (!block) return nullptr;
  for (const tev::counter_block* row = table; strcmp(row->name, "NULL") != 0; ++row)
    if (strcmp(row->name, block) == 0) return row->regs;
  return nullptr;
}

tev_status dump_block(const tev::counter_block* table, u32 asic, const char* block, const char* path) {
  const u16* list = block_list(table, block);
  if (!list) return ERR_ASIC_SW_INVALID_PARAM;
  return dump_list(asic, path, list, kBlockDump);
}

}  // namespace

extern "C" {

// The counters are printed only where they can land: a stream, or a buffer
// with room left.
void tev_show_cnf_counters(u32 mode, tev_printf_str* buf) {
  if (!tev::print_sink_open(mode, buf)) return;
  tev_printf(mode, buf, "\nCache and Flush Stats:");
  tev_printf(mode, buf, "\nCnF Memory Stats:");
  tev::show_every_asic([&](u32 asic) {
    u32 cmem = 0, ncmem = 0;
    asic_cnf_get_mem_usage_stats(asic, &cmem, &ncmem);
    tev_printf(mode, buf, "\nASIC%d:", static_cast<int>(asic));
    tev_printf(mode, buf, "\ncnf_cmem_alloc_sz   %u\ncnf_ncmem_alloc_sz  %u", cmem, ncmem);
  });
  tev_printf(mode, buf, "\nCnF Resource Stats:");
  tev::show_every_asic([&](u32 asic) {
    u16 pio = 0, dma = 0;
    asic_cnf_get_res_usage_stats(asic, &pio, &dma);
    tev_printf(mode, buf, "\nASIC%d:", static_cast<int>(asic));
    tev_printf(mode, buf, "\nnum_pio_res_stats   %u\nnum_dma_res_stats   %u", unsigned{pio}, unsigned{dma});
  });
}

tev_status tev_reg_fields_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, u32 to_text,
                                char** text) {
  return asic_debug_reg_fields_print(asic, core, tla, inst, entry, name, to_text, text);
}

// Every TLA instance, instance and entry of the register.
tev_status tev_reg_fields_non_zero_print(u32 asic, u8 core, const char* name, char** text, u32 by_field) {
  return asic_debug_reg_fields_non_zero_print(asic, core, tev::kAllTlas, tev::kAllInst, tev::kAllEntries,
                                              name, text, by_field);
}

tev_status tev_reg_clear_all(u32 asic, u8 core, const char* name) {
  return asic_debug_reg_clear_all(asic, core, tev::kAllTlas, tev::kAllInst, tev::kAllEntries, name);
}

tev_status tev_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, u32 word,
                         u32 value) {
  return asic_debug_reg_write(asic, core, tla, inst, entry, name, word, value);
}

tev_status tev_reg_fields_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                const char* field, u64 value) {
  return asic_debug_field_write(asic, core, tla, inst, entry, name, field, value);
}

tev_status tev_generate_map_csv(u32 asic, const char* path) { return asic_generate_map_csv(asic, path); }

// A longer name is looked up cut, so it may name another register.
tev_status tev_get_reg_id(const char* name, u16* id) {
  if (!name) return ERR_ASIC_SW_NULL_PARAM;
  char cut[kRegNameMax + 1];
  snprintf(cut, sizeof cut, "%s", name);
  return asic_debug_get_reg_id(cut, id);
}

tev_status tev_reg_fields_list_print(u32 asic, const char* path, const u16* list) {
  if (!list) return ERR_ASIC_SW_NULL_PARAM;
  return dump_list(asic, path, list, kListDump);
}

tev_status tev_generate_drop_all(u32 asic, const char* path) {
  return tev_reg_fields_list_print(asic, path, drop_register_id);
}

tev_status tev_get_detail_counters_for_tla(u32 asic, const char* block, const char* path) {
  return dump_block(tev::tla_detail_counter_regs, asic, block, path);
}
tev_status tev_get_drop_counters_for_tla(u32 asic, const char* block, const char* path) {
  return dump_block(tev::tla_drop_counter_regs, asic, block, path);
}
tev_status tev_get_stats_counters_for_tla(u32 asic, const char* block, const char* path) {
  return dump_block(tev::tla_stats_counter_regs, asic, block, path);
}

}  // extern "C"
