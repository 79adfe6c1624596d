// The CCI hardware semaphore: a token semaphore of the ASIC that serialises,
// between every agent sharing the ASIC, the SerDes register accesses made
// through the OCI and SLI register windows. The holder keeps the token word it
// was granted and hands it back to free the semaphore; nothing is recorded here.
#include "tev_api.h"
#include "tev_kit.h"

extern "C" {

// A non-zero word read from the request register is a grant; *token stays 0 otherwise.
tev_status tev_sli_semaphore_req(u32 asic, u32* token) {
  if (!token) return ERR_ASIC_SW_NULL_PARAM;
  *token = 0;
  u32 word = 0;
  if (tev_status st = tev::word_read<reg::CciSemphReq>(asic, {}, &word)) return st;
  *token = word;
  return ERR_ASIC_SW_OK;
}

tev_status tev_sli_semaphore_free(u32 asic, u32 token) {
  return tev::word_write<reg::CciSemphReq>(asic, {}, token);
}

tev_status tev_sli_semaphore_force_free(u32 asic) {
  return tev::field_write(asic, fld::CciSemphForceFree_owner, {}, 1);
}

// Up to tries requests usec apart; after tries unanswered requests the
// semaphore is force-freed (its holder may have died) and the tries start
// again, at most force_frees times. So at most (force_frees + 1) x tries
// sleeps before ERR_ASIC_SW_RETRY_CNT_EXCEEDED. Tries of 0 would never come to
// an end of a round and are refused.
tev_status tev_sli_semaphore_get(u32 asic, u32* token, u32 tries, u32 force_frees, u32 usec) {
  if (tev_status st =
          tev::check({{token != nullptr, ERR_ASIC_SW_NULL_PARAM}, {tries != 0, ERR_ASIC_SW_INVALID_PARAM}}))
    return st;
  for (u32 freed = 0;; ++freed) {
    const tev::poll_result round = tev::poll(tries, usec, [&](bool* granted) {
      const tev_status st = tev_sli_semaphore_req(asic, token);
      *granted = *token != 0;
      return st;
    });
    if (round.status) return round.status;
    if (round.done) return ERR_ASIC_SW_OK;
    if (freed == force_frees) return ERR_ASIC_SW_RETRY_CNT_EXCEEDED;
    if (tev_status st = tev_sli_semaphore_force_free(asic)) return st;
  }
}

}  // extern "C"
