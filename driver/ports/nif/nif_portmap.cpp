// NIF port maps: the receive map (ingress context and port, squelch, NRU
// hand-over), the transmit port map (FIFO and port) and the transmit context
// map, set from zero, read, cleared; the NRU hand-over of a MAC's receive
// traffic and the receive port-map index of a MAC port. Every access is at
// core 0, TLA 0, instance 0; the ASIC port only selects the TLA lookup that
// must succeed first.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// Cleared images: receive context and port 127, transmit FIFO 127.
constexpr u32 kRxCleared = 0x3FFF;
constexpr u32 kTxPortCleared = 0x7F0;
// The NRU hand-over reaches MACs 0 to 11, sixteen receive entries apart.
constexpr u32 kNruMacs = 12;
// MAC m's block starts at entry m * 16, so MAC 11, the last MAC accepted, hands over entry 176.
constexpr u32 kEntriesPerMac = 16;

// Only the status is kept. The TLA id the port resolves to is discarded, since every access uses
// TLA 0, and any non-zero status makes the caller return before it touches a register.
tev_status lookup(u32 asic_port) {
  u8 tla = 0;
  return tev_get_tla_id_from_asic_port(asic_port, &tla);
}

// *out is assigned whatever v holds whether or not field_get succeeds, narrowed to T so only T's
// low bits survive. The status is handed back for the caller to OR in.
template <typename T>
tev_status get_into(u32 asic, const kel_field_ref& f, const u32* img, T* out) {
  u32 v = 0;
  const tev_status st = tev::field_get(asic, f, img, &v);
  *out = static_cast<T>(v);
  return st;
}

}  // namespace

extern "C" {

// The core argument is ignored. The null check comes before the lookup, so a null map fails
// without a TLA lookup. The entry's bits outside these four fields are written as 0.
tev_status tev_nif_set_rx_portmap(u32 asic, u32, u32 asic_port, u32 entry, const nif_rx_portmap* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = lookup(asic_port)) return st;
  const tev::field_value fields[] = {{fld::NifRxPortMap_switchToNru, u32{map->switch_to_nru}},
                                     {fld::NifRxPortMap_squelchEn, u32{map->squelch_en}},
                                     {fld::NifRxPortMap_rxPort, u32{map->rx_port}},
                                     {fld::NifRxPortMap_rxContextId, u32{map->rx_context_id}}};
  return tev::write_from_zero(asic, reg::NifRxPortMap, {.entry = entry}, fields, tev::on_fail::or_all);
}

tev_status tev_nif_get_rx_portmap(u32 asic, u32, u32 asic_port, u32 entry, nif_rx_portmap* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = lookup(asic_port)) return st;
  tev::image_of<reg::NifRxPortMap> img;
  // Each status is ORed into st instead of returning early, so all four fields are still decoded
  // after a failed read, and the result is the OR of every status.
  tev_status st = tev::reg_read(asic, reg::NifRxPortMap, {.entry = entry}, img.w);
  // The two flags go through u32 temporaries and become true for any non-zero field.
  u32 nru = 0, squelch = 0;
  st |= tev::field_get(asic, fld::NifRxPortMap_switchToNru, img.w, &nru);
  st |= tev::field_get(asic, fld::NifRxPortMap_squelchEn, img.w, &squelch);
  st |= get_into(asic, fld::NifRxPortMap_rxPort, img.w, &map->rx_port);
  st |= get_into(asic, fld::NifRxPortMap_rxContextId, img.w, &map->rx_context_id);
  map->switch_to_nru = nru != 0;
  map->squelch_en = squelch != 0;
  return st;
}

tev_status tev_nif_clear_rx_portmap(u32 asic, u32, u32 asic_port, u32 entry) {
  if (tev_status st = lookup(asic_port)) return st;
  // Only the entry's first word is written, and it gets the cleared image rather than zero.
  return tev::first_word_write(asic, reg::NifRxPortMap, {.entry = entry}, kRxCleared);
}

tev_status tev_nif_set_orbis_cpu_rx_portmap(u32 asic, u32 core, u32 port, const nif_rx_portmap* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  // map->rx_port doubles as the ASIC port for the TLA lookup, and the entry is the low 16 bits of
  // port, e.g. port 0x10005 selects entry 5. The null check must come before that dereference.
  return tev_nif_set_rx_portmap(asic, core, map->rx_port, port & 0xFFFF, map);
}

// Both ASIC-port arguments are ignored and no TLA lookup is made. value goes unchanged into
// squelchEn and switchToNru, and only the first entry of the MAC's block is written, e.g. MAC 3
// writes entry 48.
tev_status tev_nif_set_rx_portmap_to_nru(u32 asic, u32, u32, u32 mac, u32 value) {
  // Past MAC 11 the entry would leave the MACs' blocks: refused before any access.
  if (mac >= kNruMacs) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const tev::field_value fields[] = {{fld::NifRxPortMap_squelchEn, value},
                                     {fld::NifRxPortMap_switchToNru, value}};
  return tev::field_writes(asic, {.entry = mac * kEntriesPerMac}, fields, tev::on_fail::or_all);
}

tev_status tev_nif_get_rx_portmap_idx(u32 asic, u32 core, u32 asic_port, u8 port, u32 sub_port, u16* idx) {
  if (!idx) return ERR_ASIC_SW_NULL_PARAM;
  u8 tla = 0;
  if (tev_status st = tev_get_tla_id_from_asic_port(asic_port, &tla)) return st;
  u32 limit = 0;
  // Unlike the other operations, this one passes the TLA it found, with core, to the macNum12Limit
  // read. With a non-zero limit the index packs port above a four-bit sub_port, e.g. port 3 with
  // sub_port 2 gives 0x32 (50). With a zero limit the index is port alone and sub_port is unused.
  if (tev_status st = tev_nif_global_control_macNum12Limit(asic, core, tla, &limit, 0)) return st;
  *idx = limit ? static_cast<u16>((u32{port} << 4) | sub_port) : port;
  return ERR_ASIC_SW_OK;
}

// port is both the TLA lookup key and the entry written, and bits outside the two fields are
// written as 0.
tev_status tev_nif_set_tx_portmap(u32 asic, u32, u32 port, const nif_tx_portmap* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = lookup(port)) return st;
  const tev::field_value fields[] = {{fld::NifTxPortMap_portToTxFifoMap, u32{map->port_to_tx_fifo_map}},
                                     {fld::NifTxPortMap_txPortMap, u32{map->tx_port_map}}};
  return tev::write_from_zero(asic, reg::NifTxPortMap, {.entry = port}, fields, tev::on_fail::or_all);
}

tev_status tev_nif_get_tx_portmap(u32 asic, u32, u32 port, nif_tx_portmap* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = lookup(port)) return st;
  tev::image_of<reg::NifTxPortMap> img;
  // Both field statuses are ORed into the read's status, so the map is filled in even after a
  // failed read.
  tev_status st = tev::reg_read(asic, reg::NifTxPortMap, {.entry = port}, img.w);
  st |= get_into(asic, fld::NifTxPortMap_portToTxFifoMap, img.w, &map->port_to_tx_fifo_map);
  st |= get_into(asic, fld::NifTxPortMap_txPortMap, img.w, &map->tx_port_map);
  return st;
}

tev_status tev_nif_clear_tx_portmap(u32 asic, u32, u32 port) {
  if (tev_status st = lookup(port)) return st;
  // Like the receive clear, this writes only the first word of the entry.
  return tev::first_word_write(asic, reg::NifTxPortMap, {.entry = port}, kTxPortCleared);
}

tev_status tev_nif_set_tx_contextmap(u32 asic, u32, u32 asic_port, u32 entry, const u8* context) {
  if (!context) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = lookup(asic_port)) return st;
  const tev::field_value fields[] = {{fld::NifTxContextMap_txContextMap, u32{*context}}};
  return tev::write_from_zero(asic, reg::NifTxContextMap, {.entry = entry}, fields, tev::on_fail::or_all);
}

tev_status tev_nif_get_tx_contextmap(u32 asic, u32, u32 asic_port, u32 entry, u8* context) {
  if (!context) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = lookup(asic_port)) return st;
  tev::image_of<reg::NifTxContextMap> img;
  tev_status st = tev::reg_read(asic, reg::NifTxContextMap, {.entry = entry}, img.w);
  // *context is assigned even if the read failed, and the result ORs both statuses.
  return st | get_into(asic, fld::NifTxContextMap_txContextMap, img.w, context);
}

tev_status tev_nif_clear_tx_contextmap(u32 asic, u32, u32 asic_port, u32 entry) {
  if (tev_status st = lookup(asic_port)) return st;
  // Clearing writes 0 to the first word, unlike the two port maps, which write their cleared
  // images.
  return tev::first_word_write(asic, reg::NifTxContextMap, {.entry = entry}, 0);
}

}  // extern "C"
