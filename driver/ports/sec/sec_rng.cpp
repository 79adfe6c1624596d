// Crypto module random-number generator: the host's entropy with its reseed
// counter, the DRBG working state (K, V and counter), the reseed threshold and
// the FIFO of random words. Each operation copies one value between the
// caller's record and the engine, in the direction the caller asks; the seed
// material comes only from the caller and nothing of it is kept. Every access
// is at core 0, TLA 0, instance 0, entry 0.
#include "sec_internal.h"

namespace {

using sec::word_field;

// Record word of each field: the counters keep their high word first, the
// threshold its low word first.
constexpr word_field kReseedCount[] = {{fld::SecRngReseedRcount_val0, 1}, {fld::SecRngReseedRcount_val1, 0}};
constexpr word_field kThreshold[] = {{fld::SecRngReseedThresh_val1, 1}, {fld::SecRngReseedThresh_val0, 0}};
// Entropy from the most significant word (record word 2) down.
constexpr word_field kEntropy[] = {{fld::SecRngEntropy_word0, 9}, {fld::SecRngEntropy_word1, 8},
                                   {fld::SecRngEntropy_word2, 7}, {fld::SecRngEntropy_word3, 6},
                                   {fld::SecRngEntropy_word4, 5}, {fld::SecRngEntropy_word5, 4},
                                   {fld::SecRngEntropy_word6, 3}, {fld::SecRngEntropy_word7, 2}};
constexpr word_field kKandV[] = {{fld::SecRngWorkingState_v3, 6}, {fld::SecRngWorkingState_v2, 7},
                                 {fld::SecRngWorkingState_v1, 8}, {fld::SecRngWorkingState_v0, 9},
                                 {fld::SecRngWorkingState_k3, 2}, {fld::SecRngWorkingState_k2, 3},
                                 {fld::SecRngWorkingState_k1, 4}, {fld::SecRngWorkingState_k0, 5}};
constexpr word_field kStateCount[] = {{fld::SecRngWorkingState_rcount1, 0},
                                      {fld::SecRngWorkingState_rcount0, 1}};

tev_status mark(u32 asic, const kel_field_ref& valid, u32 value) {
  return tev::field_write(asic, valid, {}, value);
}

// Marks the working state invalid, loads K and V, then the counter into the
// same image, then marks it valid. A failure up to K and V ends the load
// with the state left invalid.
tev_status load_state(u32 asic, const u32* w) {
  tev::image_of<reg::SecRngWorkingState> img;
  tev_status st = mark(asic, fld::SecRngWorkingState_valid, 0);
  st |= sec::set_words(asic, kKandV, w, img.w);
  st |= tev::reg_write(asic, reg::SecRngWorkingState, {}, img.w);
  if (st) return st;
  st = sec::set_words(asic, kStateCount, w, img.w);
  st |= tev::reg_write(asic, reg::SecRngWorkingState, {}, img.w);
  return st | mark(asic, fld::SecRngWorkingState_valid, 1);
}

tev_status read_state(u32 asic, u32* w) {
  tev::image_of<reg::SecRngWorkingState> img;
  tev_status st = tev::reg_read(asic, reg::SecRngWorkingState, {}, img.w);
  st |= sec::get_words(asic, kKandV, img.w, w);
  if (st) return st;
  return sec::words_access(asic, reg::SecRngWorkingState, kStateCount, w, 0);
}

}  // namespace

extern "C" {

// The entropy is marked invalid while it is loaded or read and valid again
// only after a load. The caller's record is left as it was given.
tev_status tev_cm_asic_rng_entropy_config(u32 asic, u32, u32, cm_rng_entropy_config* rec, u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = sec::words_access(asic, reg::SecRngReseedRcount, kReseedCount, rec->word, write))
    return st;
  tev_status st = mark(asic, fld::SecRngEntropy_valid, 0);
  st |= sec::words_access(asic, reg::SecRngEntropy, kEntropy, rec->word, write);
  if (st) return st;
  return write ? mark(asic, fld::SecRngEntropy_valid, 1) : ERR_ASIC_SW_OK;
}

tev_status tev_zmra_drbg_init_k_and_v_config(u32 asic, u32, u32, cm_drbg_state* rec, u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return write ? load_state(asic, rec->word) : read_state(asic, rec->word);
}

tev_status tev_cm_asic_rng_reseed_threshold(u32 asic, u32, cm_rng_reseed_threshold* rec, u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return sec::words_access(asic, reg::SecRngReseedThresh, kThreshold, rec->word, write);
}

tev_status tev_cm_asic_rng_fifo_get(u32 asic, u32, u32* value, u32 write) {
  return tev::access(asic, fld::SecRngFifoGet_v, {}, value, write);
}

tev_status tev_cm_asic_rng_fifo_read(u32 asic, u32, cm_rng_fifo_data* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::SecRngFifoRdData> img;
  tev_status st = tev::reg_read(asic, reg::SecRngFifoRdData, {}, img.w);
  st |= tev::field_get(asic, fld::SecRngFifoRdData_valid, img.w, &rec->valid);
  st |= tev::field_get(asic, fld::SecRngFifoRdData_r3, img.w, &rec->r3);
  st |= tev::field_get(asic, fld::SecRngFifoRdData_r2, img.w, &rec->r2);
  st |= tev::field_get(asic, fld::SecRngFifoRdData_r1, img.w, &rec->r1);
  st |= tev::field_get(asic, fld::SecRngFifoRdData_r0, img.w, &rec->r0);
  return st;
}

}  // extern "C"
