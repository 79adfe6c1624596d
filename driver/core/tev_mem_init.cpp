// Table-memory zero-fill of the pre-initialisation and the receive DFF
// initialisation handshakes of the stack-link and network-port receive paths.
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_mem_zero_fill.h"
#include "tev_trace.h"
#include "tev_variant.h"

namespace {

#define TEV_MEM_MSGS(X) \
  X(MSG_SDK, "SDK:")    \
  X(MSG_DFF_NOT_DONE, "_tev_mem_asic_init: %s entry %u: initDone still 0 after %u polls")
VTLOG_MESSAGES(tev_mem_msgs, TEV_MEM_MSGS)

// A local port number nobody owns.
constexpr u32 kLocalPortUnassigned = 127;

// One receive path's DFF initialisation: Enable per entry, initDone per entry.
struct dff_path {
  const char* name;
  kel_field_ref enable;
  kel_field_ref done;
  u32 entries;      // 0: as many as the database gives the Enable register
  bool stack_link;  // the stack-link MAC's, which some ASICs lack
};
constexpr dff_path kDffPaths[] = {
    {"SliCfgRxDffInit", fld::SliCfgRxDffInit_Enable, fld::SliStaRxDffInitDone_initDone, 0, true},
    {"NifCfgRxDffInit", fld::NifCfgRxDffInit_Enable, fld::NifStaRxDffInitDone_initDone, 12, false},
};
constexpr u32 kDffPolls = 10;
constexpr u32 kDffPollSleepUs = 1;

// Zero-filled ahead of the list; the IQM group of the list fills the last two again.
constexpr u16 kPreListMemories[] = {reg::IqmDtsQueueBufCounters, reg::IqmDtsPortSoftBufCounters,
                                    reg::IqmCrmArBMem};

// Enable, wait for the done bit, disable. A done bit that never rises does not
// fail the handshake: a receive path that is not running may never report it,
// and that must not stop the bring-up of the whole ASIC. It is traced so that
// it can be seen.
tev_status dff_handshake(u32 asic, const dff_path& path, u32 entry) {
  const tev::at at{.entry = entry};
  if (tev_status st = tev::field_write(asic, path.enable, at, 1)) return st;
  const tev::poll_result done = tev::poll_field(asic, path.done, at, 1, kDffPolls, kDffPollSleepUs);
  if (done.status) return done.status;
  if (!done.done) tev::trace_notice(tev_mem_msgs, MSG_DFF_NOT_DONE, path.name, entry, kDffPolls);
  return tev::field_write(asic, path.enable, at, 0);
}

tev_status dff_path_init(u32 asic, const dff_path& path) {
  if (path.stack_link && tev_variant_no_sli_block) return ERR_ASIC_SW_OK;
  u32 entries = path.entries;
  if (entries == 0) {
    if (tev_status st = asic_get_reg_num_entries(asic, path.enable.reg, &entries)) return st;
  }
  for (u32 e = 0; e < entries; ++e) {
    if (tev_status st = dff_handshake(asic, path, e)) return st;
  }
  return ERR_ASIC_SW_OK;
}

// The global-to-local port table starts with every local port unassigned.
tev_status unassign_local_ports(u32 asic, const tev::at& c) {
  const tev::field_value unassigned[] = {
      {fld::SifGlobalToLocalPortTable_localPortNumber, kLocalPortUnassigned}};
  return tev::write_from_zero(asic, reg::SifGlobalToLocalPortTable, c, unassigned, tev::on_fail::or_all);
}

}  // namespace

extern "C" {

tev_status _tev_mem_pre_asic_init(u32 asic) {
  return tev::zero_fill(asic, kPreListMemories, tev::on_fail::or_all);
}

TEV_REPLACEABLE tev_status _tev_mem_asic_init(u32 asic) {
  return tev::each(kDffPaths, tev::on_fail::stop,
                   [asic](const dff_path& path) { return dff_path_init(asic, path); });
}

tev_status tev_mem_init(u32 asic) {
  const bool cosim = asic_get_simulation_mode() == tev::kCosimMode;
  tev_status st = _tev_mem_pre_asic_init(asic);
  for (u32 i = 0; i < tev_mem_zero_fill_count; ++i) {
    const tev_mem_fill& m = tev_mem_zero_fill_list[i];
    if (cosim && m.cosim_skip) continue;
    if (m.reg_id == reg::IqmStQueuePktEnqStats)
      TEV_CHECK(asic_reg_get_size(asic, m.reg_id) <= sizeof tev::zero_image, tev_mem_msgs, MSG_SDK);
    const tev::at c{.tla = m.tla, .inst = m.inst, .entry = m.entry};
    // The global-to-local port table closes the list.
    st |= m.reg_id == reg::SifGlobalToLocalPortTable ? unassign_local_ports(asic, c)
                                                     : tev::reg_write(asic, m.reg_id, c, tev::zero_image.w);
  }
  st |= tev_sif_copystrip_control(asic);
  st |= _tev_mem_asic_init(asic);
  return st;
}

}  // extern "C"
