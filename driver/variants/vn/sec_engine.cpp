// Security engine of VN: its own SA entry (plain CAPWAP/DTLS fields, 400
// entries) written from the caller's record or read into it field by field;
// the service set-ups, which here come down to the SA's GCM flag (and for
// DTLS the CAPWAP flow flag), the engine having no service map, extension
// header table or security TCAMs; no front-side-stacking MACsec. Key material
// passes between the caller's record and the table only. Every access is at
// core 0, TLA 0, instance 0; the entry is the SA index.
#include <iterator>

#include "ports/sec/sec_variant.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

#define SA_FIELD(member) TEV_RECORD_FIELD(sec_sa_entry, member, fld::SecSAEntryTable_##member)
// The fields of an SA, in the order they are set and read.
constexpr tev::record_field kSaFields[] = {
    SA_FIELD(valid),
    SA_FIELD(direction),
    SA_FIELD(cryptoProtocol),
    SA_FIELD(cryptoAlgorithm),
    SA_FIELD(replayWindowSize),
    SA_FIELD(replayCheckEnable),
    SA_FIELD(nonCapwapDtlsSession),
    SA_FIELD(checkVersion),
    SA_FIELD(dtlsType),
    SA_FIELD(dtlsVersion),
    SA_FIELD(dtlsEpoch),
    SA_FIELD(dtlsSequenceNumber),
    SA_FIELD(capwapDtlsHdrTemplate),
    SA_FIELD(encryptionKeyWord0),
    SA_FIELD(encryptionKeyWord1),
    SA_FIELD(encryptionKeyWord2),
    SA_FIELD(encryptionKeyWord3),
    SA_FIELD(authKeyWord0),
    SA_FIELD(authKeyOpadOrHSquareWord0),
    SA_FIELD(authKeyWord1),
    SA_FIELD(authKeyWord2),
    SA_FIELD(authKeyOpadOrHSquareWord1),
    SA_FIELD(authKeyOpadOrHSquareWord2),
    SA_FIELD(initVectorSalt),
    SA_FIELD(initVectorNonceExplicit),
};
#undef SA_FIELD
static_assert(std::size(kSaFields) == 25);

// An SA index past the table: whole-entry accesses there are refused by the
// access layer, field reads are not, so both directions are refused here.
tev_status sa_in_table(u32 asic, u32 sa) {
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::SecSAEntryTable, &entries)) return st;
  return sa < entries ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}

// The set-ups without a service map: the GCM flag only.
tev_status gcm_only(u32 asic, const sec_service_config* c) {
  if (!c) return ERR_ASIC_SW_NULL_PARAM;
  return sec::gcm_flag(asic, *c);
}

}  // namespace

extern "C" {

// Written: the entry built from zero with every field of the record; when a
// value does not fit its field nothing is written. Read: one field read each,
// every one made, the OR of all; a failed read leaves its member.
tev_status tev_cm_asic_sec_sa_entry(u32 asic, u32, u32 sa, u32 write, void* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = sa_in_table(asic, sa)) return st;
  const tev::at at{.entry = sa};
  return write ? tev::write_record(asic, reg::SecSAEntryTable, at, rec, kSaFields, on_fail::stop)
               : tev::read_fields(asic, at, rec, kSaFields, on_fail::or_all);
}

tev_status tev_sec_ipsec_set(u32 asic, u32, const sec_service_config* c) { return gcm_only(asic, c); }
tev_status tev_sec_wanmacsec_set(u32 asic, u32, const sec_service_config* c) { return gcm_only(asic, c); }
tev_status tev_sec_fabricsec_set(u32 asic, u32, const sec_service_config* c) { return gcm_only(asic, c); }

// The CAPWAP flow flag is only ever set (the flag operation ORs it in); a
// session without CAPWAP flow still makes the flag operation's access.
tev_status tev_sec_dtlssec_set(u32 asic, u32 core, const sec_service_config* c) {
  if (!c) return ERR_ASIC_SW_NULL_PARAM;
  return sec::gcm_flag(asic, *c) |
         tev_asic_set_capwap_flow_bit(asic, core, c->sa, c->capwap_flow != 0 ? 1 : 0, 1);
}

tev_status tev_macsec_is_fss_macsec_supported(u32* supported) { return tev::answer(supported, u32{0}); }

}  // extern "C"
