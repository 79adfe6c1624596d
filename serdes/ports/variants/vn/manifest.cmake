# libserdes_VN: the common body and the variant's own sources (ASIC-level
# entry points and the network-port objects over its own clock-slice and
# channel tables). No SerDes-kit layer: it links the board configuration only.
serdes_variant(VN
  SOURCES
    variant.cpp
    asic_global.cpp
    nif_serdes.cpp
    nif_mac.cpp
    nif_mac_cmd.cpp
    sif_command_vn.cpp
    sli_mac_vn.cpp
    sli_serdes_vn.cpp
    sif_serdes_vn.cpp
  LIBS tolv_config
  PARTS sli
  EXPORTS serdes.exports
  REPLACE dev_asic_sif_mac_hard_reset dev_asic_read_zemra_temp_by_sensorid dev_asic_temp_get_num_sensors)
