// OCI ports: network ports 54 to 57 carrying OCI control frames. Their frame
// header, the slowdown-enable mask of the network ports, the per-OCI-port
// control, the transmit-FIFO map and the OCI port soft reset.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

#define OCI_MSGS(X)                                                                            \
  X(MSG_RESET_READ_FAILED, "TEV OCI: read portResetFailed for port %d asic %d core %d, ")      \
  X(MSG_RESET_BIT_FAILED, "TEV OCI: write 1 << portResetFailed for port %d asic %d core %d, ") \
  X(MSG_RESET_ALL_FAILED, "TEV OCI: write ZEMRA_VK_NIF_OCI_PORT_RESETFailed for port %d asic %d core %d, ")
VTLOG_MESSAGES(oci_msgs, OCI_MSGS)

constexpr u32 kFirstOciPort = 54;
constexpr u32 kOciPorts = 4;
constexpr u32 kAllOciPortsInReset = (1u << kOciPorts) - 1;
// Receive port numbers of the core-0 OCI port map repeat every 48 entries.
constexpr u32 kOciMapPorts = 48;

// Ports 54 to 57 are OCI indexes 0 to 3; any other port number stands for port 54.
u32 oci_index(u32 port) {
  return port >= kFirstOciPort && port < kFirstOciPort + kOciPorts ? port - kFirstOciPort : 0;
}

tev_status write_frame_addresses(u32 asic, const oci_control_config& c) {
  const tev::field_value addresses[] = {{fld::NifOciFrameDA_ociFrameDA, c.ociFrameDA},
                                        {fld::NifOciFrameSA_ociFrameSA, c.ociFrameSA}};
  return tev::field_writes(asic, {}, addresses, tev::on_fail::or_all);
}

// The control entry is built from zero: nothing is written when a value does not fit.
tev_status write_control(u32 asic, u32 index, const oci_control_config& c) {
#define OCI(f) fld::NifOciControl_##f, c.f
  const tev::field_value control[] = {
      {OCI(fwdOciSourceMacNum)},
      {OCI(ociEn)},
      {OCI(ociNifBinding)},
      {OCI(ociOnDemandTransmitEn)},
      {OCI(ociSelfNtwrkPortRangeEndCore0)},
      {OCI(ociSelfNtwrkPortRangeEndCore1)},
      {OCI(ociSelfNtwrkPortRangeStartCore0)},
      {OCI(ociSelfNtwrkPortRangeStartCore1)},
      {OCI(rxOciMergeEn)},
      {OCI(selfNtwrkPortRangeCore0En)},
      {OCI(selfNtwrkPortRangeCore1En)},
      {OCI(txOciConfig)},
      {OCI(txOciFrameType)},
      {OCI(txOciPeriodicTimer)},
  };
#undef OCI
  return tev::write_from_zero(asic, reg::NifOciControl, {.entry = index}, control, tev::on_fail::stop);
}

tev_status write_more_control(u32 asic, u32 index, const oci_control_config& c) {
#define OCI(f) fld::NifOciMoreControl_##f, c.f
  const tev::field_value ranges[] = {
      {OCI(core0PortNumRangeStart)},
      {OCI(core0PortNumRangeEnd)},
      {OCI(core1PortNumRangeStart)},
      {OCI(core1PortNumRangeEnd)},
  };
#undef OCI
  return tev::write_from_zero(asic, reg::NifOciMoreControl, {.entry = index}, ranges, tev::on_fail::stop);
}

// Every entry of the core-0 map gets its receive port number; coreEnable keeps its value.
tev_status write_core0_port_map(u32 asic) {
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::NifOciPortMapForCore0, &entries)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 e = 0; e < entries; ++e)
    st |= tev::field_write(asic, fld::NifOciPortMapForCore0_rxPortNum, {.entry = e}, e % kOciMapPorts);
  return st;
}

tev_status write_reset(u32 asic, u32 resets, unsigned failure_msg, u32 index, u32 core) {
  return tev::traced(tev::field_write(asic, fld::NifPortResetControl_ociPortReset, {}, resets), oci_msgs,
                     failure_msg, index, asic, core);
}

}  // namespace

extern "C" {

// A value that does not fit leaves its field 0; the register is written anyway.
tev_status tev_nif_oci_frame_header_fields(u32 asic, u32, u32 length, u32 version, u32 ether_type) {
  const tev::field_value header[] = {{fld::NifOciFrameHeaderFields_ociFrameLength, length},
                                     {fld::NifOciFrameHeaderFields_ociFrameVersion, version},
                                     {fld::NifOciFrameHeaderFields_ociFrameEtherType, ether_type}};
  return tev::write_from_zero(asic, reg::NifOciFrameHeaderFields, {}, header, tev::on_fail::or_all);
}

tev_status tev_nif_oci_switchlinks_en(u32 asic, u32, u32 mask_low, u32 mask_high) {
  return tev::field_write(asic, fld::NifOciFrameSwitchlinksEn_ntwrkPortSlowdownEn, {},
                          u64{mask_high} << 32 | mask_low);
}

tev_status tev_nif_oci_tx_aqm_portmap_set(u32 asic, u32, u32 port, u32 fifo) {
  return tev::field_write(asic, fld::NifTxAqmPortMap_portToTxFifoMap, {.entry = port}, fifo);
}

tev_status tev_nif_oci_tx_portmap_set(u32 asic, u32 core, u32 port, u32 fifo) {
  return tev_nif_oci_tx_aqm_portmap_set(asic, core, port, fifo);
}

tev_status tev_nif_oci_control_config(u32 asic, u32, u32 oci_port, const oci_control_config* config) {
  if (!config) return ERR_ASIC_SW_NULL_PARAM;
  const u32 index = oci_index(oci_port);
  if (tev_status st = write_frame_addresses(asic, *config)) return st;
  if (tev_status st = write_control(asic, index, *config)) return st;
  tev_status maps = write_more_control(asic, index, *config);
  maps |= write_core0_port_map(asic);
  if (maps) return maps;
  return tev::field_write(asic, fld::NifRxPortMap_squelchEn, {.entry = kFirstOciPort + index}, 1);
}

// A pulse, with no wait between its two writes: one port's bit, or all four.
tev_status tev_nif_mac_oci_soft_reset(u32 asic, u32 core, u32, u32 oci_port, u32 single) {
  const u32 index = oci_index(oci_port);
  if (!single) {
    if (tev_status st = write_reset(asic, kAllOciPortsInReset, MSG_RESET_ALL_FAILED, index, core)) return st;
    return write_reset(asic, 0, MSG_RESET_BIT_FAILED, index, core);
  }
  u32 resets = 0;
  if (tev_status st = tev::traced(tev::field_read(asic, fld::NifPortResetControl_ociPortReset, {}, &resets),
                                  oci_msgs, MSG_RESET_READ_FAILED, index, asic, core))
    return st;
  const u32 bit = 1u << index;
  if (tev_status st = write_reset(asic, resets | bit, MSG_RESET_BIT_FAILED, index, core)) return st;
  return write_reset(asic, resets & ~bit, MSG_RESET_BIT_FAILED, index, core);
}

}  // extern "C"
