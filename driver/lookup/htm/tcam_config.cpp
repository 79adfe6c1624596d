// Configuration registers of the TCAM lookup blocks: global masks (GMR),
// blocks, skips, MABs, the TLQ region block masks and the TAQ access byte.
#include <algorithm>
#include <iterator>

#include "htm_engine.h"
#include "tev_trace.h"

namespace {

// One message, MSG_SDK, used by TEV_CHECK in write_gmr.
#define HTM_CONFIG_MSGS(X) X(MSG_SDK, "SDK:")
// Builds the htm_config_msgs table from that list.
VTLOG_MESSAGES(htm_config_msgs, HTM_CONFIG_MSGS)

tev::at entry_at(u32 tla, u32 entry) { return {.tla = static_cast<u8>(tla), .entry = entry}; }

// Smallest GMR image a caller may pass, in words.
constexpr u32 kGmrMinWords = 2;

// A GMR entry from the caller's image of size words. The image is copied into
// a zeroed entry so that a short image is never read past its end: the words
// it lacks are written as 0.
tev_status write_gmr(u32 asic, u16 reg_id, u32 tla, u32 entry, u32 size, const u32* image) {
  // Runs before the null test, so a size below kGmrMinWords is caught even when image is null.
  TEV_CHECK(size >= kGmrMinWords, htm_config_msgs, MSG_SDK);
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  // An entry image sized for reg_id; its status is checked before the image is used.
  tev::entry_image img(reg_id);
  // If the image failed, its status is returned and nothing is written.
  if (tev_status st = img.status()) return st;
  // asic_reg_get_size gives bytes, and dividing by 4 gives words: a 12-byte register is 3 words.
  const u32 words = asic_reg_get_size(asic, reg_id) / 4;
  // Copies the smallest of the caller's size, the register's word count and the image's word
  // count. With size 2 and a 3-word register, words 0 and 1 come from the caller and word 2 is
  // written as 0. With size 5, only 3 words are read from image.
  std::copy_n(image, std::min({size, words, img.words()}), img.w);
  // The whole entry goes out in one write.
  return tev::reg_write(asic, reg_id, entry_at(tla, entry), img.w);
}

// No length is known here, so the image must cover the register's full width, since the whole
// entry is written from it.
tev_status write_whole(u32 asic, u16 reg_id, u32 tla, u32 entry, const void* image) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  return tev::reg_write(asic, reg_id, entry_at(tla, entry), static_cast<const u32*>(image));
}
// Reads the full entry into image, which must hold the register's width.
tev_status read_whole(u32 asic, u16 reg_id, u32 tla, u32 entry, void* image) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  return tev::reg_read(asic, reg_id, entry_at(tla, entry), static_cast<u32*>(image));
}

// The four block fields in the record's order.
struct block_regs {
  // The register of the block entry.
  u16 reg;
  // Fields in record order: access index sets 1 and 0, then start sets 1 and 0.
  tev::record_field rows[4];
};
// Builds block_regs for register R from its four field names by token pasting.
#define HTM_BLOCK(R)                                                               \
  block_regs {                                                                     \
    reg::R, {                                                                      \
      TEV_RECORD_FIELD(htm_block_config, accIndexSet1, fld::R##_accIndexSet1),     \
          TEV_RECORD_FIELD(htm_block_config, accIndexSet0, fld::R##_accIndexSet0), \
          TEV_RECORD_FIELD(htm_block_config, startSet1, fld::R##_startSet1),       \
          TEV_RECORD_FIELD(htm_block_config, startSet0, fld::R##_startSet0)        \
    }                                                                              \
  }
constexpr block_regs kTaqBlock = HTM_BLOCK(TaqBlock);
constexpr block_regs kTsqBlock = HTM_BLOCK(TsqBlock);
constexpr block_regs kTlqBlock = HTM_BLOCK(TlqBlock);
#undef HTM_BLOCK

// Whole entries from a zeroed image; nothing written after a failed set.
tev_status write_block(u32 asic, const block_regs& b, u32 tla, u32 entry, const htm_block_config* blk) {
  if (!blk) return ERR_ASIC_SW_NULL_PARAM;
  // With stop, a failing field ends the call and its status is returned.
  return tev::write_record(asic, b.reg, entry_at(tla, entry), blk, b.rows, tev::on_fail::stop);
}
tev_status read_block(u32 asic, const block_regs& b, u32 tla, u32 entry, htm_block_config* blk) {
  if (!blk) return ERR_ASIC_SW_NULL_PARAM;
  // Reads the record fields in the same order, stopping at the first failure.
  return tev::read_record(asic, b.reg, entry_at(tla, entry), blk, b.rows, tev::on_fail::stop);
}

// The TSQ, TLQ and TAQ MABs carry only the SRIP bit map.
struct mab_regs {
  u16 reg;
  // One row: the SRIP bit map.
  tev::record_field rows[1];
};
constexpr mab_regs kTaqMab{reg::TaqMab, {TEV_RECORD_FIELD(htm_mab_config, sripBm, fld::TaqMab_sripBm)}};
constexpr mab_regs kTsqMab{reg::TsqMab, {TEV_RECORD_FIELD(htm_mab_config, sripBm, fld::TsqMab_sripBm)}};
constexpr mab_regs kTlqMab{reg::TlqMab, {TEV_RECORD_FIELD(htm_mab_config, sripBm, fld::TlqMab_sripBm)}};

// A null check, then a one-field record write that stops on failure.
tev_status write_mab(u32 asic, const mab_regs& m, u32 tla, u32 entry, const htm_mab_config* mab) {
  if (!mab) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, m.reg, entry_at(tla, entry), mab, m.rows, tev::on_fail::stop);
}
tev_status read_mab(u32 asic, const mab_regs& m, u32 tla, u32 entry, htm_mab_config* mab) {
  if (!mab) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, m.reg, entry_at(tla, entry), mab, m.rows, tev::on_fail::stop);
}

// Writes *value into field f at c after the null check.
tev_status write_u32(u32 asic, const kel_field_ref& f, const tev::at& c, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, f, c, *value);
}
// Reads field f into *value, rejecting null first.
tev_status read_u32(u32 asic, const kel_field_ref& f, const tev::at& c, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, f, c, value);
}

// The full TFQ MAB: SRIP priorities 3 down to 0, then indexBase, then sripBm. Read and write share
// this table, so both use the same order.
constexpr tev::record_field kTfqMab[] = {
    TEV_RECORD_FIELD(htm_mab_config, srip3Priority, fld::TfqMab_srip3Priority),
    TEV_RECORD_FIELD(htm_mab_config, srip2Priority, fld::TfqMab_srip2Priority),
    TEV_RECORD_FIELD(htm_mab_config, srip1Priority, fld::TfqMab_srip1Priority),
    TEV_RECORD_FIELD(htm_mab_config, srip0Priority, fld::TfqMab_srip0Priority),
    TEV_RECORD_FIELD(htm_mab_config, indexBase, fld::TfqMab_indexBase),
    TEV_RECORD_FIELD(htm_mab_config, sripBm, fld::TfqMab_sripBm)};
// Format 1: one priority, the record's first byte, stands for all four.
constexpr tev::record_field kTfqMabF1Write[] = {
    TEV_RECORD_FIELD(htm_mab_config, srip3Priority, fld::TfqMab_srip3Priority),
    TEV_RECORD_FIELD(htm_mab_config, srip3Priority, fld::TfqMab_srip2Priority),
    TEV_RECORD_FIELD(htm_mab_config, srip3Priority, fld::TfqMab_srip1Priority),
    TEV_RECORD_FIELD(htm_mab_config, srip3Priority, fld::TfqMab_srip0Priority),
    TEV_RECORD_FIELD(htm_mab_config, sripBm, fld::TfqMab_sripBm),
    TEV_RECORD_FIELD(htm_mab_config, indexBase, fld::TfqMab_indexBase)};
// Format 1 reads back only the srip3Priority field, so srip2Priority to srip0Priority in the
// record keep their contents. indexBase is read after sripBm, the same order as kTfqMabF1Write.
constexpr tev::record_field kTfqMabF1Read[] = {
    TEV_RECORD_FIELD(htm_mab_config, srip3Priority, fld::TfqMab_srip3Priority),
    TEV_RECORD_FIELD(htm_mab_config, sripBm, fld::TfqMab_sripBm),
    TEV_RECORD_FIELD(htm_mab_config, indexBase, fld::TfqMab_indexBase)};

// OFT MAB config fields for both read and write: the SRIP bit map, then the index base.
constexpr tev::record_field kOftMabCfg[] = {
    TEV_RECORD_FIELD(htm_oft_mab_config, sripBM, fld::OftMABCfgReg_sripBM),
    TEV_RECORD_FIELD(htm_oft_mab_config, indexBase, fld::OftMABCfgReg_indexBase)};

// The four TLQ region block masks, indexed by block 0 to 3.
constexpr kel_field_ref kTlqRegionMask[] = {fld::TlqRegion_cfgBlockMask0, fld::TlqRegion_cfgBlockMask1,
                                            fld::TlqRegion_cfgBlockMask2, fld::TlqRegion_cfgBlockMask3};

// The TSQ start set fields, indexed by set 0 or 1.
constexpr kel_field_ref kTsqStartSet[] = {fld::TsqBlock_startSet0, fld::TsqBlock_startSet1};

}  // namespace

extern "C" {

// A GMR image of fewer than two words is a broken caller: the process stops.
tev_status tev_write_tsq_gmr(u32 asic, u32, u32 tla, u32 entry, u32 size, const u32* image) {
  // TSQ and TFQ GMR writes take a sized image through write_gmr.
  return write_gmr(asic, reg::TsqGMR, tla, entry, size, image);
}
tev_status tev_write_tfq_gmr(u32 asic, u32, u32 tla, u32 entry, u32 size, const u32* image) {
  return write_gmr(asic, reg::TfqGMR, tla, entry, size, image);
}
tev_status tev_write_taq_gmr(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  // TAQ and TLQ GMR writes take an unsized image that is written whole.
  return write_whole(asic, reg::TaqGMR, tla, entry, image);
}
tev_status tev_write_tlq_gmr(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  return write_whole(asic, reg::TlqGMR, tla, entry, image);
}

// A 40-bit mask, low word first.
tev_status tev_write_oft_gmr(u32 asic, u32, u32 tla, u32 entry, const u32 value[2]) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  // value[1] becomes bits 63..32 and value[0] bits 31..0, so value = {0x12345678, 0xAB} gives
  // 0xAB12345678.
  return tev::field_write(asic, fld::OftGmr_gmr, entry_at(tla, entry), u64{value[1]} << 32 | value[0]);
}

tev_status tev_write_taq_block(u32 asic, u32, u32 tla, u32 entry, const htm_block_config* blk) {
  // Like the other block writes, this stops at the first failing field.
  return write_block(asic, kTaqBlock, tla, entry, blk);
}
tev_status tev_write_tsq_block(u32 asic, u32, u32 tla, u32 entry, const htm_block_config* blk) {
  return write_block(asic, kTsqBlock, tla, entry, blk);
}
tev_status tev_write_tlq_block(u32 asic, u32, u32 tla, u32 entry, const htm_block_config* blk) {
  return write_block(asic, kTlqBlock, tla, entry, blk);
}
tev_status tev_read_taq_block(u32 asic, u32, u32 tla, u32 entry, htm_block_config* blk) {
  return read_block(asic, kTaqBlock, tla, entry, blk);
}
tev_status tev_read_tsq_block(u32 asic, u32, u32 tla, u32 entry, htm_block_config* blk) {
  return read_block(asic, kTsqBlock, tla, entry, blk);
}
tev_status tev_read_tlq_block(u32 asic, u32, u32 tla, u32 entry, htm_block_config* blk) {
  return read_block(asic, kTlqBlock, tla, entry, blk);
}

tev_status tev_read_tsq_block_startSet(u32 asic, u32, u32 tla, u32 entry, u32 set, u32* value) {
  // set must be 0 or 1; anything else returns out of bound before any read.
  if (set >= std::size(kTsqStartSet)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return read_u32(asic, kTsqStartSet[set], entry_at(tla, entry), value);
}

tev_status tev_write_taq_skip(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  // Skip entries move as whole register images in both directions.
  return write_whole(asic, reg::TaqSkip, tla, entry, image);
}
tev_status tev_write_tsq_skip(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  return write_whole(asic, reg::TsqSkip, tla, entry, image);
}
tev_status tev_write_tlq_skip(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  return write_whole(asic, reg::TlqSkip, tla, entry, image);
}
tev_status tev_read_taq_skip(u32 asic, u32, u32 tla, u32 entry, void* image) {
  return read_whole(asic, reg::TaqSkip, tla, entry, image);
}
tev_status tev_read_tsq_skip(u32 asic, u32, u32 tla, u32 entry, void* image) {
  return read_whole(asic, reg::TsqSkip, tla, entry, image);
}
tev_status tev_read_tlq_skip(u32 asic, u32, u32 tla, u32 entry, void* image) {
  return read_whole(asic, reg::TlqSkip, tla, entry, image);
}

tev_status tev_write_taq_mab(u32 asic, u32, u32 tla, u32 entry, const htm_mab_config* mab) {
  // MAB writes for TAQ, TSQ and TLQ touch only sripBm.
  return write_mab(asic, kTaqMab, tla, entry, mab);
}
tev_status tev_write_tsq_mab(u32 asic, u32, u32 tla, u32 entry, const htm_mab_config* mab) {
  return write_mab(asic, kTsqMab, tla, entry, mab);
}
tev_status tev_write_tlq_mab(u32 asic, u32, u32 tla, u32 entry, const htm_mab_config* mab) {
  return write_mab(asic, kTlqMab, tla, entry, mab);
}
tev_status tev_read_taq_mab(u32 asic, u32, u32 tla, u32 entry, htm_mab_config* mab) {
  return read_mab(asic, kTaqMab, tla, entry, mab);
}
tev_status tev_read_tsq_mab(u32 asic, u32, u32 tla, u32 entry, htm_mab_config* mab) {
  return read_mab(asic, kTsqMab, tla, entry, mab);
}
tev_status tev_read_tlq_mab(u32 asic, u32, u32 tla, u32 entry, htm_mab_config* mab) {
  return read_mab(asic, kTlqMab, tla, entry, mab);
}

tev_status tev_write_tsq_mab_sripBm(u32 asic, u32, u32 tla, u32 entry, const u32* value) {
  // Writes only the sripBm field, which the caller must supply through a non-null value.
  return write_u32(asic, fld::TsqMab_sripBm, entry_at(tla, entry), value);
}
tev_status tev_write_tlq_mab_sripBm(u32 asic, u32, u32 tla, u32 entry, const u32* value) {
  return write_u32(asic, fld::TlqMab_sripBm, entry_at(tla, entry), value);
}
tev_status tev_read_tsq_mab_sripBm(u32 asic, u32, u32 tla, u32 entry, u32* value) {
  return read_u32(asic, fld::TsqMab_sripBm, entry_at(tla, entry), value);
}
tev_status tev_read_tlq_mab_sripBm(u32 asic, u32, u32 tla, u32 entry, u32* value) {
  return read_u32(asic, fld::TlqMab_sripBm, entry_at(tla, entry), value);
}

tev_status tev_write_tfq_mab(u32 asic, u32, u32 tla, u32 entry, const htm_mab_config* mab) {
  if (!mab) return ERR_ASIC_SW_NULL_PARAM;
  // Writes the six fields in kTfqMab order, stopping at the first failure.
  return tev::write_record(asic, reg::TfqMab, entry_at(tla, entry), mab, kTfqMab, tev::on_fail::stop);
}
tev_status tev_read_tfq_mab(u32 asic, u32, u32 tla, u32 entry, htm_mab_config* mab) {
  if (!mab) return ERR_ASIC_SW_NULL_PARAM;
  // Reads in the same order, stopping at the first failure.
  return tev::read_record(asic, reg::TfqMab, entry_at(tla, entry), mab, kTfqMab, tev::on_fail::stop);
}
tev_status tev_write_tfq_mab_f1(u32 asic, u32, u32 tla, u32 entry, const htm_mab_config* mab) {
  if (!mab) return ERR_ASIC_SW_NULL_PARAM;
  // All four priority fields are written from srip3Priority. Every write is made and the statuses
  // are ORed.
  return tev::write_fields(asic, entry_at(tla, entry), mab, kTfqMabF1Write, tev::on_fail::or_all);
}
tev_status tev_read_tfq_mab_f1(u32 asic, u32, u32 tla, u32 entry, htm_mab_config* mab) {
  if (!mab) return ERR_ASIC_SW_NULL_PARAM;
  // Only three fields are read; the other priorities in *mab keep their contents.
  return tev::read_fields(asic, entry_at(tla, entry), mab, kTfqMabF1Read, tev::on_fail::or_all);
}

tev_status tev_write_oft_mab_cfg(u32 asic, u32, u32 tla, u32 entry, const htm_oft_mab_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  // Both fields are written, with every write made and the statuses ORed.
  return tev::write_fields(asic, entry_at(tla, entry), cfg, kOftMabCfg, tev::on_fail::or_all);
}
tev_status tev_read_oft_mab_cfg(u32 asic, u32, u32 tla, u32 entry, htm_oft_mab_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, entry_at(tla, entry), cfg, kOftMabCfg, tev::on_fail::or_all);
}
tev_status tev_write_oft_mab_priority(u32 asic, u32, u32 tla, u32 entry, u32* value) {
  // A single priority field; value must not be null.
  return write_u32(asic, fld::OftMABPriorityReg_adPriority, entry_at(tla, entry), value);
}
tev_status tev_read_oft_mab_priority(u32 asic, u32, u32 tla, u32 entry, u32* value) {
  return read_u32(asic, fld::OftMABPriorityReg_adPriority, entry_at(tla, entry), value);
}

// The register has one entry; the fourth argument picks the block's mask.
tev_status tev_write_tlq_region_cfgBlockMask(u32 asic, u32, u32 tla, u32 block, const u32* mask) {
  // block must be 0 to 3 before kTlqRegionMask is indexed.
  if (block >= std::size(kTlqRegionMask)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  // Entry 0 is always used, while tla still picks the instance.
  return write_u32(asic, kTlqRegionMask[block], entry_at(tla, 0), mask);
}

// The control byte carries the selector in bits 4..2; the hardware takes it plus 1.
tev_status tev_write_taq_control_accByteSel(u32 asic, u32 core, u32, u32 port, u32 instance, const u8* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  // Bits 4..2 of cfg[0] are shifted down and masked to 0..7, then 1 is added, so the value sent is
  // 1..8. For example, cfg[0] = 0x14 gives (0x14 >> 2) & 7 = 5, which is sent as 6. The unnamed
  // third argument is ignored.
  return tev_htm_write_xba_accbyte_sel(asic, core, port, instance, static_cast<u8>(((cfg[0] >> 2) & 7) + 1));
}

tev_status _tev_get_tqd_resource_mab_size(u32 asic, u32 cam_reg_id, u32* out) {
  // cam_reg_id is narrowed to 16 bits before the lookup, so values above 0xFFFF lose their high
  // bits.
  return asic_get_tqd_resource_mab_size(asic, static_cast<u16>(cam_reg_id), out);
}

}  // extern "C"
