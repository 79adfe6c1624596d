// The health-check run: the block checks of the table in order, their
// statuses ORed and mismatches summed, with the health-check log of the ASIC
// and core created anew in flash for the lines of this run.
#include <stdio.h>

#include "tev_qc.h"
#include "tev_variant.h"

using namespace tev::qc;

namespace {

// The loop stops at the row whose check is null.
struct quiet_check_row {
  const char* block;
  tev_status (*check)(u32 asic, u32 core, u32 tla, u32* count);
  u32 flag;
};

// The blocks in run order; the stack interface and stack-link checks are run
// by the host on their own.
const quiet_check_row quiet_check_table[] = {{"Nif", tev_asic_nif_quiet_check, 1},
                                             {"Msc", tev_asic_msc_quiet_check, 1},
                                             {"Aqm", tev_asic_aqm_quiet_check, 1},
                                             {"Esm", tev_asic_esm_quiet_check, 1},
                                             {"Sec", tev_asic_sec_quiet_check, 1},
                                             {"Sup", tev_asic_sup_quiet_check, 1},
                                             {"Ase", tev_asic_ase_quiet_check, 1},
                                             {"Epp", tev_asic_epp_quiet_check, 1},
                                             {"Frw", tev_asic_frw_quiet_check, 1},
                                             {"Fse", tev_asic_fse_quiet_check, 1},
                                             {"Ipp", tev_asic_ipp_quiet_check, 1},
                                             {"Nfl", tev_asic_nfl_quiet_check, 1},
                                             {"Plc", tev_asic_plc_quiet_check, 1},
                                             {"Taq", tev_asic_taq_quiet_check, 1},
                                             {"Tlq", tev_asic_tlq_quiet_check, 1},
                                             {"Xba", tev_asic_xba_quiet_check, 1},
                                             {"Xbf", tev_asic_xbf_quiet_check, 1},
                                             {"Ile", tev_asic_ile_quiet_check, 1},
                                             {"Egr", tev_asic_egr_quiet_check, 1},
                                             {"Ele", tev_asic_ele_quiet_check, 1},
                                             {"Rwe", tev_asic_rwe_quiet_check, 1},
                                             {"Hsh", tev_asic_hsh_quiet_check, 1},
                                             {"Ism", tev_asic_ism_quiet_check, 1},
                                             {"Oft", tev_asic_oft_quiet_check, 1},
                                             {"Tfq", tev_asic_tfq_quiet_check, 1},
                                             {"Tsq", tev_asic_tsq_quiet_check, 1},
                                             {"Fpe", tev_asic_fpe_quiet_check, 1},
                                             {"Epf", tev_asic_epf_quiet_check, 1},
                                             {"Eqc", tev_asic_eqc_quiet_check, 1},
                                             {"Fps", tev_asic_fps_quiet_check, 1},
                                             {"Igr", tev_asic_igr_quiet_check, 1},
                                             {"Ipf", tev_asic_ipf_quiet_check, 1},
                                             {"Iqm", tev_asic_iqm_quiet_check, 1},
                                             {"Pbc", tev_asic_pbc_quiet_check, 1},
                                             {"Rmu", tev_asic_rmu_quiet_check, 1},
                                             {"Rre", tev_asic_rre_quiet_check, 1},
                                             {"Sqs", tev_asic_sqs_quiet_check, 1},
                                             {"Cmm", tev_asic_cmm_quiet_check, 1},
                                             {nullptr, nullptr, 0}};

// Every TLA instance: the probes walk them all themselves.
constexpr u32 kEveryTla = 255;

}  // namespace

extern "C" {

// The log name joins the ASIC and core numbers: ASIC 1, core 0 gives
// "/flash/asic_health_check_10.log". The log is closed before the function returns.
tev_status tev_asic_quiet_checks(u32 asic, u32 core, u32* count, u32 skip) {
  // Without a count pointer nothing runs and no log is opened.
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  char path[64];
  snprintf(path, sizeof path, "/flash/asic_health_check_%d%d.log", static_cast<int>(asic),
           static_cast<int>(core));
  // Without a log the checks still run; their lines go nowhere.
  open_log(path);
  tev_status st = ERR_ASIC_SW_OK;
  u32 total = 0;
  // A nonzero skip still creates and closes an empty log and returns a count of 0 with OK status.
  if (!skip) {
    for (const quiet_check_row* row = quiet_check_table; row->check; ++row) {
      u32 n = 0;
      // Statuses are ORed, so a failing block does not stop the later ones; mismatch counts are
      // summed.
      st |= row->check(asic, core, kEveryTla, &n);
      total += n;
    }
  }
  // After this, log_info writes nothing until the log is opened again.
  close_log();
  *count = total;
  return st;
}

// Passes through to the traffic restart.
tev_status tev_quiet_check_start_traffic(void) { return tev_asic_qc_start_traffic(); }

}  // extern "C"
