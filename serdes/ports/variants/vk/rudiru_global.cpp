// ASIC-global SerDes and clock bring-up: the core-clock speed setting, the
// SerDes macro resets and stack-side steering, and the vendor initialisation
// of each interface (firmware file, quads and PLLs) under the ASIC's SerDes
// lock; with the ASIC's LED and debug-tool entry points.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dev_asic.h"
#include "platformapi.h"
#include "sd_kit.h"
#include "selva.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/stacking.h"
#include "ztime.h"

namespace {

// Each X(id, format) entry pairs a message id used by the traces below with its format, so the
// arguments a caller passes must follow that format's order: the step failures, for instance, pass
// the ASIC number and then the driver status.
#define GLOBAL_MSGS(X)                                                                              \
  X(MSG_FREQ_FAILED, "Error:TEV get asic frequency failed for ASIC %d")                             \
  X(MSG_FREQ, "NOTICE:ASIC core frequency is %d Mhz")                                               \
  X(MSG_SPEED_DONE, "NOTICE:ASIC speed Work around success for asic %d frequency %d")               \
  X(MSG_SPEED_FAILED, "Error:ASIC speed Work around failed for asic %d frequency %d")               \
  X(MSG_NO_RECORD, "Error:ASIC CFG is null")                                                        \
  X(MSG_GLOBAL_PROFILE, "Error:Global serdes init: serdes profile invalid")                         \
  X(MSG_CLK_PROFILE, "Error:Serdes profile invalid")                                                \
  X(MSG_SIF_ASSERT, "Error:SIF serdes core assert failed for ASIC %d, ecode %d\n")                  \
  X(MSG_SIF_DEASSERT, "Error:SIF serdes core De-assert failed for ASIC %d, ecode %d\n")             \
  X(MSG_NIF_ASSERT, "Error:NIF serdes core assert failed for ASIC %d, ecode %d\n")                  \
  X(MSG_NIF_DEASSERT, "Error:NIF serdes core De-assert failed for ASIC %d, ecode %d\n")             \
  X(MSG_OCI_ASSERT, "Error:OCI serdes core assert failed for ASIC %d, ecode %d\n")                  \
  X(MSG_OCI_DEASSERT, "Error:OCI serdes core De-assert failed for ASIC %d, ecode %d\n")             \
  X(MSG_APB_ASSERT, "Error:NIF serdes apb assert failed for ASIC %d, ecode %d\n")                   \
  X(MSG_APB_DEASSERT, "Error:NIF serdes apb De-assert failed for ASIC %d, ecode %d\n")              \
  X(MSG_SLI_TO_SERDES, "Error:SIF SifSerdesControl0_selSliToSerdes failed for ASIC %d, ecode %d\n") \
  X(MSG_SLI_NEW_MODE, "Error:SIF SifSerdesControl0_sliNewMode failed for ASIC %d, ecode %d\n")      \
  X(MSG_SEL_TX, "Error:SIF SifSerdesControl1_selTxSliPort failed for ASIC %d, ecode %d\n")          \
  X(MSG_SEL_RX, "Error:SIF SifSerdesControl1_selRxSliPort clear failed for ASIC %d, ecode %d\n")    \
  X(MSG_FEC_EAST, "Error:SIF Disable east fec failed for ASIC %d, ecode %d\n")                      \
  X(MSG_FEC_WEST, "Error:SIF Disable west fec failed for ASIC %d, ecode %d\n")                      \
  X(MSG_ERR_THRESHOLD, "Error:SIF set default err threshould failed for ASIC %d, ecode %d\n")       \
  X(MSG_FEC_DEFAULT, "Error:SIF set default fec failed for ASIC %d, ecode %d\n")                    \
  X(MSG_SLI_ENABLE, "Error:SifControl SLI enable for ASIC %d, ecode %d\n")                          \
  X(MSG_SLI_GLOBAL, "Error:SLI mac global control set failed for ASIC %d, ecode %d\n")              \
  X(MSG_NUG_SELECT, "Error:tev_nug_serdes_select: Failed for asic %d")                              \
  X(MSG_CLK_START, "NOTICE:SERDES INIT STARTED for ASIC %d\n")                                      \
  X(MSG_SLI_FAILED, "Error:SIF/SLI vendor init ext failed for ASIC %d, status %d\n")                \
  X(MSG_SLI_DONE, "NOTICE:SIF/SLI Serdes vendor init ext DONE ")                                    \
  X(MSG_NIF_FAILED, "Error:NIF vendor init ext failed for ASIC %d, status %d\n")                    \
  X(MSG_NIF_DONE, "NOTICE:NIF Serdes vendor init ext DONE ")                                        \
  X(MSG_OCI_FAILED, "Error:OCI vendor init ext failed for ASIC %d, status %d\n")                    \
  X(MSG_OCI_DONE, "NOTICE:OCI Serdes vendor init ext DONE ")
// The global messages are traced through dp::trace with no level argument, unlike the vendor
// messages below, which go through vtrace with an explicit level.
VTLOG_MESSAGES(global_msgs, GLOBAL_MSGS)

#define VENDOR_MSGS(X)                                                                       \
  X(MSG_ASIC_RANGE, "%s vendor init refused for asic %d")                                    \
  X(MSG_PROFILE_FAILED, "%s asic %d error while profile initialization: %d")                 \
  X(MSG_PROFILE_DONE, "%s asic %d succesfful profile initialization")                        \
  X(MSG_WORKER_PROFILE_FAILED, "Error performing profile initialization: %d")                \
  X(MSG_WORKER_PROFILE_DONE, "succesfful profile initialization")                            \
  X(MSG_NIF_START, "NIF Rudiru Serdes quad-pll init start")                                  \
  X(MSG_NIF_QUAD, "Nif Quad %d init done with rc=%d")                                        \
  X(MSG_NIF_PLL0, "Nif PLL 0 power up rc=%d")                                                \
  X(MSG_NIF_PLL1, "Nif PLL 1 power up rc=%d")                                                \
  X(MSG_VENDOR_FAILED, "Error performing vendor  initialization: %d")                        \
  X(MSG_WA_FAILED, "Error enabling serdes lane workaround:%d")                               \
  X(MSG_SIF_PLL, "SIF Rudiru Serdes pll init done with rc=%d")                               \
  X(MSG_SIF_QUAD, "Sif Quad%d init done with rc=%d")                                         \
  X(MSG_SIF_FAILED, "Error performing vendor SIF initialization: %d")                        \
  X(MSG_OCI_PROFILE_FAILED, "Error performing profile initialization: profile %d status %d") \
  X(MSG_OCI_PLL, "Rudiru Serdes OCI PLL init done with rc=%d")                               \
  X(MSG_OCI_PROFILE, "Invalid profile %d for Rudiru OCI")                                    \
  X(MSG_OCI_QUAD, "Rudiru OCI Quad %d init done with rc=%d")                                 \
  X(MSG_OCI_WORKER_FAILED, "Error performing vendor OCI initialization: %d")                 \
  X(MSG_TBL_UNSUPPORTED, "ETP_ID_TYPE %d is not supported for profile %d")                   \
  X(MSG_TBL_PROFILE_FAILED, "Error performing profile initialization: %d for %s")            \
  X(MSG_TBL_PLL, "%s Asic Num: %d Rudiru Serdes pll init done with rc = %d")                 \
  X(MSG_TBL_QUAD, "%s Quad%d asic %d core %d init done with rc=%d")                          \
  X(MSG_TBL_UP_START, "Start %s serdes PLL power up for asic %d")                            \
  X(MSG_TBL_UP_END, "End %s serdes PLL power up for asic %d  with rc %d")
VTLOG_MESSAGES(vendor_msgs, VENDOR_MSGS)

using sd::error;
using sd::notice;

// Sends a vendor message at the level the caller picks, so every vendor-side trace uses the same
// table and only the id and its arguments change per call site.
template <typename... Args>
void vtrace(sd::level lv, unsigned id, Args... args) {
  sd::trace(lv, vendor_msgs, id, args...);
}

// ---------------------------------------------------------------------------
// Core clock

struct speed_code_row {
  // A core frequency in MHz and the speed code written for it, e.g. a 375 MHz core gets code 0.
  u32 mhz, code;
};
constexpr speed_code_row kSpeedCodes[] = {{250, 2}, {375, 0}, {500, 1}};

// ---------------------------------------------------------------------------
// Global SerDes set-up: one row per driver call, in order, with the message
// of its failure and the wait after it.

struct global_step {
  // Runs one driver call for the record's ASIC and returns its status; a status other than
  // ERR_ASIC_SW_OK stops the whole sequence.
  tev_status (*run)(const dev_asic_cfg& cfg);
  // The global message traced with the ASIC and the failing status.
  unsigned failed;
  // Microseconds slept after the call succeeds: 1 after each reset assert, 0 elsewhere, so the
  // deassert never directly follows the assert.
  u32 wait_us;
};
// The write form of the stack-side accessors.
tev_status write_word(tev_status (*op)(u32, u32, u32, u32*, u32), u32 asic, u32 value) {
  // The accessor takes a pointer and a count, so the value is passed as a one-word buffer on the
  // stack, with zero for the two middle arguments.
  return op(asic, 0, 0, &value, 1);
}
// Copies the two-word selection into a local buffer because the accessor takes a non-const
// pointer; the count passed is 1.
tev_status write_selection(tev_status (*op)(u32, u32, u32, u32*, u32), u32 asic, const u32 (&sel)[2]) {
  u32 words[2] = {sel[0], sel[1]};
  return op(asic, 0, 0, words, 1);
}
// The order matters: each macro's reset is asserted then released before the next, and the
// stack-side steering and FEC settings run only after all resets are released.
const global_step kGlobalSteps[] = {
    {[](const dev_asic_cfg& c) { return tev_sif_serdes_reset(c.asic, 0, 0, 1); }, MSG_SIF_ASSERT, 1},
    {[](const dev_asic_cfg& c) { return tev_sif_serdes_reset(c.asic, 0, 0, 0); }, MSG_SIF_DEASSERT, 0},
    {[](const dev_asic_cfg& c) { return tev_nif_serdes_reset(c.asic, 0, 0, 1); }, MSG_NIF_ASSERT, 1},
    {[](const dev_asic_cfg& c) { return tev_nif_serdes_reset(c.asic, 0, 0, 0); }, MSG_NIF_DEASSERT, 0},
    {[](const dev_asic_cfg& c) { return tev_oci_serdes_reset(c.asic, 0, 0, 1); }, MSG_OCI_ASSERT, 1},
    {[](const dev_asic_cfg& c) { return tev_oci_serdes_reset(c.asic, 0, 0, 0); }, MSG_OCI_DEASSERT, 0},
    {[](const dev_asic_cfg& c) { return tev_nif_serdes_apb_int_reset(c.asic, 0, 0, 1); }, MSG_APB_ASSERT, 1},
    {[](const dev_asic_cfg& c) { return tev_nif_serdes_apb_int_reset(c.asic, 0, 0, 0); }, MSG_APB_DEASSERT,
     0},
    {[](const dev_asic_cfg& c) { return write_word(tev_sif_serdes_control_sli_to_serdes, c.asic, 255); },
     MSG_SLI_TO_SERDES, 0},
    {[](const dev_asic_cfg& c) { return write_word(tev_sif_serdes_control_sli_new_mode, c.asic, 1); },
     MSG_SLI_NEW_MODE, 0},
    {[](const dev_asic_cfg& c) {
       // With sel_tx clear the step writes nothing and reports success, so the sequence moves on.
       return c.sel_tx ? write_selection(tev_sif_serdes_control_sel_tx_sli_port, c.asic, c.tx_sli_port_sel)
                       : ERR_ASIC_SW_OK;
     },
     MSG_SEL_TX, 0},
    {[](const dev_asic_cfg& c) {
       // Same rule for the receive side, driven by sel_rx and rx_sli_port_sel.
       return c.sel_rx ? write_selection(tev_sif_serdes_control_sel_rx_sli_port, c.asic, c.rx_sli_port_sel)
                       : ERR_ASIC_SW_OK;
     },
     MSG_SEL_RX, 0},
    {[](const dev_asic_cfg& c) { return tev_sif_set_fec_enable_east(c.asic, 0, 0); }, MSG_FEC_EAST, 0},
    {[](const dev_asic_cfg& c) { return tev_sif_set_fec_enable_west(c.asic, 0, 0); }, MSG_FEC_WEST, 0},
    {[](const dev_asic_cfg& c) { return tev_sif_set_default_err_threshold(c.asic, 0); }, MSG_ERR_THRESHOLD,
     0},
    {[](const dev_asic_cfg& c) { return tev_sif_fec_set_default_config0(c.asic, 0); }, MSG_FEC_DEFAULT, 0},
    {[](const dev_asic_cfg& c) { return tev_sli_sifcontrol_enable(c.asic); }, MSG_SLI_ENABLE, 0},
    {[](const dev_asic_cfg& c) { return tev_sli_mac_global_control(c.asic); }, MSG_SLI_GLOBAL, 0},
};
constexpr u32 kNugSerdesBit = 2;

// The profile the record points at; 0, traced, when it points nowhere.
u32 profile_of(const dev_asic_cfg& cfg, unsigned missing_msg) {
  // A null profile pointer is traced with the caller's message and read as profile 0, so the
  // callers carry on instead of failing.
  if (cfg.profile) return *cfg.profile;
  dp::trace(global_msgs, missing_msg);
  return 0;
}

// ---------------------------------------------------------------------------
// Vendor initialisation

constexpr char kFirmwareName[] = "zemravk_ip.bin";
// Size of each path buffer, terminating null included.
constexpr size_t kPathSize = 256;

// The SerDes tools base and the two paths built from it.
struct paths {
  // Holds the pointer getenv returned, or an empty string when the variable is unset; it is not
  // copied.
  const char* base = "";
  // "<base>/usr/lykos/conf", or empty when that did not fit, which makes every firmware read fail.
  char conf_dir[kPathSize] = {};
  // Rebuilt by every read_firmware call as "<conf_dir>/<name>".
  char firmware[kPathSize] = {};
};
// Shared by all vendor-init calls and cleared at the start of each one, so no path survives from a
// previous interface.
paths g_paths;

// Reads a firmware file of the configuration directory: 0, or -1 when it
// cannot be read (also when its path does not fit: a cut path names
// another file). The file has no header to check: its bytes go to the quads'
// MCU memory as they are.
s32 read_firmware(const char* name, u8** image, u32* size) {
  // Length check counts the slash and requires room for the null: a 241-character directory plus
  // the 14-character firmware name gives 256, which is rejected, while 240 gives 255 and fits.
  if (!name) return -1;
  const size_t dir = strlen(g_paths.conf_dir), file = strlen(name);
  if (dir + 1 + file >= sizeof g_paths.firmware) return -1;
  memcpy(g_paths.firmware, g_paths.conf_dir, dir);
  g_paths.firmware[dir] = '/';
  // Copies file + 1 bytes so the name's terminating null ends the path.
  memcpy(g_paths.firmware + dir + 1, name, file + 1);
  // Returns the reader's status unchanged; on success the image and size outputs are what
  // release_firmware later frees and zeroes.
  return norvane_rudiru_serdes_read_firmware(g_paths.firmware, size, image);
}

// Can run when nothing is held: the pointer test skips the free, and the size is zeroed either way
// so quad init never sees a stale length.
void release_firmware() {
  if (etp_firmware_vk) __selva_free(etp_firmware_vk, "Vendor");
  etp_firmware_vk = nullptr;
  etp_firmware_vk_size = 0;
}

// The constant exists only so that the reset callback is registered during static initialisation;
// the callback drops the held image and clears the paths.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  release_firmware();
  g_paths = paths{};
});

// The quads of an interface kind initialised with the held image; each
// quad's status is ORed into the running status, which its trace shows. The
// OR of the quads' own statuses: a quad that took no firmware or whose
// microcontroller did not start.
u32 init_quads(u32 kind, u32 asic, u32 first, u32 last, u32& running, unsigned msg) {
  // Example: with running at 1 and quad statuses 0, 4, 0, the traces show 1, 5, 5 and the function
  // returns 4, so the caller can tell the quads' own failures apart from earlier ones.
  u32 quads = 0;
  for (u32 quad = first; quad <= last; ++quad) {
    // The last argument is the core, always 0 here.
    etp_module_handle* h = norvane_rudiru_get_module_handle(kind, RUDIRU_MOD_QUAD, quad, asic, 0);
    const u32 st = static_cast<u32>(norvane_rudiru_quad_init(h, etp_firmware_vk, etp_firmware_vk_size));
    quads |= st;
    running |= st;
    vtrace(notice, msg, quad, running);
  }
  return quads;
}

// The stack side by profile: which quads of which kind, and the PLL speed.
struct stack_row {
  // The profile set tested with sd::in_set; the first row whose set holds the profile is the only
  // one used.
  u32 profiles;
  u32 kind;
  // Inclusive quad range, e.g. 1 to 2 initialises two quads.
  u32 first_quad, last_quad;
  // Passed as the last argument of the PLL power-up for that kind.
  u32 speed;
};
constexpr stack_row kStackRows[] = {
    {sd::kSifProfiles, ETP_ID_SIF, 1, 2, 0},
    {1u << 6, ETP_ID_SLI, 0, 2, 0},
    {1u << 12, ETP_ID_SLI, 0, 2, 2},
};

// The worker profile initialisation with its two traces.
u32 worker_profile_init(u32 profile) {
  // Status 0 means success; any other value is traced as an error and handed back.
  const u32 st = rudiru_serdes_profile_init(profile);
  if (st != 0)
    vtrace(error, MSG_WORKER_PROFILE_FAILED, st);
  else
    vtrace(notice, MSG_WORKER_PROFILE_DONE);
  return st;
}

}  // namespace

extern "C" {

// The firmware image held between read_firmware in dev_serdes_vendor_init_ext and the worker that
// consumes it; each worker releases it before returning.
u8* etp_firmware_vk = nullptr;
u32 etp_firmware_vk_size = 0;

// Looks up the core frequency and writes the speed code of the first matching row; a frequency not
// in the table, such as 400 MHz, writes nothing and answers DEV_PORT_OK.
u32 dev_asic_speed_config_wa(u32 asic) {
  u32 mhz = 0;
  tev_status st = tev_get_asic_core_freq_in_mhz(asic, &mhz);
  // A failed frequency read is traced with the ASIC and mapped to a port return code.
  if (st != ERR_ASIC_SW_OK) return dp::mapped(st, global_msgs, MSG_FREQ_FAILED, asic);
  dp::trace(global_msgs, MSG_FREQ, mhz);
  for (const speed_code_row& row : kSpeedCodes) {
    if (row.mhz != mhz) continue;
    st = tev_asic_tre_device_control_set_speed_config(asic, row.code);
    dp::trace(global_msgs, st == ERR_ASIC_SW_OK ? MSG_SPEED_DONE : MSG_SPEED_FAILED, asic, mhz);
    return dev_port_ret_code(st);
  }
  return DEV_PORT_OK;
}

// Runs every global step in table order and stops at the first failure, returning that driver
// status mapped; a null record is refused before anything runs.
u32 dev_asic_global_serdes_init(const dev_asic_cfg* cfg) {
  if (!cfg) {
    dp::trace(global_msgs, MSG_NO_RECORD);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // Read before the steps run, so a missing profile is traced once and later treated as 0.
  const u32 profile = profile_of(*cfg, MSG_GLOBAL_PROFILE);
  for (const global_step& step : kGlobalSteps) {
    const tev_status st = step.run(*cfg);
    if (st != ERR_ASIC_SW_OK) return dp::mapped(st, global_msgs, step.failed, cfg->asic, st);
    if (step.wait_us) zt_usleep(step.wait_us);
  }
  // Profile 12 alone also selects the NUG SerDes through bit 2.
  if (profile == 12) {
    const tev_status st = tev_nug_serdes_select(cfg->asic, 0, 0, kNugSerdesBit, 1);
    if (st != ERR_ASIC_SW_OK) return dp::mapped(st, global_msgs, MSG_NUG_SELECT, cfg->asic);
  }
  // Stub profiles also get the debug thread and a profile initialisation; the result of that is
  // not checked.
  if (sd::in_set(profile, sd::kStubProfiles)) dev_serdes_profile_init_ext(profile, cfg->asic);
  return DEV_PORT_OK;
}

// Brings up the three interfaces in order, SLI, then NIF, then OCI; only an SLI failure stops the
// sequence early, and nothing after it runs.
u32 dev_asic_serdes_clk_init(const dev_asic_cfg* cfg) {
  if (!cfg) {
    dp::trace(global_msgs, MSG_NO_RECORD);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 asic = cfg->asic;
  const u32 profile = profile_of(*cfg, MSG_CLK_PROFILE);
  dp::trace(global_msgs, MSG_CLK_START, asic);
  u32 st = dev_serdes_vendor_init_ext(profile, asic, DEV_SERDES_SLI);
  if (st != 0) {
    dp::trace(global_msgs, MSG_SLI_FAILED, asic, st);
    return st;
  }
  dp::trace(global_msgs, MSG_SLI_DONE);
  // The OCI step runs whatever the network side answers; a network side
  // left down is still the answer, so that the host tries the ASIC again.
  const u32 nif = dev_serdes_vendor_init_ext(profile, asic, DEV_SERDES_NIF);
  if (nif != 0) dp::trace(global_msgs, MSG_NIF_FAILED, asic, nif);
  dp::trace(global_msgs, MSG_NIF_DONE);
  st = dev_serdes_vendor_init_ext(profile, asic, DEV_SERDES_OCI);
  if (st != 0) {
    dp::trace(global_msgs, MSG_OCI_FAILED, asic, st);
    // A NIF failure takes precedence over the OCI one: NIF 3 with OCI 5 answers 3, and NIF 0 with
    // OCI 5 answers 5.
    return nif != 0 ? nif : st;
  }
  dp::trace(global_msgs, MSG_OCI_DONE);
  // 0 only when NIF and OCI both came up, since the SLI step already returned on failure.
  return nif;
}

// Refuses an ASIC number outside sd::kAsics before touching any lock or path.
u32 dev_serdes_vendor_init_ext(u32 profile, u32 asic, u32 intf) {
  const u32 kind = dev_serdes_get_etp_id(intf);
  if (asic >= sd::kAsics) {
    vtrace(error, MSG_ASIC_RANGE, sd::kind_name(kind), asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // A nonzero lock-setup status is returned as is, and none of the initialisation below runs.
  if (const u32 st = sd::serdes_lock_init(asic)) return st;
  const char* base = getenv("SW_TARVO_BASE");
  // Paths are rebuilt here on every call, so a changed SW_TARVO_BASE takes effect on the next
  // interface.
  g_paths = paths{};
  g_paths.base = base ? base : "";
  // Stub profiles set the shared mailbox_id to 1 before the profile is initialised.
  if (sd::in_set(profile, sd::kStubProfiles)) mailbox_id = 1;
  const u32 profile_st = rudiru_serdes_profile_init(profile);
  if (profile_st != 0)
    vtrace(error, MSG_PROFILE_FAILED, sd::kind_name(kind), asic, profile_st);
  else
    vtrace(notice, MSG_PROFILE_DONE, sd::kind_name(kind), asic);
  const char* descriptor_fw = rudiru_asic_get_fw_name(asic);
  const int n = snprintf(g_paths.conf_dir, sizeof g_paths.conf_dir, "%s/usr/lykos/conf", g_paths.base);
  // A failed or cut snprintf leaves conf_dir empty, which makes conf_ok false and every firmware
  // read below count as failed.
  if (n < 0 || static_cast<size_t>(n) >= sizeof g_paths.conf_dir) g_paths.conf_dir[0] = '\0';
  const bool conf_ok = g_paths.conf_dir[0] != '\0';

  // The profile set-up and path building above run outside the ASIC lock; only the firmware read
  // and the interface initialisation are serialised.
  sd::asic_lock(asic);
  // Unknown interface values fall to default and answer the profile status without reading any
  // firmware.
  u32 result = profile_st;
  switch (intf) {
    case DEV_SERDES_NIF:
    case DEV_SERDES_SIF:
    case DEV_SERDES_SLI:
    case DEV_SERDES_OCI: {
      // The image is read into the shared globals for the worker to pass to its quads; the worker
      // frees it.
      const s32 rd = conf_ok ? read_firmware(kFirmwareName, &etp_firmware_vk, &etp_firmware_vk_size) : -1;
      const u32 worker = intf == DEV_SERDES_NIF   ? dev_rudiru_nif_serdes_vendor_init(profile, asic)
                         : intf == DEV_SERDES_OCI ? dev_rudiru_oci_serdes_vendor_init(profile, asic)
                                                  : dev_rudiru_sif_serdes_vendor_init(profile, asic);
      // A failed read is -1, so the result becomes 0xFFFFFFFF whatever the worker answered.
      result = worker | static_cast<u32>(rd);
      break;
    }
    case DEV_SERDES_RMT:
    case DEV_SERDES_DPP: {
      u8* image = nullptr;
      u32 size = 0;
      // These interfaces read the firmware named by the ASIC descriptor into a local buffer, freed
      // right after the worker returns.
      const s32 rd = conf_ok ? read_firmware(descriptor_fw, &image, &size) : -1;
      result = dev_rudiru_serdes_vendor_init(profile, kind, asic, image, size) | static_cast<u32>(rd);
      if (image) __selva_free(image, "Vendor");
      break;
    }
    default:
      break;
  }
  sd::asic_unlock(asic);
  return result;
}

// The profile status is only traced: for NIF profiles it is replaced by the quad and PLL failures,
// and otherwise it shows up only in the final error trace; the return is the failures ORed with
// the workaround status.
u32 dev_rudiru_nif_serdes_vendor_init(u32 profile, u32 asic) {
  u32 st = rudiru_serdes_profile_init(profile);
  if (st != 0) vtrace(error, MSG_WORKER_PROFILE_FAILED, st);
  vtrace(notice, MSG_NIF_START);
  u32 failed = 0;  // quads and PLLs that did not come up
  if (sd::in_set(profile, sd::kNifProfiles)) {
    // The PLL side selections are set before the quads are initialised and the PLLs powered up.
    en_right_nif_pll_side = VK_right_pll_nif;
    en_left_nif_pll_side = VK_left_pll_nif;
    const u32 quads = init_quads(ETP_ID_NIF, asic, 0, 2, st, MSG_NIF_QUAD);
    const u32 pll0 = norvane_rudiru_serdes_pll_power_up(asic, ETP_ID_NIF, 0, 0);
    vtrace(notice, MSG_NIF_PLL0, pll0);
    // The second PLL is powered up with 8 as its last argument, the first with 0.
    const u32 pll1 = norvane_rudiru_serdes_pll_power_up(asic, ETP_ID_NIF, 1, 8);
    vtrace(notice, MSG_NIF_PLL1, pll1);
    failed = quads | pll0 | pll1;
    st = failed;
  }
  // Dropped after the quads have taken it, and also when no quad ran, so the image never outlives
  // this call.
  release_firmware();
  if (st != 0) vtrace(error, MSG_VENDOR_FAILED, st);
  // The lane workaround runs for every profile, NIF or not, and its failure is ORed into the
  // return.
  const u32 wa = norvane_rudiru_serdes_lane_workaround(profile, asic, 0);
  if (wa != 0) vtrace(error, MSG_WA_FAILED, wa);
  return failed | wa;
}

// The returned status ORs together the SIF PLL init, the quads of the first matching stack row and
// that row's PLL power-up; a profile that matches no row returns only the PLL init status.
u32 dev_rudiru_sif_serdes_vendor_init(u32 profile, u32 asic) {
  // Its status is traced inside and not used further here.
  worker_profile_init(profile);
  u32 st = norvane_rudiru_serdes_sif_pll_init(asic);
  vtrace(notice, MSG_SIF_PLL, st);
  for (const stack_row& row : kStackRows) {
    if (!sd::in_set(profile, row.profiles)) continue;
    en_right_sif_pll_side = VK_right_pll_sif;
    en_left_sif_pll_side = VK_left_pll_sif;
    init_quads(row.kind, asic, row.first_quad, row.last_quad, st, MSG_SIF_QUAD);
    st |= norvane_rudiru_serdes_pll_power_up(asic, row.kind, 0, row.speed);
    // Only the first matching row is used, so a profile present in several rows takes the earliest
    // one.
    break;
  }
  release_firmware();
  if (st != 0) vtrace(error, MSG_SIF_FAILED, st);
  return st;
}

// Its profile status is only traced; only stub profiles get past the check below.
u32 dev_rudiru_oci_serdes_vendor_init(u32 profile, u32 asic) {
  const u32 profile_st = rudiru_serdes_profile_init(profile);
  if (profile_st != 0)
    vtrace(error, MSG_OCI_PROFILE_FAILED, profile, profile_st);
  else
    vtrace(notice, MSG_WORKER_PROFILE_DONE);
  u32 st = norvane_rudiru_serdes_oci_pll_init(asic);
  vtrace(notice, MSG_OCI_PLL, st);
  // A non-stub profile returns DEV_PORT_BAD_ARGUMENT after the OCI PLL init has already run,
  // dropping the held image first.
  if (!sd::in_set(profile, sd::kStubProfiles)) {
    vtrace(error, MSG_OCI_PROFILE, profile);
    release_firmware();
    return DEV_PORT_BAD_ARGUMENT;
  }
  en_right_oci_pll_side = VK_right_pll_oci;
  en_left_oci_pll_side = VK_left_pll_oci;
  // A single quad, quad 0, on core 0.
  init_quads(ETP_ID_OCI, asic, 0, 0, st, MSG_OCI_QUAD);
  st |= norvane_rudiru_serdes_pll_power_up(asic, ETP_ID_OCI, 0, 0);
  release_firmware();
  if (st != 0) vtrace(error, MSG_OCI_WORKER_FAILED, st);
  return st;
}

// Initialises every quad of every core of the ASIC with the given image, then powers up all PLLs
// of the kind, reducing any failure to one code.
u32 dev_rudiru_serdes_vendor_init(u32 profile, u32 kind, u32 asic, const u8* image, u32 size) {
  if (!dev_serdes_is_etp_id_type_supported(profile, kind)) {
    vtrace(error, MSG_TBL_UNSUPPORTED, kind, profile);
    // An unsupported kind for the profile is traced but answers 0, so the caller sees success.
    return 0;
  }
  const char* name = sd::kind_name(kind);
  // A profile failure returns its status before any PLL or quad is touched.
  if (const u32 st = rudiru_serdes_profile_init(profile)) {
    vtrace(error, MSG_TBL_PROFILE_FAILED, st, name);
    return st;
  }
  const u32 pll = norvane_rudiru_serdes_pll_init(asic, kind);
  vtrace(notice, MSG_TBL_PLL, name, asic, pll);
  u32 failed = pll;
  const u32 cls = rudiru_asic_get_asic_intf_type(kind);
  // Core and quad counts are asked of the ASIC tables on each pass; the quad count depends on the
  // interface class of the kind.
  for (u32 core = 0; core < rudiru_asic_get_num_core(asic); ++core) {
    for (u32 quad = 0; quad < rudiru_asic_get_num_quad(cls, asic, core); ++quad) {
      etp_module_handle* h = norvane_rudiru_get_module_handle(kind, RUDIRU_MOD_QUAD, quad, asic, core);
      const s32 st = norvane_rudiru_quad_init(h, image, size);
      vtrace(notice, MSG_TBL_QUAD, name, quad, asic, core, st);
      failed |= static_cast<u32>(st);
    }
  }
  vtrace(notice, MSG_TBL_UP_START, name, asic);
  const u32 up = norvane_rudiru_serdes_pll_power_up_all(asic, kind);
  vtrace(notice, MSG_TBL_UP_END, name, asic, up);
  // Any nonzero PLL, quad or power-up status collapses to DEV_PORT_DRIVER_FAILED; the individual
  // values are only in the traces.
  if ((failed | up) == 0) return 0;
  vtrace(error, MSG_VENDOR_FAILED, DEV_PORT_DRIVER_FAILED);
  return DEV_PORT_DRIVER_FAILED;
}

// The ASIC is not used: the debug-tool thread is started for the profile before the profile is
// initialised, and the profile status is returned.
u32 dev_serdes_profile_init_ext(u32 profile, u32 /*asic*/) {
  dev_rudiru_serdes_spawn_debug_thread(profile);
  return rudiru_serdes_profile_init(profile);
}

u32 dev_asic_led_global_init(u32 handle, u32 clock_out_count, u32 shift_interval) {
  u32 asic = 0;
  // An ASIC number lookup failure answers DEV_PORT_ASIC_LOOKUP before the LED block is touched.
  if (platform_get_asic_number(handle, &asic) != 0) return DEV_PORT_ASIC_LOOKUP;
  // Any LED init status other than ERR_ASIC_SW_OK answers 22.
  return tev_bsp_led_global_init(asic, 0, clock_out_count, 0, shift_interval) == ERR_ASIC_SW_OK ? 0 : 22;
}

void dev_rudiru_serdes_spawn_debug_thread(u32 profile) { rudiru_spawn_serdes_tool_thread(profile); }

void dev_asic_serdes_spawn_debug_thread(dev_asic_cfg cfg) {
  // The record is taken by value; a null profile starts the tool thread with profile 0.
  dev_rudiru_serdes_spawn_debug_thread(cfg.profile ? *cfg.profile : 0);
}

}  // extern "C"
