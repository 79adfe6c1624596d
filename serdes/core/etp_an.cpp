// Auto-negotiation (mailbox module 1) and link training (module 2) run by the
// SerDes firmware on one lane; completion shows in the MCU status register.
#include "etp_internal.h"

namespace {

// The first value is the mailbox module (1) and the second the command number. The last two match
// the request and response byte counts: the set-page request is the 4-byte header plus two words,
// 4 + 8 = 12. The link-partner page response is the 8-byte header plus two words, 8 + 8 = 16.
constexpr etp::Cmd kAnResetRestart{1, 0, 4, 8};
constexpr etp::Cmd kAnEnable{1, 1, 8, 8};
constexpr etp::Cmd kAnSetBasepage{1, 2, 12, 12};
constexpr etp::Cmd kAnSetNextpage{1, 3, 12, 12};
constexpr etp::Cmd kAnGetLpBasepage{1, 4, 4, 16};
constexpr etp::Cmd kAnGetLpNextpage{1, 6, 8, 16};
constexpr etp::Cmd kAnNegotiatedInfo{1, 9, 4, 12};

// The same layout is used for link training, whose commands sit in mailbox module 2.
constexpr etp::Cmd kLtRestart{2, 0, 4, 8};
constexpr etp::Cmd kLtEnable{2, 1, 8, 8};
constexpr etp::Cmd kLtGetStatus{2, 2, 4, 12};
constexpr etp::Cmd kLtCoreSpeedReady{2, 4, 4, 8};

// A page travels as two words, word 0 first.
constexpr u32 kPageWords = 2;

}  // namespace

extern "C" {

// lane_cmd serves commands that send nothing beyond the 4-byte header.
u32 etp_an_reset_restart(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kAnResetRestart, lane);
}

u32 etp_an_enable(etp_module_handle* handle, u32 lane, u32 input_baudrate, u32 pll_ch) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, input_baudrate %d, pll_ch %d\n", lane, input_baudrate, pll_ch);
  // Parameters start right after the 4-byte request header, at bytes 4 and 5.
  return etp::Request(kAnEnable, lane).u8_at(4, input_baudrate).u8_at(5, pll_ch).run(handle);
}

u32 etp_an_set_basepage(etp_module_handle* handle, u32 lane, const u32* page) {
  if (!etp::handle_ok(handle) || page == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d basepage 0x%08X 0x%08X\n", lane, page[0], page[1]);
  // Word 0 goes at byte 4 and word 1 at byte 8, filling the 12-byte request.
  return etp::Request(kAnSetBasepage, lane).u32_at(4, page[0]).u32_at(8, page[1]).run(handle);
}

u32 etp_an_set_nextpage(etp_module_handle* handle, u32 lane, u32 index, const u32* page) {
  if (!etp::handle_ok(handle) || page == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, idx %d, nextpage 0x%08X 0x%08X\n", lane, index, page[0], page[1]);
  // Only the low 16 bits of word 0 travel; the index takes the byte after them.
  return etp::Request(kAnSetNextpage, lane)
      .u8_at(4, page[0])
      .u8_at(5, page[0] >> 8)
      .u8_at(6, index)
      .u32_at(8, page[1])
      .run(handle);
}

u32 etp_an_get_lp_basepage(etp_module_handle* handle, u32 lane, u32* page) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // store_words copies two response words into page, the same order a page is set in.
  const u32 rc = etp::Request(kAnGetLpBasepage, lane).run(handle, etp::store_words(page, kPageWords));
  ETP_DBG("LP basepage 0x%08X 0x%08X\n", page[0], page[1]);
  return rc;
}

u32 etp_an_get_lp_nextpage(etp_module_handle* handle, u32 lane, u32 index, u32* page) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  const u32 rc =
      etp::Request(kAnGetLpNextpage, lane).u8_at(4, index).run(handle, etp::store_words(page, kPageWords));
  ETP_DBG("LP nextpage 0x%08X 0x%08X\n", page[0], page[1]);
  return rc;
}

u32 etp_an_get_negotiated_info(etp_module_handle* handle, u32 lane, u32* pmd_type, u32* fec_mode) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // The two values are the first two data bytes, 8 and 9, after the 8-byte response header, inside
  // the 12-byte response.
  const u32 rc = etp::Request(kAnNegotiatedInfo, lane).run(handle, [&](const etp::Request& r) {
    *pmd_type = r.rsp_u8(8);
    *fec_mode = r.rsp_u8(9);
  });
  ETP_DBG("PMD type %d, fec_mode %d", *pmd_type, *fec_mode);
  return rc;
}

u32 etp_lt_restart(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kLtRestart, lane);
}

u32 etp_lt_enable(etp_module_handle* handle, u32 lane, u32 pmd_type, u32 link_id, u32 pam4_type, u32 pll_ch) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, pmd_type %d, link_id %d, pam4_type %d, pll_ch %d\n", lane, pmd_type, link_id, pam4_type,
           pll_ch);
  // Four parameters fill bytes 4 to 7, making the 8-byte request.
  return etp::Request(kLtEnable, lane)
      .u8_at(4, pmd_type)
      .u8_at(5, link_id)
      .u8_at(6, pam4_type)
      .u8_at(7, pll_ch)
      .run(handle);
}

u32 etp_lt_get_status(etp_module_handle* handle, u32 lane, u32* status) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // status receives a single response byte through store_u8, within the 12-byte response.
  return etp::Request(kLtGetStatus, lane).run(handle, etp::store_u8(status));
}

u32 etp_lt_set_core_speed_ready(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kLtCoreSpeedReady, lane);
}

}  // extern "C"
