# libserdes_VK: the common body and the variant's own sources (the SerDes
# layer: binding of the SerDes IP core, topology descriptor and profiles).
serdes_variant(VK
  SOURCES
    variant.cpp
    serdes_binding.cpp
    rudiru_asic.cpp
    rudiru_si.cpp
    rudiru_wa.cpp
    serdes_lock.cpp
    rudiru_lane.cpp
    rudiru_diag.cpp
    rudiru_dump.cpp
    rudiru_ops.cpp
    dev_asic_entry.cpp
    rudiru_pll.cpp
    rudiru_global.cpp
    nif_modes.cpp
    nug_lane.cpp
    nif_mac.cpp
    nif_serdes.cpp
    rudiru_tool.cpp
    stack_serdes.cpp
    slg_port.cpp
    dev_port_sli_mac.cpp
    sif_command.cpp
    sif_seq.cpp
    sif_lanes.cpp
    sif_check_tune.cpp
    sif_rxreinit.cpp
    nif_mac_cmd.cpp
    nif_mac_link.cpp
    nif_mac_maint.cpp
  LIBS tolv_config etp
  PARTS nif sli
  EXPORTS serdes.exports)
