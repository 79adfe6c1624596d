// MACsec counters of SAs and ports, their clears, and the configuration
// shows of one port and one SA index. Console output goes to standard output
// only while tev_print_enabled is set; what is read and returned is the same
// either way. Key words and hash subkeys are never printed: the shows print
// them masked.
#include <cstdarg>
#include <cstdio>

#include "macsec_internal.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

// The flag is checked before va_start, so nothing is formatted when printing is off.
[[gnu::format(printf, 1, 2)]] void show(const char* format, ...) {
  if (!tev_print_enabled) return;
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

// One counter field read at an entry worked out from an SA or port number.
template <typename T>
tev_status counter(u32 asic, const kel_field_ref& f, u32 inst, u32 index, u32 stride, u32 k, T* out) {
  // The entry is index * stride + k. For example, port 2 with stride 3 and k 1 reads entry 7. If
  // the entry cannot be worked out, no read is made.
  u32 entry = 0;
  if (tev_status st = msc::entry_of(index, stride, k, &entry)) return st;
  return tev::field_read(asic, f, msc::at(inst, entry), out);
}

// Packet and octet counters of one MscSakStats entry, read whole.
tev_status sa_pair(u32 asic, u32 inst, u32 sa, u32 k, u32* pkts, u64* octets) {
  // The entry is sa * 2 + k. The whole entry is read once, so the packet and byte counts come from
  // the same read. Both field gets run even after a failed read, and all statuses are ORed. The
  // 32-bit byte count is widened into *octets.
  u32 entry = 0;
  if (tev_status st = msc::entry_of(sa, 2, k, &entry)) return st;
  tev::image_of<reg::MscSakStats> img;
  u32 bytes = 0;
  tev_status st = tev::reg_read(asic, reg::MscSakStats, msc::at(inst, entry), img.w);
  st |= tev::field_get(asic, fld::MscSakStats_pktCount, img.w, pkts);
  st |= tev::field_get(asic, fld::MscSakStats_byteCount, img.w, &bytes);
  *octets = bytes;
  return st;
}

// Prints one packet counter under a separator line, with the same layout as show_octets.
void show_pkts(const char* name, u32 v) { show("\n-----------------\n%s :\npktCount : 0x%X\n", name, v); }
void show_octets(const char* name, u64 v) {
  // The value is narrowed to u32 to match the %X conversion, so only its low 32 bits are printed.
  show("\n-----------------\n%s :\nbyteCount : 0x%X\n", name, static_cast<u32>(v));
}

// Reads the fields of one entry into values, in order; the read's status.
struct field_list {
  // The fields are extracted in array order, and values[i] receives fields[i].
  const kel_field_ref* fields;
  u32 count;
};
// Extraction stops at the first failing field get; later slots of values are left unwritten and
// the failing status is returned.
tev_status read_fields(u32 asic, u16 reg_id, const tev::at& c, field_list list, u32* values) {
  tev::entry_image img(reg_id);
  tev_status st = tev::reg_read(asic, reg_id, c, img.w);
  for (u32 i = 0; st == ERR_ASIC_SW_OK && i < list.count; ++i)
    st = tev::field_get(asic, list.fields[i], img.w, &values[i]);
  return st;
}

// The order is fixed by show_ctl's printf: v[0] is portEnable2, v[1] portEnable1, v[2] portEnable0
// and v[3] mscEnable.
constexpr kel_field_ref kCtl[] = {fld::MscCtl_portEnable2, fld::MscCtl_portEnable1, fld::MscCtl_portEnable0,
                                  fld::MscCtl_mscEnable};
tev_status show_ctl(u32 asic, u32 port, u32 inst) {
  u32 v[4];
  // The control word is per instance, so port is used only in the printed header and not for the
  // read.
  if (tev_status st = read_fields(asic, reg::MscCtl, msc::at(inst), {kCtl, 4}, v)) return st;
  show("\nAsic Port Id : 0x%X", port);
  show("\nAsic Num     : 0x%X", asic);
  show(
      "\nMSCCTL_IDX :\nasic_num    : 0x%X\nportEnable2 : 0x%X\nportEnable1 : 0x%X\nportEnable0 : 0x%X\n"
      "mscEnable   : 0x%X\n",
      asic, v[0], v[1], v[2], v[3]);
  // Once the read succeeded, printing cannot change the result, with the flag on or off.
  return ERR_ASIC_SW_OK;
}

// Printed in place of each key or hash-subkey word, whose registers the shows never read.
constexpr const char* kMasked = "********";

// The SA entry without its key: the key words are shown masked.
constexpr kel_field_ref kSak[] = {fld::MscSakAd_defaultSciLo, fld::MscSakAd_defaultSciHi,
                                  fld::MscSakAd_confOffset,   fld::MscSakAd_portSakIdx,
                                  fld::MscSakAd_inUse,        fld::MscSakAd_bypass,
                                  fld::MscSakAd_aes256Mode};
// The seven non-key fields come from one read of the SA entry, and v follows kSak's order,
// starting with defaultSciLo.
tev_status show_sak(u32 asic, u32 index, u32 inst) {
  u32 v[7];
  if (tev_status st = read_fields(asic, reg::MscSakAd, msc::at(inst, index), {kSak, 7}, v)) return st;
  show(" MEM_MSCSAKAD_IDX Ingress Tcam:\nasic_num : 0x%X\nbcam_index  : 0x%X\n", asic, index);
  // Prints eight masked lines, cipherKey7 down to cipherKey0, without reading any key field.
  for (int k = 7; k >= 0; --k) show("cipherKey%d  : %s\n", k, kMasked);
  show(
      "defaultSciLo: 0x%X\ndefaultSciHi: 0x%X\nconfOffset  : 0x%X\nportSakIdx  : 0x%X\ninUse       : 0x%X\n"
      "bypass      : 0x%X\naes256Mode  : 0x%X\n",
      v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  return ERR_ASIC_SW_OK;
}

// The hash subkeys are derived from the key: only their labels are shown.
tev_status show_hash_subkeys(u32 asic, u32 index) {
  // No register is read here, so this show returns OK whenever it is called.
  show(" MEM_MSCHASHSUBKEYTABLE_IDX :\nasic_num     : 0x%X\nindex        : 0x%X\n", asic, index);
  for (const char* name : {"hashSubkey23", "hashSubkey22", "hashSubkey21", "hashSubkey20", "hashSubkey13",
                           "hashSubkey12", "hashSubkey11", "hashSubKey10"})
    show("%s : %s\n", name, kMasked);
  return ERR_ASIC_SW_OK;
}

// The order matches the printf in tev_macsec_ingress_cfg_show, which prints v[0] as inSc1Es1Check
// through v[13] as validateFramesStrict.
constexpr kel_field_ref kPortCtl[] = {
    fld::MscPortCtl_inSc1Es1Check,       fld::MscPortCtl_inSc1Scb1Check,
    fld::MscPortCtl_inV1Check,           fld::MscPortCtl_inPn0Check,
    fld::MscPortCtl_inSlGt47Check,       fld::MscPortCtl_inE0C1Check,
    fld::MscPortCtl_e1C0Bypass,          fld::MscPortCtl_macSecHdrIdx,
    fld::MscPortCtl_descPresent,         fld::MscPortCtl_descTciE,
    fld::MscPortCtl_descPortSakIdx,      fld::MscPortCtl_replayProtect,
    fld::MscPortCtl_validateFramesCheck, fld::MscPortCtl_validateFramesStrict};

// X and Y fields of the ternary CAM in the order the show prints them.
constexpr kel_field_ref kTcam[][2] = {{fld::MscIngSakTcam_sciLo_X, fld::MscIngSakTcam_sciLo_Y},
                                      {fld::MscIngSakTcam_sciHi_X, fld::MscIngSakTcam_sciHi_Y},
                                      {fld::MscIngSakTcam_macDaLo_X, fld::MscIngSakTcam_macDaLo_Y},
                                      {fld::MscIngSakTcam_macDaHi_X, fld::MscIngSakTcam_macDaHi_Y},
                                      {fld::MscIngSakTcam_macSaLo_X, fld::MscIngSakTcam_macSaLo_Y},
                                      {fld::MscIngSakTcam_macSaHi_X, fld::MscIngSakTcam_macSaHi_Y},
                                      {fld::MscIngSakTcam_an_X, fld::MscIngSakTcam_an_Y},
                                      {fld::MscIngSakTcam_tci_X, fld::MscIngSakTcam_tci_Y},
                                      {fld::MscIngSakTcam_portIdx_X, fld::MscIngSakTcam_portIdx_Y}};
// Nine X/Y pairs, each of which becomes four printed values.
constexpr u32 kTcamFields = sizeof kTcam / sizeof kTcam[0];

tev_status show_tcam(u32 asic, u32 index) {
  tev::image_of<reg::MscIngSakTcam> img;
  // Only the ingress instance has this CAM, so the index is always taken in kIngress.
  tev_status st = tev::reg_read(asic, reg::MscIngSakTcam, msc::at(msc::kIngress, index), img.w);
  u32 x[kTcamFields] = {}, y[kTcamFields] = {};
  // Both halves of each pair are read from the single image. The loop stops after the first pair
  // that fails, and the function returns before printing.
  for (u32 i = 0; st == ERR_ASIC_SW_OK && i < kTcamFields; ++i)
    st = tev::field_get(asic, kTcam[i][0], img.w, &x[i]) | tev::field_get(asic, kTcam[i][1], img.w, &y[i]);
  if (st != ERR_ASIC_SW_OK) return st;
  // 4 × 9 = 36 values, which match a[0] through a[35] in the printf.
  u32 args[4 * kTcamFields];
  for (u32 i = 0; i < kTcamFields; ++i) {
    args[4 * i] = x[i];
    args[4 * i + 1] = y[i];
    // The value is Y and the mask is X XOR Y. For example, X 0b1100 and Y 0b1010 print value
    // 0b1010 and mask 0b0110.
    args[4 * i + 2] = y[i];
    args[4 * i + 3] = x[i] ^ y[i];
  }
  const u32* a = args;
  show(
      "\n MEM_MSCINGSAKTCAM_IDX :\nasic_num : 0x%X\nindex : 0x%X\n"
      "sciLo_X       : 0x%X\t sciLo_Y      : 0x%X\nsciLo_value   : 0x%X\t sciLo_mask   : 0x%X\n"
      "sciHi_X       : 0x%X\t sciHi_Y      : 0x%X\nsciHi_value   : 0x%X\t sciHi_mask   : 0x%X\n"
      "macDaLo_X     : 0x%X\t macDaLo_Y    : 0x%X\nmacDaLo_value : 0x%X\t macDaLo_mask : 0x%X\n"
      "macDaHi_X     : 0x%X\t macDaHi_Y    : 0x%X\nmacDaHi_value : 0x%X\t macDaHi_mask : 0x%X\n"
      "macSaLo_X     : 0x%X\t macSaLo_Y    : 0x%X\nmacSaLo_value : 0x%X\t macSaLo_mask : 0x%X\n"
      "macSaHi_X     : 0x%X\t macSaHi_Y    : 0x%X\nmacSaHi_value : 0x%X\t macSaHi_mask : 0x%X\n"
      "an_X          : 0x%X\n an_Y         : 0x%X\nan_value      : 0x%X\n an_mask      : 0x%X\n"
      "tci_X         : 0x%X\n tci_Y        : 0x%X\ntci_value     : 0x%X\n tci_mask     : 0x%X\n"
      "portIdx_X     : 0x%X\n portIdx_Y    : 0x%X\nportIdx_value : 0x%X\n portIdx_mask : 0x%X\n",
      asic, index, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
      a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23], a[24], a[25], a[26], a[27], a[28],
      a[29], a[30], a[31], a[32], a[33], a[34], a[35]);
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status tev_macsec_clear_port_stats(u32 asic, u32, u32 port, macsec_direction direction) {
  // Clears three MscPortStats entries at port * 3 in the direction's instance. For example, port 4
  // clears entries 12 to 14.
  if (tev_status st = msc::zero_entries(asic, reg::MscPortStats, msc::instance_of(direction), port, 3, 3,
                                        tev::on_fail::stop))
    return st;
  // Egress stops here, while ingress also clears the two MscIngPortStats entries at port * 2; for
  // port 4 these are entries 8 and 9.
  if (!direction) return ERR_ASIC_SW_OK;
  return msc::zero_entries(asic, reg::MscIngPortStats, msc::kIngress, port, 2, 2, tev::on_fail::stop);
}

tev_status tev_macsec_get_rx_sa_stats(u32 asic, u32, u32, u32 sa, macsec_rx_sa_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = macsec_rx_sa_stats{};
  const struct {
    u32* slot;
    const char* name;
  } ingress[] = {{&out->inPktsDelayed, "InPktsDelayed"},
                 {&out->inPktsOk, "InPktsOk"},
                 {&out->inPktsNotValid, "InPktsNotValid"},
                 {&out->inPktsInvalid, "InPktsInvalid"}};
  // Ingress SA counter k sits at entry sa * 4 + k. For example, SA 2 reads entries 8 to 11 into
  // delayed, ok, not-valid and invalid, in that order.
  for (u32 k = 0; k < 4; ++k) {
    if (tev_status st = counter(asic, fld::MscIngSakStats_pktCount, msc::kIngress, sa, 4, k, ingress[k].slot))
      return st;
    show_pkts(ingress[k].name, *ingress[k].slot);
  }
  u32 bytes = 0;
  // The two octet counts come from MscSakStats entries sa * 2 and sa * 2 + 1 of the ingress
  // instance and are not printed.
  if (tev_status st = counter(asic, fld::MscSakStats_byteCount, msc::kIngress, sa, 2, 0, &bytes)) return st;
  out->inOctetsDecrypted = bytes;
  if (tev_status st = counter(asic, fld::MscSakStats_byteCount, msc::kIngress, sa, 2, 1, &bytes)) return st;
  out->inOctetsValidated = bytes;
  return ERR_ASIC_SW_OK;
}

// The record is not zeroed here. Fields before a failing read keep their new values, and fields
// after it keep what the caller passed.
tev_status tev_macsec_get_rx_sc_stats(u32 asic, u32, u32, u32 sa, macsec_rx_sa_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Entry sa * 2 gives inPktsNotUsingSa and inOctetsDecrypted, and entry sa * 2 + 1 gives the
  // unused-SA pair.
  if (tev_status st = sa_pair(asic, msc::kIngress, sa, 0, &out->inPktsNotUsingSa, &out->inOctetsDecrypted))
    return st;
  show_pkts("InPktsNotUsingSa", out->inPktsNotUsingSa);
  show_octets("InOctetsDecrypted", out->inOctetsDecrypted);
  if (tev_status st = sa_pair(asic, msc::kIngress, sa, 1, &out->inPktsUnusedSa, &out->inOctetsValidated))
    return st;
  show_pkts("InPktsUnusedSA", out->inPktsUnusedSa);
  show_octets("InOctetsValidated", out->inOctetsValidated);
  return ERR_ASIC_SW_OK;
}

namespace {
// Reads egress MscSakStats entries sa * 2 and sa * 2 + 1, each as one packet and octet pair. The
// print flag only decides whether they are shown.
tev_status tx_sa(u32 asic, u32 sa, macsec_tx_sa_stats* out, bool print) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = sa_pair(asic, msc::kEgress, sa, 0, &out->outPktsEncrypted, &out->outOctetsEncrypted))
    return st;
  if (print) {
    show_pkts("OutPktsEncrypted", out->outPktsEncrypted);
    show_octets("OutOctetsEncrypted", out->outOctetsEncrypted);
  }
  if (tev_status st = sa_pair(asic, msc::kEgress, sa, 1, &out->outPktsProtected, &out->outOctetsProtected))
    return st;
  if (print) {
    show_pkts("OutPktsProtected", out->outPktsProtected);
    show_octets("OutOctetsProtected", out->outOctetsProtected);
  }
  return ERR_ASIC_SW_OK;
}
}  // namespace

tev_status tev_macsec_get_tx_sa_stats(u32 asic, u32, u32, u32 sa, macsec_tx_sa_stats* out) {
  // Same counters as tev_macsec_get_tx_sc_stats, but without console output.
  return tx_sa(asic, sa, out, false);
}
tev_status tev_macsec_get_tx_sc_stats(u32 asic, u32, u32, u32 sa, macsec_tx_sa_stats* out) {
  return tx_sa(asic, sa, out, true);
}

// Slots 0 and 5 keep what the caller put there.
tev_status tev_macsec_get_global_stats(u32 asic, u32, u32 port, macsec_port_stats* out) {
  // Only the low packet-count field of each entry is read. A failing read returns at once, and
  // later slots keep the caller's values.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const struct {
    kel_field_ref field;
    u32 inst, stride, k, slot;
  } reads[] = {
      {fld::MscIngPortStats_pktCountLo, msc::kIngress, 2, 0, 4},
      {fld::MscIngPortStats_pktCountLo, msc::kIngress, 2, 1, 3},
      {fld::MscPortStats_pktCountLo, msc::kIngress, 3, 0, 1},
      {fld::MscPortStats_pktCountLo, msc::kIngress, 3, 1, 2},
      {fld::MscPortStats_pktCountLo, msc::kIngress, 3, 2, 6},
      {fld::MscPortStats_pktCountLo, msc::kEgress, 3, 0, 7},
      {fld::MscPortStats_pktCountLo, msc::kEgress, 3, 1, 8},
      {fld::MscPortStats_pktCountLo, msc::kEgress, 3, 2, 9},
  };
  for (const auto& r : reads)
    if (tev_status st = counter(asic, r.field, r.inst, port, r.stride, r.k, &out->slot[r.slot])) return st;
  return ERR_ASIC_SW_OK;
}

tev_status tev_macsec_ingress_cfg_show(u32 asic, u32, u32 port, u32 index) {
  // index selects the SA entries of the ingress instance, while port selects the port-control and
  // port replay entries.
  const tev::at in_sa = msc::at(msc::kIngress, index);
  // Each step returns on its first failure, and nothing after it is read or printed.
  if (tev_status st = show_ctl(asic, port, msc::kIngress)) return st;
  u32 v[14];
  if (tev_status st = read_fields(asic, reg::MscPortCtl, msc::at(msc::kIngress, port), {kPortCtl, 14}, v))
    return st;
  show(
      "\nReading  MSCPORTCTL_IDX :\nasic_num       : 0x%X\nport_index     : 0x%X\ninSc1Es1Check  : 0x%X\n"
      "inSc1Scb1Check : 0x%X\ninV1Check      : 0x%X\ninPn0Check     : 0x%X\ninSlGt47Check  : 0x%X\n"
      "inE0C1Check    : 0x%X\ne1C0Bypass     : 0x%X\nmacSecHdrIdx   : 0x%X\ndescPresent    : 0x%X\n"
      "descTciE       : 0x%X\ndescPortSakIdx : 0x%X\nreplayProtect  : 0x%X\nvalidateFramesCheck : 0x%X\n"
      "validateFrameStrict : 0x%X\n",
      asic, port, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]);
  // n is reused for each single-field read that follows.
  u32 n = 0;
  if (tev_status st =
          tev::field_read(asic, fld::MscIngPortReplayTable_replayWindow, msc::at(msc::kIngress, port), &n))
    return st;
  show("MscIngPortReplayTable replayWindow : 0x%x\n", n);
  if (tev_status st = show_tcam(asic, index)) return st;
  if (tev_status st = tev::field_read(asic, fld::MscIngSakReplayTable_lowestPn, in_sa, &n)) return st;
  show("MscIngSakReplayTable LowestPn : 0x%x\n", n);
  if (tev_status st = tev::field_read(asic, fld::MscPktNumTable_nextPn, in_sa, &n)) return st;
  show("\n MscPktNumTable nextPn : 0x%x", n);
  if (tev_status st = show_sak(asic, index, msc::kIngress)) return st;
  return show_hash_subkeys(asic, index);
}

// Shows the egress engine throughout, its SA entry included.
tev_status tev_macsec_egress_cfg_show(u32 asic, u32, u32 port, u32 index) {
  // index selects every egress table entry shown here: the BCAM, TCI and AN, packet number and SA.
  const tev::at eg_sa = msc::at(msc::kEgress, index);
  if (tev_status st = show_ctl(asic, port, msc::kEgress)) return st;
  static constexpr kel_field_ref kBcam[] = {fld::MscEgrSakBcam_portSakIdx, fld::MscEgrSakBcam_portIdx};
  // Sized for the three TCI and AN fields; the BCAM read fills only v[0] and v[1].
  u32 v[3];
  if (tev_status st = read_fields(asic, reg::MscEgrSakBcam, eg_sa, {kBcam, 2}, v)) return st;
  show(" MEM_MSCEGRSAKBCAM_IDX :\nasic_num : 0x%X\nbcam_index : 0x%X\nportSakIdx: 0x%X\nportIdx : 0x%X\n",
       asic, index, v[0], v[1]);
  static constexpr kel_field_ref kTciAn[] = {fld::MscEgrTciAnTable_an, fld::MscEgrTciAnTable_tci,
                                             fld::MscEgrTciAnTable_replacePktTciAn};
  if (tev_status st = read_fields(asic, reg::MscEgrTciAnTable, eg_sa, {kTciAn, 3}, v)) return st;
  show(
      " MEM_MSCEGRTCIANTABLE_IDX :\nasic_num : 0x%X\nbcam_index : 0x%X\nan: 0x%X\ntci : 0x%X\n"
      "replacePktTciAn : 0x%X\n",
      asic, index, v[0], v[1], v[2]);
  // v[0] is reused for nextPn after the TCI and AN values have been printed.
  if (tev_status st = tev::field_read(asic, fld::MscPktNumTable_nextPn, eg_sa, &v[0])) return st;
  show("MEM_MSCPKTNUMTABLE_IDX:\nasic_num : 0x%X\nbcam_index : 0x%X\nnextPn : 0x%X\n", asic, index, v[0]);
  if (tev_status st = show_sak(asic, index, msc::kEgress)) return st;
  return show_hash_subkeys(asic, index);
}

}  // extern "C"
