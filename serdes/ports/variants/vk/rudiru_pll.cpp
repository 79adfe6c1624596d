// Quad and PLL bring-up: each quad's MCU loaded with the SerDes firmware and
// started; the band-gap references and the PLLs of the fixed interfaces (NIF,
// SIF/SLI, OCI) initialised and powered up at their rates; and the same from
// the topology descriptor for the DPP and RMT interfaces.
#include "sd_kit.h"
#include "ztime.h"

namespace {

#define PLL_MSGS(X)                                                                                   \
  X(MSG_INIT_MAILBOX, "Init mailbox")                                                                 \
  X(MSG_DISABLE_MCU, "Disable Serdes MCU")                                                            \
  X(MSG_DOWNLOAD, "Download Serdes Firmware")                                                         \
  X(MSG_ENABLE_MCU, "Enable Serdes MCU")                                                              \
  X(MSG_CHECK_READY, "Check if MCU is Ready")                                                         \
  X(MSG_QUAD_MBMAIN, "Quad init for quad %d failed with status %d at mbmain init")                    \
  X(MSG_QUAD_DISABLE, "Quad init for quad %d failed with status %d at disable MCU")                   \
  X(MSG_QUAD_DOWNLOAD, "Quad init for quad %d failed with status %d at download FW")                  \
  X(MSG_QUAD_ENABLE, "Quad init for quad %d failed with status %d at enable MCU")                     \
  X(MSG_QUAD_READY, "Quad %d MCU ready count %d")                                                     \
  X(MSG_QUAD_NOT_READY, "Quad init for quad %d failed with status %d at MCU get_status try count %d") \
  X(MSG_SDK_VERSION, "sdk version major %d minor %d patch %d")                                        \
  X(MSG_FW_VERSION, "fw version major %d minor %d patch %d")                                          \
  X(MSG_BGR_NIF, "Rudiru BGR NIF Init rc=%d nif_bias_code=%d")                                        \
  X(MSG_BGR_SIF, "Rudiru BGR SIF Init rc=%d sif_bias_code=%d")                                        \
  X(MSG_NIF_PLL, "Rudiru NIF PLL Init")                                                               \
  X(MSG_PLL_FAILURE, "Rudiru PLL Init Failure")                                                       \
  X(MSG_NIF_FIRST_FAILED, "NIF serdes PLL init failed rc=%d")                                         \
  X(MSG_NIF_FIRST_DONE, "NIF Rudiru Serdes pll init done with rc=%d")                                 \
  X(MSG_NIF_BEFORE_OCI, "NIF Serdes PLL init done before OCI init: asic %d rc %d")                    \
  X(MSG_SIF_PLL, "Rudiru SIF PLL Init")                                                               \
  X(MSG_OCI_PLL, "Rudiru OCI PLL Init: oci_biase_code %d")                                            \
  X(MSG_OCI_PLL_FAILED, "Rudiru OCI PLL Init failed: oci_biase_code %d")                              \
  X(MSG_ASIC_RANGE, "Rudiru PLL init refused for asic %d")                                            \
  X(MSG_UP_SIF, "ETP_ID_SIF power up PLL: asic %d pll %d speed %d")                                   \
  X(MSG_UP_OCI, "rudiru entry ETP_ID_OCI power up PLL")                                               \
  X(MSG_UP_NIF, "rudiru entry ETP_ID_NIF init power up PLL")                                          \
  X(MSG_TBL_BGR, "%s BGR %d asic %d Init done with rc=%d bias_code=%#X")                              \
  X(MSG_TBL_NO_ORDER, "Rudiru PLL init order is not specified for %s asic %d")                        \
  X(MSG_TBL_PLL, "Rudiru %s PLL Init for inst %d asic %d core %d with bias_code %#x (bgr %d)")        \
  X(MSG_TBL_PLL_FAILED, "Rudiru PLL Init Failure with rc %d  for asic %d core %d pll_inst %d")        \
  X(MSG_TBL_PLL_DONE, "Etoups  PLL  init sucess for asic %d core %d pll_inst %d")                     \
  X(MSG_TBL_UP_START, "%s rudiru entry power up PLL start")                                           \
  X(MSG_TBL_CHANNELS, "%s asic %d core %d pll_inst %d num_pll_ch %d")                                 \
  X(MSG_TBL_DOWN, "%s asic %d core %d pll_inst %d pll_ch %d power down start")                        \
  X(MSG_TBL_DOWN_END, "%s asic %d core %d pll_inst %d pll_ch %d power down end (rc %d)")              \
  X(MSG_TBL_UP, "%s asic %d core %d pll_inst %d pll_ch %d power up start")                            \
  X(MSG_TBL_UP_END,                                                                                   \
    "%s asic %d core %d pll_inst %d pll_ch %d power up end (rc %d) with speed %d left_en %d "         \
    "right_en %d")
VTLOG_MESSAGES(pll_msgs, PLL_MSGS)

using sd::error;
using sd::notice;

template <typename... Args>
void trace(sd::level lv, unsigned id, Args... args) {
  sd::trace(lv, pll_msgs, id, args...);
}

// The version of the SerDes IP core this library is built against.
constexpr u32 kSdkVersion[3] = {0, 9, 43};
// Number of MCU status polls, with 1 ms between them. A quad that never reports ready is given up
// after roughly a second plus the time taken by the status calls.
constexpr int kReadyPolls = 1000;
// The AND equals 0xFF only when both members have all eight low bits set. For example, core 0xFF
// with pll 0xFF ends the order, but core 0xFF with pll 2 does not.
constexpr u32 kPllLast = 0xFF;  // a (core, PLL) pair whose AND is this ends an order

// The BGR and PLL state of the fixed interfaces: bias codes are process-wide
// (the last NIF initialisation wins), the NIF done flag is per ASIC.
u32 g_nif_bias_code = 0;
u32 g_sif_bias_code = 0;
u32 g_oci_bias_code = 0;
// Indexed by ASIC number, so every path that reads or sets it first passes refused(). Once set,
// the NIF start-up is skipped, even if the earlier run failed.
u32 g_nif_pll_init_done[sd::kAsics] = {};

// The registered callback zeroes all bias codes and the per-ASIC done flags, so the next NIF
// start-up runs again. It also drops the side-table choice, so side() reads 0 until the pointers
// are set again.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  g_nif_bias_code = g_sif_bias_code = g_oci_bias_code = 0;
  for (u32& done : g_nif_pll_init_done) done = 0;
  en_left_nif_pll_side = en_right_nif_pll_side = nullptr;
  en_left_sif_pll_side = en_right_sif_pll_side = nullptr;
  en_left_oci_pll_side = en_right_oci_pll_side = nullptr;
});

// The fixed interfaces all use core 0. Only the descriptor-driven paths pass a core.
etp_module_handle* handle(u32 kind, u32 module, u32 instance, u32 asic, u32 core = 0) {
  return norvane_rudiru_get_module_handle(kind, module, instance, asic, core);
}

u32 quad_number(const etp_module_handle* h) {
  // A null handle or one without module info yields quad 0 in the traces, which cannot be told
  // apart from a real quad 0.
  const auto* info = h ? static_cast<const rudiru_module_info*>(h->user_info) : nullptr;
  return info ? info->instance : 0;
}

// One step of the quad start-up: traced, and its failure traced with the step.
bool quad_step_failed(u32 status, unsigned failed_msg, u32 quad) {
  if (status != 0) trace(error, failed_msg, quad, status);
  return status != 0;
}

// A band-gap reference started and its bias code read (the start-up's own
// status is not used): the read's status.
u32 bgr_start(etp_module_handle* h, u32 refclk_dir, u32 left_en, u32 right_en, u32* code) {
  // The code is zeroed after the start-up so that a value written by it cannot pass for the
  // read's. If the read writes nothing, 0 is what the caller stores.
  etp_bgr_init(h, refclk_dir, left_en, right_en, code);
  *code = 0;
  return etp_bgr_read_bias_code(h, code);
}

// The done flags cover ASIC numbers below kAsics: others are refused, traced.
bool refused(u32 asic) {
  if (asic < sd::kAsics) return false;
  trace(error, MSG_ASIC_RANGE, asic);
  return true;
}

// Runs the ASIC's NIF BGR and PLL start-up unless done; 0 or its failure.
u32 nif_plls_first(u32 asic, unsigned done_msg, bool with_asic) {
  // A set flag returns 0 without calling the NIF start-up. Otherwise the NIF start-up's own
  // refusal, flag check and failure codes pass through. The done trace always shows rc 0 here;
  // with_asic picks the format that also takes the ASIC.
  if (g_nif_pll_init_done[asic]) return 0;
  const u32 rc = norvane_rudiru_serdes_nif_pll_init(asic);
  if (rc != 0) {
    trace(error, MSG_NIF_FIRST_FAILED, rc);
    return rc;
  }
  if (with_asic)
    trace(notice, done_msg, asic, rc);
  else
    trace(notice, done_msg, rc);
  return 0;
}

// The fixed PLL set of an interface kind: the handle kind, how many PLL
// instances, the hold between power-down and power-up, the side tables.
struct pll_set {
  // Handle kind used for the PLL handles. SLI maps to the SIF set, so SLI power-up drives SIF PLL
  // instances.
  u32 handle_kind;
  u32 instances;
  // Milliseconds between powering a channel down and powering it up again.
  u32 hold_ms;
  // Address of one of the en_* pointers below, so a table chosen later is seen without rebuilding
  // the set.
  u32** left;
  u32** right;
};
const pll_set* pll_set_of(u32 kind) {
  // NIF has 3 instances with a 10 ms hold, OCI 1 with 1 ms, and SIF 2 with 1 ms. A full NIF
  // power-up therefore sleeps at least 30 ms.
  static const pll_set kNif{ETP_ID_NIF, 3, 10, &en_left_nif_pll_side, &en_right_nif_pll_side};
  static const pll_set kOci{ETP_ID_OCI, 1, 1, &en_left_oci_pll_side, &en_right_oci_pll_side};
  static const pll_set kSif{ETP_ID_SIF, 2, 1, &en_left_sif_pll_side, &en_right_sif_pll_side};  // SLI too
  switch (kind) {
    case ETP_ID_NIF:
      return &kNif;
    case ETP_ID_OCI:
      return &kOci;
    case ETP_ID_SIF:
    case ETP_ID_SLI:
      return &kSif;
    default:
      return nullptr;
  }
}
// A PLL instance's side enable; a table not yet chosen reads as off.
u32 side(u32* const* table, u32 instance) { return *table ? (*table)[instance] : 0; }

// The (core, PLL) pairs of an order: up to the terminator or the full length.
template <typename Fn>
void each_pll(const rudiru_core_pll* order, Fn fn) {
  // An order without a terminator is cut at RUDIRU_PLL_ORDER entries, so a shorter array must
  // carry the terminator.
  for (u32 i = 0; i < RUDIRU_PLL_ORDER && (order[i].core & order[i].pll) != kPllLast; ++i)
    fn(order[i].core, order[i].pll);
}

// The descriptor's PLL order of an interface, traced when missing.
const rudiru_core_pll* pll_order(u32 cls, u32 asic, u32 kind) {
  const rudiru_core_pll* order = rudiru_asic_get_pll_init_order(cls, asic);
  // Both callers return 1 for a missing order. pll_init then leaves its done flag untouched, so it
  // runs again.
  if (!order) trace(error, MSG_TBL_NO_ORDER, sd::kind_name(kind), asic);
  return order;
}

}  // namespace

extern "C" {

// Per-instance left/right enables, one entry per instance count in pll_set_of: 3 NIF, 2 SIF, 1
// OCI. NIF instance 0 is left only; instances 1 and 2 are right only.
u32 VK_left_pll_nif[3] = {1, 0, 0};
u32 VK_right_pll_nif[3] = {0, 1, 1};
u32 VK_left_pll_sif[2] = {0, 1};
u32 VK_right_pll_sif[2] = {1, 1};
u32 VK_left_pll_oci[1] = {0};
u32 VK_right_pll_oci[1] = {1};
// While these stay null, side() gives 0 for both sides. A table set here must hold at least the
// set's instance count.
u32* en_left_nif_pll_side = nullptr;
u32* en_right_nif_pll_side = nullptr;
u32* en_left_sif_pll_side = nullptr;
u32* en_right_sif_pll_side = nullptr;
u32* en_left_oci_pll_side = nullptr;
u32* en_right_oci_pll_side = nullptr;

// The steps run in a fixed order: mailbox init, MCU disabled, firmware written, MCU enabled, then
// ready polling. The first failing step returns its status, and later steps are not tried. The
// result is 0 only when the MCU reported ready.
s32 norvane_rudiru_quad_init(etp_module_handle* h, const u8* image, u32 size) {
  const u32 quad = quad_number(h);
  trace(notice, MSG_INIT_MAILBOX);
  u32 st = etp_mbmain_init(h);
  if (quad_step_failed(st, MSG_QUAD_MBMAIN, quad)) return static_cast<s32>(st);
  trace(notice, MSG_DISABLE_MCU);
  st = etp_sys_enable_serdes_mcu(h, 0);
  if (quad_step_failed(st, MSG_QUAD_DISABLE, quad)) return static_cast<s32>(st);
  trace(notice, MSG_DOWNLOAD);
  // Without an image the quad keeps what its MCU memory holds.
  st = image ? etp_sys_download_binary_fw(h, image, size) : 0;
  if (quad_step_failed(st, MSG_QUAD_DOWNLOAD, quad)) return static_cast<s32>(st);
  trace(notice, MSG_ENABLE_MCU);
  st = etp_sys_enable_serdes_mcu(h, 1);
  if (quad_step_failed(st, MSG_QUAD_ENABLE, quad)) return static_cast<s32>(st);
  trace(notice, MSG_CHECK_READY);
  int tries = kReadyPolls;
  // Post-decrement sets the trace counts. A first poll that succeeds traces 999. After 1000 failed
  // polls, tries ends at -1, and that is what the not-ready trace shows.
  while (tries-- > 0) {
    st = etp_sys_get_serdes_mcu_status(h);
    if (st == 0) {
      trace(notice, MSG_QUAD_READY, quad, tries);
      break;
    }
    zt_msleep(1);
  }
  if (st != 0) trace(error, MSG_QUAD_NOT_READY, quad, st, tries);
  // The version is only reported, also for a quad that never became ready.
  trace(notice, MSG_SDK_VERSION, kSdkVersion[0], kSdkVersion[1], kSdkVersion[2]);
  u32 version[3] = {};
  // The array is zeroed, so a call that writes nothing traces version 0 0 0.
  etp_sys_get_firmware_version(h, version);
  trace(notice, MSG_FW_VERSION, version[0], version[1], version[2]);
  return static_cast<s32>(st);
}

u32 norvane_rudiru_serdes_nif_pll_init(u32 asic) {
  // An ASIC outside the range returns 1. A completed ASIC returns 0 at once, even if its earlier
  // run failed.
  if (refused(asic)) return 1;
  if (g_nif_pll_init_done[asic]) return 0;
  // NIF BGR: reference-clock direction 1, right side only. SIF BGR: direction 0, right side only.
  // Each stores its code in the process-wide variable, which replaces any other ASIC's value.
  u32 rc = bgr_start(handle(ETP_ID_NIF, RUDIRU_MOD_BGR, 0, asic), 1, 0, 1, &g_nif_bias_code);
  trace(notice, MSG_BGR_NIF, rc, g_nif_bias_code);
  rc = bgr_start(handle(ETP_ID_SIF, RUDIRU_MOD_BGR, 0, asic), 0, 0, 1, &g_sif_bias_code);
  trace(notice, MSG_BGR_SIF, rc, g_sif_bias_code);
  // OCI reuses the NIF bias code, so OCI PLL init depends on this function having run.
  g_oci_bias_code = g_nif_bias_code;
  u32 st = 0;
  // All three NIF PLLs take the NIF bias code. The loop stops at the first failure, which leaves
  // the later PLLs uninitialised.
  for (u32 pll = 0; pll < 3 && st == 0; ++pll) {
    etp_module_handle* h = handle(ETP_ID_NIF, RUDIRU_MOD_PLL, pll, asic);
    trace(notice, MSG_NIF_PLL);
    st = etp_pll_init(h, g_nif_bias_code);
  }
  // Done also after a failure: later calls do not retry.
  g_nif_pll_init_done[asic] = 1;
  if (st != 0) {
    trace(notice, MSG_PLL_FAILURE);
    return 1;
  }
  // rc holds only the SIF BGR read status, since the NIF read status was overwritten. For example,
  // a failed NIF read followed by a good SIF read returns 0.
  return rc;
}

u32 norvane_rudiru_serdes_sif_pll_init(u32 asic) {
  if (refused(asic)) return 1;
  // Runs the NIF BGR and PLL start-up first, because the SIF PLLs take the NIF bias code it sets.
  if (const u32 rc = nif_plls_first(asic, MSG_NIF_FIRST_DONE, false)) return rc;
  u32 st = 0;
  for (u32 pll = 0; pll < 2; ++pll) {
    etp_module_handle* h = handle(ETP_ID_SIF, RUDIRU_MOD_PLL, pll, asic);
    trace(notice, MSG_SIF_PLL);
    st = etp_pll_init(h, g_nif_bias_code);
    // A failure on PLL 0 returns before PLL 1 is tried. Otherwise the result is PLL 1's status.
    if (st != 0 && pll == 0) return 1;
  }
  return st != 0 ? 1 : 0;
}

u32 norvane_rudiru_serdes_oci_pll_init(u32 asic) {
  if (refused(asic)) return 1;
  // Ensures g_oci_bias_code has been copied from the NIF code. Before that it is 0, or 0 again
  // after a reset.
  if (const u32 rc = nif_plls_first(asic, MSG_NIF_BEFORE_OCI, true)) return rc;
  etp_module_handle* h = handle(ETP_ID_OCI, RUDIRU_MOD_PLL, 0, asic);
  trace(notice, MSG_OCI_PLL, g_oci_bias_code);
  if (etp_pll_init(h, g_oci_bias_code) != 0) {
    trace(error, MSG_OCI_PLL_FAILED, g_oci_bias_code);
    return 1;
  }
  return 0;
}

u32 norvane_rudiru_serdes_pll_power_up(u32 asic, u32 kind, u32 channel, u32 speed) {
  const pll_set* set = pll_set_of(kind);
  // Kinds other than NIF, OCI, SIF and SLI return 0 and touch no PLL.
  if (!set) return 0;
  if (set->handle_kind == ETP_ID_SIF)
    trace(notice, MSG_UP_SIF, asic, channel, speed);
  else
    trace(notice, set->handle_kind == ETP_ID_OCI ? MSG_UP_OCI : MSG_UP_NIF);
  // Only the last PLL's statuses reach the result.
  u32 down = 0, up = 0;
  for (u32 pll = 0; pll < set->instances; ++pll) {
    etp_module_handle* h = handle(set->handle_kind, RUDIRU_MOD_PLL, pll, asic);
    down = etp_pll_power_down(h, channel);
    zt_msleep(set->hold_ms);
    // Each instance is powered down on the same channel, held, then powered up with its own left
    // and right enables from the chosen side tables.
    up = etp_pll_power_up_speed(h, channel, speed, side(set->left, pll), side(set->right, pll));
  }
  // Returns the OR of the two statuses, so any nonzero bit from either call makes the result
  // nonzero.
  return up | down;
}

u32 norvane_rudiru_serdes_pll_init(u32 asic, u32 kind) {
  const u32 cls = rudiru_asic_get_asic_intf_type(kind);
  const char* name = sd::kind_name(kind);
  // The done flag is per interface class and ASIC. Several kinds sharing a class share a single
  // run.
  if (rudiru_asic_get_bgr_init_done(cls, asic)) return 0;
  u32 result = 0;
  const u32 bgrs = rudiru_asic_get_num_bgr(cls, asic);
  const u8* bgr_order = rudiru_asic_get_bgr_prog_order(cls, asic);
  // With no BGR order, no BGR is programmed, yet the PLLs below still start with whatever codes
  // are stored.
  for (u32 i = 0; bgr_order && i < bgrs; ++i) {
    const u32 bgr = bgr_order[i];
    u32 left_en = 0, right_en = 0, refclk_dir = 0;
    // BGRs without a configuration are skipped, and their stored bias codes are left as they were.
    if (!rudiru_asic_get_bgr_config(cls, asic, bgr, &left_en, &right_en, &refclk_dir)) continue;
    etp_module_handle* h = handle(kind, RUDIRU_MOD_BGR, bgr, asic);
    u32 code = 0;
    const u32 init = etp_bgr_init(h, refclk_dir, left_en, right_en, &code);
    if (init != 0) result = init;
    code = 0;
    const u32 read = etp_bgr_read_bias_code(h, &code);
    if (read != 0) result = read;
    // The code is stored even after a failed init or read. The PLLs served by this BGR then start
    // with it.
    rudiru_asic_set_bgr_bias_code(cls, asic, bgr, code);
    trace(notice, MSG_TBL_BGR, name, bgr, asic, read, code);
  }
  // PLLs run after all BGRs, because each reads the stored code of the BGR that serves it.
  const rudiru_core_pll* order = pll_order(cls, asic, kind);
  if (!order) return 1;
  each_pll(order, [&](u32 core, u32 pll) {
    const u32 bgr = rudiru_asic_get_bgr_inst_from_pll_inst(cls, asic, core, pll);
    const u32 code = rudiru_asic_get_bgr_bias_code(cls, asic, bgr);
    etp_module_handle* h = handle(kind, RUDIRU_MOD_PLL, pll, asic, core);
    trace(notice, MSG_TBL_PLL, name, pll, asic, core, code, bgr);
    const u32 st = etp_pll_init(h, code);
    if (st != 0) {
      trace(error, MSG_TBL_PLL_FAILED, st, asic, core, pll);
      // Failures do not stop the order, so result keeps the last nonzero status among BGR and PLL
      // steps.
      result = st;
    } else {
      trace(notice, MSG_TBL_PLL_DONE, asic, core, pll);
    }
  });
  // A failed run leaves the flag clear, so the next call repeats it.
  rudiru_asic_set_bgr_init_done(cls, asic, result == 0 ? 1 : 0);
  return result;
}

// Works in two passes: every channel of every PLL in the order goes down first, then after 1 ms
// every configured channel comes up. A channel without a configuration is left powered down.
u32 norvane_rudiru_serdes_pll_power_up_all(u32 asic, u32 kind) {
  const u32 cls = rudiru_asic_get_asic_intf_type(kind);
  const char* name = sd::kind_name(kind);
  const rudiru_core_pll* order = pll_order(cls, asic, kind);
  if (!order) return 1;
  trace(notice, MSG_TBL_UP_START, name);
  u32 result = 0;
  each_pll(order, [&](u32 core, u32 pll) {
    etp_module_handle* h = handle(kind, RUDIRU_MOD_PLL, pll, asic, core);
    const u32 channels = rudiru_asic_get_num_pll_ch(cls, asic, core, pll);
    trace(notice, MSG_TBL_CHANNELS, name, asic, core, pll, channels);
    for (u32 ch = 0; ch < channels; ++ch) {
      trace(notice, MSG_TBL_DOWN, name, asic, core, pll, ch);
      const u32 st = etp_pll_power_down(h, ch);
      trace(notice, MSG_TBL_DOWN_END, name, asic, core, pll, ch, st);
      // A failed power-down does not skip the power-up pass. Only the last nonzero status of
      // either pass is returned.
      if (st != 0) result = st;
    }
  });
  zt_msleep(1);
  each_pll(order, [&](u32 core, u32 pll) {
    etp_module_handle* h = handle(kind, RUDIRU_MOD_PLL, pll, asic, core);
    const u32 channels = rudiru_asic_get_num_pll_ch(cls, asic, core, pll);
    for (u32 ch = 0; ch < channels; ++ch) {
      u32 speed = 0, left_en = 0, right_en = 0;
      // The speed and side enables come per channel from the descriptor, not from the fixed side
      // tables used by pll_power_up.
      if (!rudiru_asic_get_pll_cfg(cls, asic, core, pll, ch, &speed, &left_en, &right_en)) continue;
      trace(notice, MSG_TBL_UP, name, asic, core, pll, ch);
      const u32 st = etp_pll_power_up_speed(h, ch, speed, left_en, right_en);
      trace(notice, MSG_TBL_UP_END, name, asic, core, pll, ch, st, speed, left_en, right_en);
      if (st != 0) result = st;
    }
  });
  return result;
}

}  // extern "C"
