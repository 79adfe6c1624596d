// The queueing capability records of VN and its ESM port limits: whole
// records over a filled buffer, where a failing query ends a fill, and the
// defaults from the port-profile field widths.
#include <cstring>
#include <iterator>
#include <vector>

#include "tev_field_fixture.h"

namespace {

class VnCapability : public FieldBringUp {
 protected:
  static constexpr u8 kFill = 0xA5;
  static constexpr u32 kFillWord = 0xA5A5A5A5;
};

// Word offsets of a record, each with its value; the bytes not listed keep the caller's fill.
struct cap_row {
  u32 offset;
  u32 value;
};

template <typename Record, size_t N>
void expect_record(const Record& rec, const cap_row (&rows)[N], size_t byte_end) {
  std::vector<bool> listed(sizeof rec, false);
  const u8* bytes = reinterpret_cast<const u8*>(&rec);
  for (const cap_row& r : rows) {
    u32 w = 0;
    std::memcpy(&w, bytes + r.offset, 4);
    EXPECT_EQ(w, r.value) << "offset " << r.offset;
    for (u32 b = 0; b < 4; ++b) listed[r.offset + b] = true;
  }
  for (size_t b = 0; b < byte_end; ++b) {
    if (listed[b]) continue;
    EXPECT_EQ(bytes[b], 0xA5) << "byte " << b << " is not the record's";
  }
}

TEST_F(VnCapability, AqmRecord) {
  aqm_capability_info cap;
  std::memset(&cap, kFill, sizeof cap);
  watch();
  ASSERT_EQ(tev_qim_get_aqm_capability_info(&cap, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  const cap_row rows[] = {
      {0, 97},     {4, 64},    {8, 0},    {12, 51},  {32, 88},    {36, 91},    {40, 60},  {44, 63},
      {48, 64},    {52, 8},    {60, 0},   {64, 416}, {68, 480},   {72, 512},   {76, 4},   {80, 1920},
      {84, 60},    {88, 4},    {92, 100}, {96, 400}, {100, 2048}, {104, 2048}, {108, 8},  {112, 512},
      {116, 4096}, {120, 256}, {124, 32}, {128, 32}, {132, 48},   {148, 36},   {152, 36},
  };
  // Seven flag bytes from 136 and the last byte at 156; 143 and 144 to 147 are the caller's.
  for (u32 b = 136; b < 143; ++b) EXPECT_EQ(reinterpret_cast<const u8*>(&cap)[b], 1) << b;
  EXPECT_EQ(cap.last, 0);
  expect_record(cap, rows, 136);
  EXPECT_EQ(reinterpret_cast<const u8*>(&cap)[143], kFill);
  EXPECT_EQ(cap.word36, kFillWord);
}

TEST_F(VnCapability, AqmRecordStopsAtTheFirstFailingQuery) {
  aqm_capability_info cap;
  std::memset(&cap, kFill, sizeof cap);
  kelfault::fail_nth("asic_get_reg_num_entries", reg::AqmAfdWirelessStage2ParaMapTable, 1,
                     ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_aqm_capability_info(&cap, 0, 0, 0), ERR_ASIC_SW_REG_INVALID);
  // The radios were counted, the SSIDs failed, the clients and everything after are untouched.
  EXPECT_EQ(cap.word[24], 400u);
  EXPECT_EQ(cap.word[25], kFillWord);
  EXPECT_EQ(cap.word[26], kFillWord);
  EXPECT_EQ(cap.word[27], kFillWord);
  EXPECT_EQ(cap.word37, kFillWord);
  EXPECT_EQ(cap.flag[0], kFill);
  EXPECT_EQ(tev_qim_get_aqm_capability_info(nullptr, 0, 0, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(VnCapability, EsmRecord) {
  esm_capability_info cap;
  std::memset(&cap, kFill, sizeof cap);
  watch();
  ASSERT_EQ(tev_qim_get_esm_capability_info(&cap, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  const cap_row rows[] = {
      {0, 58},      {4, 192},     {8, 0},       {12, 72},   {16, 8},    {20, 64},   {24, 84},   {28, 87},
      {32, 80},     {36, 83},     {40, 57},     {44, 80},   {48, 83},   {52, 0},    {56, 71},   {60, 4},
      {64, 0},      {68, 4},      {72, 80},     {76, 8},    {80, 84},   {84, 10},   {88, 25},   {92, 40},
      {96, 100},    {100, 255},   {104, 65535}, {108, 254}, {112, 255}, {116, 256}, {120, 255}, {124, 255},
      {128, 65535}, {132, 65535}, {140, 30},    {144, 60},  {148, 120}, {152, 50},
  };
  expect_record(cap, rows, sizeof cap);  // word 136 (no flag byte) is the caller's
}

TEST_F(VnCapability, EsmRecordStopsAtTheFirstFailingQuery) {
  esm_capability_info cap;
  std::memset(&cap, kFill, sizeof cap);
  // The port shaper limits come after the queue limits: their failure leaves
  // the queue words written and the port words as they were.
  kelfault::fail_nth("asic_reg_field_get_size", reg::EsmPortProfile, 2, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_esm_capability_info(&cap, 0, 0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(cap.word[31], 255u);
  EXPECT_EQ(cap.word[33], 65535u);
  for (u32 w : {25u, 26u, 27u, 28u, 29u, 30u}) EXPECT_EQ(cap.word[w], kFillWord) << w;
  EXPECT_EQ(tev_qim_get_esm_capability_info(nullptr, 0, 0), ERR_ASIC_SW_NULL_PARAM);
}

// The defaults follow the step field's width, the weight default too; the
// shaper maxima each their own field's.
TEST_F(VnCapability, PortLimitsFollowTheFieldWidths) {
  u32 step = 0, weight = 0;
  EXPECT_EQ(tev_qim_esm_get_port_step_default(0, &step), ERR_ASIC_SW_OK);
  EXPECT_EQ(step, 255u);
  EXPECT_EQ(tev_qim_esm_get_port_weight_default(0, &weight), ERR_ASIC_SW_OK);
  EXPECT_EQ(weight, 254u);

  kelfault::set_field_width(reg::EsmPortProfile, fld::EsmPortProfile_step.index, 6);
  kelfault::set_field_width(reg::EsmPortProfile, fld::EsmPortProfile_weight.index, 12);
  EXPECT_EQ(tev_qim_esm_get_port_weight_default(0, &weight), ERR_ASIC_SW_OK);
  EXPECT_EQ(weight, 62u) << "from the step field";
  EXPECT_EQ(tev_qim_esm_get_port_shaper_max_params(0, &step, &weight), ERR_ASIC_SW_OK);
  EXPECT_EQ(step, 63u);
  EXPECT_EQ(weight, 4095u);

  // Only the weight query's status counts for the maxima; a failed default
  // query leaves the default unwritten.
  kelfault::reset();
  step = weight = 7;
  kelfault::fail_nth("asic_reg_field_get_size", reg::EsmPortProfile, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_esm_get_port_shaper_max_params(0, &step, &weight), ERR_ASIC_SW_OK);
  EXPECT_EQ(step, 7u);
  EXPECT_EQ(weight, 65535u);
  kelfault::fail_nth("asic_reg_field_get_size", reg::EsmPortProfile, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_esm_get_port_weight_default(0, &weight), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(weight, 65535u);

  for (auto* fn : {tev_qim_esm_get_port_step_default, tev_qim_esm_get_port_weight_default})
    EXPECT_EQ(fn(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_esm_get_port_shaper_max_params(0, &step, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
