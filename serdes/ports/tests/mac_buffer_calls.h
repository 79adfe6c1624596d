// The driver calls of the MAC buffer set-up every NIF MAC object's start
// makes through the kit, for a buffer slice below 6, in order.
#pragma once
#include <string>
#include <vector>

inline const std::vector<std::string> kBuffers = {"nif_mac_rx_wrr_weight",
                                                  "nif_set_extra_mac_buf_slice_ctrl",
                                                  "nif_set_mac_buf_ctrl2_hi_alm_thr",
                                                  "nif_set_mac_buf_ctrl2_lo_alm_thr",
                                                  "nif_set_mac_buf_ctrl4_crc_wrr_weight",
                                                  "nif_set_mac_buf_lo_start_thr",
                                                  "nif_set_mac_buf_hi_start_thr",
                                                  "nif_set_mac_buf_tx_rd_tdm_mode"};
