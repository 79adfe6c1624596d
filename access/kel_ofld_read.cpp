// Offload entry readers: take the next buffer the engine filled in a bank, hand
// its descriptor back and tell whether the engine is further ahead; and the
// write-pointer values the driver programs back into the engine.
#include "kel_ofld.h"

namespace kel {
namespace {

constexpr u32 kLearnBufBytes = 4096;

// What a reader is told besides the bank.
struct reader_kind {
  const char* tag;          // in the first-and-last notice
  const char* reading_tag;  // in the "reading from rbuf" line, or null
  bool core_window;         // descriptors in the core's first window (learning)
};

constexpr reader_kind kLearnReader{"[LRN OFLD]", "[LRN OFLD]", true};
constexpr reader_kind kTimestampReader{"[TS OFLD]", nullptr, false};
constexpr reader_kind kNetflowReader{"[NFL OFLD]", nullptr, false};
constexpr reader_kind kFifoReader{"[EGR ofld]", "[EGR TS OFLD]", false};

inline const u8* buffer_of(const ofld_priv_entry_t& priv, u32 size, u32 n) {
  return reinterpret_cast<const u8*>(priv.buf.virt_addr) + static_cast<uintptr_t>(size) * n;
}

// The steps every reader shares; take(record, private record, word 0) copies
// the filled buffer and fills the count output.
template <typename Take>
tev_status read_entry(u32 asic, u32 core, u64 rdptr, u32 vte, u32 banks, u8* more, const reader_kind& kind,
                      Take&& take) {
  ofld_bank b{};
  if (tev_status st = find_bank(asic, core, vte, banks, &b)) return st;
  ofld_priv_entry_t& priv = *b.priv;
  const u32 base = kind.core_window ? kBankDescs * banks * core : kBankDescs * vte;
  if (kind.reading_tag) {
    const u64 phys = asic_offload_rbuf_index_to_phys(priv.ring.ring_start, priv.read_index);
    KEL_PRINTF(
        "%s reading from rbuf %p, phys 0x%x:0x%x\n", kind.reading_tag,
        reinterpret_cast<void*>(static_cast<uintptr_t>(priv.ring.window_addr + kDescBytes * priv.read_index)),
        static_cast<u32>(phys >> 32), static_cast<u32>(phys));
  }
  const u32 entry = base + priv.read_index;
  u32 desc[kDescBytes / 4] = {};
  (void)asic_reg_read(asic, 0, 0, 0, entry, reg::CdePteDataOffloadTxDescMem, desc);
  const u32 position = static_cast<u32>(rdptr / 2) - base;
  if (desc[0] & kDescValid) {
    if ((desc[0] & kDescFirstLast) != kDescFirstLast) KEL_PRINTF("%s first and last not set!!", kind.tag);
    take(*b.rec, priv, desc[0]);
    desc[0] &= ~kDescValid;
    (void)asic_reg_write(asic, 0, 0, 0, entry, reg::CdePteDataOffloadTxDescMem, desc);
    priv.read_index = (priv.read_index + 1) % kBankDescs;
  }
  *more = position != priv.read_index ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

// A reader that copies the record's whole buffer, of a bank that cycles
// through `buffers` of them, and counts the filled bytes in units of
// 1 << unit_shift.
tev_status read_whole_buffer(u32 asic, u32 core, u64 rdptr, u32 vte, u32 banks, u8* more,
                             const reader_kind& kind, u32 buffers, u32 unit_shift, void* dst, u32* units) {
  return read_entry(asic, core, rdptr, vte, banks, more, kind,
                    [&](const offload_entry_desc_t& rec, const ofld_priv_entry_t& priv, u32 w0) {
                      memcpy(dst, buffer_of(priv, rec.offload_size, priv.read_index % buffers),
                             rec.offload_size);
                      *units = (w0 & kDescByteCount) >> unit_shift;
                    });
}

}  // namespace
}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_get_learn_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more, u16* count,
                                u32 banks) {
  if (!dst || !more || !count) return ERR_ASIC_SW_NULL_PARAM;
  return read_entry(asic, core, rdptr, vte, banks, more, kLearnReader,
                    [&](const offload_entry_desc_t&, const ofld_priv_entry_t& priv, u32 w0) {
                      memcpy(dst, buffer_of(priv, kLearnBufBytes, priv.read_index), kLearnBufBytes);
                      *count = static_cast<u16>(w0 >> 6);
                    });
}

tev_status asic_get_timestamp_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more, u32* words,
                                    u32 banks) {
  if (!dst || !more || !words) return ERR_ASIC_SW_NULL_PARAM;
  return read_whole_buffer(asic, core, rdptr, vte, banks, more, kTimestampReader, 8, 2, dst, words);
}

tev_status asic_get_netflow_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more, u32* units,
                                  u32 banks) {
  if (!dst || !more || !units) return ERR_ASIC_SW_NULL_PARAM;
  return read_whole_buffer(asic, core, rdptr, vte, banks, more, kNetflowReader, 4, 4, dst, units);
}

tev_status asic_get_ptp_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more, u16* num_entries,
                              u32 entry_size, u32 cycle, u32 banks) {
  if (!dst || !more || !num_entries) return ERR_ASIC_SW_NULL_PARAM;
  return read_entry(asic, core, rdptr, vte, banks, more, kFifoReader,
                    [&](const offload_entry_desc_t& rec, const ofld_priv_entry_t& priv, u32 w0) {
                      const u32 bytes = w0 & kDescByteCount;
                      const u8* src =
                          buffer_of(priv, rec.offload_size, priv.read_index % (cycle ? cycle : 1));
                      *num_entries = static_cast<u16>(entry_size ? bytes / entry_size : 0);
                      // Copied only when the whole byte count lies inside one buffer: a count
                      // of whole entries alone would let a remainder run past the buffer and
                      // past the caller's record.
                      if (entry_size != 0 && bytes <= rec.offload_size) {
                        memcpy(dst, src, bytes);
                      } else {
                        KEL_PRINTF("[EGR ofld] num_entries = %d \n", *num_entries);
                      }
                      KEL_PRINTF("[EGR TS  OFLD] reading %d bytes from buf %p, num_entries %d\n\n\n", bytes,
                                 static_cast<const void*>(src), *num_entries);
                    });
}

u32 asic_ofld_update_wr_ptr(u32, u32 core, const u64* rdptr, u64* wr, u32 vte, u32 banks) {
  if (!rdptr || !wr) return 0;
  u32 base = kBankDescs * banks * core;
  // A bank of this core beyond its first has a window of its own: from the
  // window's first descriptor the pointer goes round to the window's last one,
  // not into the previous bank's window. For the first bank both are the same.
  if (vte >= banks * core && vte < banks * (core + 1)) base = kBankDescs * vte;
  const u32 p = static_cast<u32>(*rdptr / 2) - base;
  const u32 w = p == 0 ? kBankDescs - 1 : p - 1;
  *wr = 2ull * (base + w);
  return static_cast<u32>(*wr);
}

u32 asic_ofld_update_ptp_wr_ptr(u32 asic, u32 core, u32, u64* wr, u32 vte, u32 banks) {
  ofld_bank b{};
  if (!wr || find_bank(asic, core, vte, banks, &b) != ERR_ASIC_SW_OK) return 0;
  *wr = 2ull * (kBankDescs * vte + (b.priv->read_index + 1) % kBankDescs);
  return static_cast<u32>(*wr);
}

void asic_ofld_update_igr_lrn_rdptr(u32 asic, u32 core, u32* out, u32 delta) {
  kel_ofld_dev* o = ofld_dev(asic);
  if (!out || !o || core >= kOfldCores) return;
  o->info[core].igr_lrn_rdptr += delta;
  *out = o->info[core].igr_lrn_rdptr;
}

u32 asic_ofld_get_lrn_stats(u32 asic, u32 core, u32 index, u32* out) {
  kel_ofld_dev* o = ofld_dev(asic);
  if (!out || !o || core >= kOfldCores) return 0;
  const ofld_info& info = o->info[core];
  if (!info.priv_table || index >= info.max_vte) return 0;
  *out = info.priv_table[index].read_index;
  return *out;
}

int asic_show_l2lrn_stats(void) { return printf("Functionality not enabled.\n"); }

void asic_clear_l2lrn_stats(void) {}

}  // extern "C"
