// The driver calls of the ASIC-global SerDes set-up, in order, for a record
// without port selections (profile 12 adds the NUG SerDes selection after them).
#pragma once
#include <string>
#include <vector>

// Sixteen names kept with their "tev_" prefix, so the list compares with fake_tev::names() rather
// than with fake_steps::calls(), which strips the prefix. Vector comparison is order-sensitive, so
// both the sequence and the repeats matter: each of the four reset operations appears twice in a
// row.
inline const std::vector<std::string> kGlobalSetUpCalls = {"tev_sif_serdes_reset",
                                                           "tev_sif_serdes_reset",
                                                           "tev_nif_serdes_reset",
                                                           "tev_nif_serdes_reset",
                                                           "tev_oci_serdes_reset",
                                                           "tev_oci_serdes_reset",
                                                           "tev_nif_serdes_apb_int_reset",
                                                           "tev_nif_serdes_apb_int_reset",
                                                           "tev_sif_serdes_control_sli_to_serdes",
                                                           "tev_sif_serdes_control_sli_new_mode",
                                                           "tev_sif_set_fec_enable_east",
                                                           "tev_sif_set_fec_enable_west",
                                                           "tev_sif_set_default_err_threshold",
                                                           "tev_sif_fec_set_default_config0",
                                                           "tev_sli_sifcontrol_enable",
                                                           "tev_sli_mac_global_control"};
