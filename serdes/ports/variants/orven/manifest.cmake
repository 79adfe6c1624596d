# libserdes_ORVEN: the common body and the variant's own sources (the pellan
# SerDes core and the NIF SerDes bring-up over the ORVEN driver's SerDes
# control). No SerDes-kit layer: it links the board configuration only.
serdes_variant(ORVEN
  SOURCES
    variant.cpp
    pellan_core.cpp
    pellan_nif.cpp
    sif_serdes_orven.cpp
    sif_command_orven.cpp
    pellan_diag_orven.cpp
    nif_modes_orven.cpp
    nif_mac_orven.cpp
    nif_mac_cmd_orven.cpp
    nug_orven.cpp
    nif_serdes_orven.cpp
  LIBS tolv_config
  PARTS nif
  EXPORTS serdes.exports
  REPLACE dev_asic_sif_mac_hard_reset)
