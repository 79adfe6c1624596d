// The host's side of the offload rings: learning buffers out of the learning
// DMA ring (one buffer per call, given back to the engine), timestamp,
// NetFlow and PTP records out of the internal windows, the engine's write
// pointers and the learning-cache read pointer moved on, immediate offload of
// one visit-table entry, and the console dumps.
#include <string.h>

#include <algorithm>
#include <iterator>

#include "ofld_internal.h"
#include "selva.h"

namespace {

using tev::on_fail;

constexpr u32 kLearnEntryBytes = 64;
constexpr u32 kLearnLengthMask = 0x3FFFC0;  // whole 64-byte entries of the 24-bit length

// Every tenth call that still finds data re-dispatches the offload events; one
// byte for every ASIC and core, as the host serialises its calls.
constexpr u8 kDispatchEvery = 10;
u8 g_dispatch_countdown = kDispatchEvery;
const bool g_dispatch_reset = tev::register_reset([](void*) { g_dispatch_countdown = kDispatchEvery; });

// The number of whole learn entries a buffer of the ring takes: the host's
// buffer holds one ring buffer, so no descriptor length may copy past it.
u32 learn_bytes(u32 length) {
  u32 size = 0, count = 0;
  asic_get_ofld_buffer_parameters(&size, &count);
  return std::min(length & kLearnLengthMask, size & ~(kLearnEntryBytes - 1));
}

// Immediate offload: the request register's fields in the order they are set.
struct immed_request {
  u32 entry;
  u32 type;
  u32 valid;
  u32 skip_immed;
  u32 skip;
};
constexpr tev::record_field kImmedRows[] = {
    TEV_RECORD_FIELD(immed_request, entry, fld::CdeImmOfld_entry),
    TEV_RECORD_FIELD(immed_request, type, fld::CdeImmOfld_ofldType),
    TEV_RECORD_FIELD(immed_request, valid, fld::CdeImmOfld_valid),
    TEV_RECORD_FIELD(immed_request, skip_immed, fld::CdeImmOfld_ofldSkipImmed),
    TEV_RECORD_FIELD(immed_request, skip, fld::CdeImmOfld_ofldSkip)};
constexpr u32 kImmedWaits = 100;
constexpr u32 kImmedSleepUs = 200;
constexpr u32 kMaxImmedType = 1;

// Sleeps up to 100 times, reading the busy flag after each sleep: 0 once it
// clears (the last wait included), 0x4000 when it never does; a failed read
// ends the wait with its status and the given console line.
tev_status wait_immediate_done(u32 asic, const char* read_failure) {
  const tev::poll_result r = tev::poll(
      kImmedWaits, kImmedSleepUs,
      [asic](bool* done) {
        u32 busy = 0;
        const tev_status st = tev_ofld_get_immed_reg_status(asic, &busy);
        *done = busy == 0;
        return st;
      },
      tev::sleep_at::before_try);
  if (r.status != ERR_ASIC_SW_OK) {
    if (read_failure) OFLD_PRINT("%s", read_failure);
    return r.status;
  }
  return r.done ? ERR_ASIC_SW_OK : ERR_ASIC_SW_RETRY_CNT_EXCEEDED;
}

// The engine's read position in the internal window of a bank.
tev_status internal_read_ptr(u32 asic, u32 vte, u32* ptr) {
  return tev::field_read(asic, fld::CdeOffloadTxA2PIntDescRdPtr_rdPtr, {.entry = vte}, ptr);
}

// What the internal-window getters share: the bank's index and the engine's
// read pointer, then the access layer's reader; 0 once the pointer was read.
template <typename Reader>
tev_status read_window(u32 asic, u32 core, u32 bank_type, Reader&& reader) {
  u32 vte = 0;
  if (tev_status st = tev_offload_get_visit_table_entry(asic, core, bank_type, &vte)) return st;
  u32 ptr = 0;
  if (tev_status st = internal_read_ptr(asic, vte, &ptr)) return st;
  (void)reader(u64{ptr}, vte);
  return ERR_ASIC_SW_OK;
}

tev_status read_ptp_window(u32 asic, u32 core, u32 bank_type, void* dst, u8* more, u16* num_entries,
                           u32 entry_size, u32 buffers) {
  if (!num_entries) return ERR_ASIC_SW_NULL_PARAM;
  *num_entries = 0;
  return read_window(asic, core, bank_type, [&](u64 ptr, u32 vte) {
    return asic_get_ptp_entry(asic, core, ptr, vte, dst, more, num_entries, entry_size, buffers,
                              ofld::kSlotsPerCore);
  });
}

// The hex dump's text: a line header every 16 bytes, a tab after 8.
void append(char* text, size_t size, size_t* used, const char* piece) {
  const size_t n = strlen(piece);
  if (*used + n >= size) return;
  memcpy(text + *used, piece, n + 1);
  *used += n;
}

}  // namespace

extern "C" {

// ---- Learning ring ----

tev_status tev_get_learn_entry(u32 asic, u32 core, u8* buffer, u8* more, u16* count) {
  u32 ring = 0;
  if (tev_status st = tev_offload_get_visit_table_entry(asic, core, OFLD_BANK_L2_LEARNING, &ring)) return st;
  return tev_offload_get_entry(asic, core, ring, buffer, more, count);
}

// One ring buffer per call: its whole entries copied, the buffer given back to
// the engine; every tenth call that finds more re-dispatches the offload
// events, and the call that finds no more re-arms the offload interrupt.
tev_status tev_offload_get_entry(u32 asic, u32 core, u32 ring, u8* buffer, u8* more, u16* count) {
  if (!buffer || !more || !count) return ERR_ASIC_SW_NULL_PARAM;
  uintptr_t address = 0;
  u32 length = 0;
  tev_status st = tev_ring_drv_get_data(asic, static_cast<u8>(core & 0xFF), 0, ring, &address, &length, more);
  const u32 bytes = address ? learn_bytes(length) : 0;
  *count = static_cast<u16>(bytes / kLearnEntryBytes);
  if (*count != 0) {
    memcpy(buffer, reinterpret_cast<const void*>(address), bytes);
    tev_offload_dump_bytes("L2 Learn entries", reinterpret_cast<const u8*>(address), bytes);
  }
  if (*more) {
    if (--g_dispatch_countdown == 0) {
      st |= tev_dispatch_intermediate_offload_events(asic);
      g_dispatch_countdown = kDispatchEvery;
    }
  } else {
    (void)tev_clear_offload_grp_intr(asic);
  }
  if (*count != 0) st |= tev_ring_drv_return_buffer(asic, static_cast<u8>(ring & 0xFF), 0);
  return st;
}

// A failed read of the engine's position takes nothing: *more is 0.
tev_status tev_ring_drv_get_data(u32 asic, u8 core, u32 flag, u32 ring, uintptr_t* address, u32* length,
                                 u8* more) {
  if (!address || !length || !more) return ERR_ASIC_SW_NULL_PARAM;
  u32 position = 0;
  if (flag == 0) {
    if (tev_status st =
            tev::field_read(asic, fld::CdeOffloadTxA2PExtDescRdPtr_rdPtrLo, {.entry = ring}, &position)) {
      *more = 0;
      return st;
    }
  }
  *address = asic_ring_drv_get_data(asic, core, flag, length, ring, position, more);
  return ERR_ASIC_SW_OK;
}

// The write pointer's word is read once and written once. A failed read
// writes nothing back.
tev_status tev_ring_drv_return_buffer(u32 asic, u8 ring, u32 flag) {
  if (flag != 0) return ERR_ASIC_SW_OK;
  const kel_field_ref f = fld::CdeOffloadTxA2PExtDescWrPtr_wrPtrLo;
  return tev::modify(asic, f.reg, {.entry = ring}, tev::on_fail::stop, [&](u32* img) -> tev_status {
    u32 value = 0;
    if (tev_status st = tev::field_get(asic, f, img, &value)) return st;
    asic_ring_drv_incr_desc_ptr(asic, ring, 0, &value);
    return tev::field_set(asic, f, value, img);
  });
}

void tev_offload_dump_bytes(const char* title, const u8* bytes, u32 length) {
  if (!tev_print_enabled || !title || !bytes || length == 0) return;
  // Ten characters a byte, and room for the first line header and the end.
  const u64 size = u64{length} * 10 + 16;
  if (size > 0x7FFFFFFF) return;
  char* text = static_cast<char*>(__selva_calloc(static_cast<size_t>(size), 1, "BYTE", SELVA_SITE));
  if (!text) return;
  size_t used = 0;
  char piece[16];
  snprintf(piece, sizeof piece, "\n%04X:", 0u);
  append(text, size, &used, piece);
  for (u32 i = 1; i <= length; ++i) {
    snprintf(piece, sizeof piece, " %02X", bytes[i - 1]);
    append(text, size, &used, piece);
    if (i == length) break;
    if (i % 16 == 0) {
      snprintf(piece, sizeof piece, "\n%04X:", i);
      append(text, size, &used, piece);
    } else if (i % 8 == 0) {
      append(text, size, &used, " \t");
    }
  }
  append(text, size, &used, " \n");
  OFLD_PRINT("%s => %s", title, text);
  __selva_free(text, SELVA_SITE);
}

tev_status tev_ofld_get_lrn_stats(u32 asic, u32 core, u32* read_index) {
  if (!read_index) return ERR_ASIC_SW_NULL_PARAM;
  (void)asic_ofld_get_lrn_stats(asic, core, 0, read_index);
  return ERR_ASIC_SW_OK;
}

// ---- Timestamp, NetFlow and PTP windows ----

tev_status tev_get_timestamp_entry(u32 asic, u32 core, void* dst, u8* more, u32* words) {
  return read_window(asic, core, OFLD_BANK_TIMESTAMPS, [&](u64 ptr, u32 vte) {
    return asic_get_timestamp_entry(asic, core, ptr, vte, dst, more, words, ofld::kSlotsPerCore);
  });
}

tev_status tev_get_netflow_entry(u32 asic, u32 core, void* dst, u8* more, u32* units) {
  return read_window(asic, core, OFLD_BANK_NETFLOW, [&](u64 ptr, u32 vte) {
    return asic_get_netflow_entry(asic, core, ptr, vte, dst, more, units, ofld::kSlotsPerCore);
  });
}

tev_status tev_get_egr_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries, u32 entry_size,
                                u32 buffers) {
  return read_ptp_window(asic, core, OFLD_BANK_EGR_TIMESTAMPS, dst, more, num_entries, entry_size, buffers);
}

tev_status tev_get_nif_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries, u32 entry_size,
                                u32 buffers) {
  return read_ptp_window(asic, core, OFLD_BANK_NIF_TIMESTAMPS, dst, more, num_entries, entry_size, buffers);
}

tev_status tev_get_nru_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries, u32 entry_size,
                                u32 buffers) {
  return read_ptp_window(asic, core, OFLD_BANK_NRU_TIMESTAMPS, dst, more, num_entries, entry_size, buffers);
}

// ---- Pointer updates ----

// The engine may write up to one descriptor behind its read position (the
// PTP banks: behind the host's read index).
tev_status tev_ofld_update_wr_ptr(u32 asic, u32 core, u32 bank_type) {
  u32 vte = 0;
  if (tev_status st = tev_offload_get_visit_table_entry(asic, core, bank_type, &vte)) return st;
  u32 ptr = 0;
  if (tev_status st = internal_read_ptr(asic, vte, &ptr)) return st;
  u64 wr = 0;
  if (bank_type >= OFLD_BANK_EGR_TIMESTAMPS) {
    asic_ofld_update_ptp_wr_ptr(asic, core, 0, &wr, vte, ofld::kSlotsPerCore);
  } else {
    const u64 rd = ptr;
    asic_ofld_update_wr_ptr(asic, core, &rd, &wr, vte, ofld::kSlotsPerCore);
  }
  if (tev_status st = tev_ofld_update_vte_wrptr(asic, vte, 0, static_cast<u32>(wr))) {
    OFLD_PRINT("update wrptr error");
    return st;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_ofld_update_vte_wrptr(u32 asic, u32 index, u32, u32 value) {
  return tev::field_write(asic, fld::CdeOffloadTxA2PIntDescWrPtr_wrPtr, {.entry = index}, value);
}

tev_status tev_ofld_update_igr_read_ptr(u32 asic, u32, u32 value) {
  return tev::field_write(asic, fld::IgrLearningCacheReadPointer_readPointer, {}, value);
}

tev_status tev_ofld_update_igr_lrn_rdptr(u32 asic, u32 core, u32 delta) {
  u32 sum = 0;
  asic_ofld_update_igr_lrn_rdptr(asic, core, &sum, delta);
  return tev_ofld_update_igr_read_ptr(asic, core, sum);
}

// ---- Immediate offload ----

// The write is a whole-register write from zero, nothing written after a
// refused value; a failed read leaves the request as it was.
tev_status tev_ofld_access_immed_reg(u32 asic, u32* request, u32 write) {
  return tev::access_record(asic, reg::CdeImmOfld, {}, request, kImmedRows, write);
}

tev_status tev_ofld_get_immed_reg_status(u32 asic, u32* busy) {
  if (!busy) return ERR_ASIC_SW_NULL_PARAM;
  u8 valid = 0;
  if (tev_status st = tev::field_read(asic, fld::CdeImmOfld_valid, {}, &valid)) return st;
  *busy = valid == 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_offload_start_immediate(u32 asic, u32 type, u32 entry) {
  u32 busy = 0;
  if (tev_status st = tev_ofld_get_immed_reg_status(asic, &busy)) {
    OFLD_PRINT("cannot get offload status to start offload");
    return st;
  }
  if (busy) {
    if (tev_status st = wait_immediate_done(asic, "cannot get offload status in retry loop")) return st;
  }
  if (type > kMaxImmedType) return ERR_ASIC_SW_INVALID_PARAM;
  immed_request request{entry, type, 1, 0, 0};
  if (tev_status st = tev_ofld_access_immed_reg(asic, &request.entry, 1)) return st;
  if (tev_status st = tev_ofld_get_immed_reg_status(asic, &busy)) return st;
  if (!busy) return ERR_ASIC_SW_OK;
  return wait_immediate_done(asic, nullptr);
}

// ---- Learning cache ----

tev_status tev_get_igr_learning_cache_bcam_num_entries(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IgrLearningCacheBcam, count);
}

tev_status tev_ofld_get_igr_learning_cache_bytes_available(u32 asic, u32, void* image) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  const tev_status st =
      tev::reg_read(asic, reg::IgrLearningCacheOffLoadBytesAvailable, {}, static_cast<u32*>(image));
  if (st != ERR_ASIC_SW_OK) OFLD_PRINT("\nUnable to get the bytes available from learning cache");
  return st;
}

void tev_offload_dump_lrn_cache(u32 asic) {
  u32 count = 0;
  if (tev_get_igr_learning_cache_bcam_num_entries(asic, &count) != ERR_ASIC_SW_OK) {
    OFLD_PRINT("\nUnable to access Igr Learning cache BCAM from H/W");
    return;
  }
  for (u32 i = 0; i < count; ++i) {
    u32 w[regwords::IgrLearningCacheBcam] = {};
    (void)tev::reg_read(asic, reg::IgrLearningCacheBcam, {.entry = i}, w);
    OFLD_PRINT("%d:\t0x%08x 0x%08x 0x%08x 0x%08x\n", static_cast<int>(i), w[4], w[5], w[6], w[7]);
    OFLD_PRINT("\t0x%08x 0x%08x 0x%08x 0x%08x\n", w[8], w[9], w[10], w[11]);
    OFLD_PRINT("\t0x%08x 0x%08x 0x%08x 0x%08x\n", w[12], w[13], w[14], w[15]);
  }
}

void tev_offload_dump_fifo(void) {}

}  // extern "C"
