// SerDes APB windows: address words, the address-then-data order, and failures.
#include "ports/ports_fixture.h"

namespace {

using zemsim_test::read;
using zemsim_test::write;

using apb_read_fn = tev_status (*)(u32, u32, u32, u32, u32, u32, u32*);
using apb_write_fn = tev_status (*)(u32, u32, u32, u32, u32, u32, u32);
// A window names one SerDes access path: its read and write calls, the register that takes the
// address word and the register that carries the data.
struct window {
  const char* name;
  apb_read_fn rd;
  apb_write_fn wr;
  u16 address;
  u16 data;
};
const window kNif{"nw", tev_apb_nw_read, tev_apb_nw_write, reg::NifSerdesAccAddrReg, reg::NifSerdesAccCtlReg};
const window kSif{"sif", tev_apb_sif_read, tev_apb_sif_write, reg::SifSerdesAccAddrReg,
                  reg::SifSerdesAccCtlReg};
const window kOci{"oci", tev_apb_oci_read, tev_apb_oci_write, reg::SifOciSerdesAccAddrReg,
                  reg::SifOciSerdesAccCtlReg};

class SerdesApb : public Ports {};

// The expected words place the offset in bits 0..18, the instance masked to bits 19..20, the PLL
// flag at bit 21 and the band-gap flag at bit 22. The sub-select goes at bit 23 without a flag or
// at bit 26 with the PLL flag, and only when the masked instance is 3; instance 7 masks to 3,
// sub-select 0xF to 7, and offset 0xFFFFFFFF to 0x7FFFF.
TEST_F(SerdesApb, AddressWordByPrecedence) {
  const struct {
    const window* w;
    u32 instance, bandgap, pll, subsel, offset;
    u32 word;
  } rows[] = {
      {&kNif, 3, 0, 0, 5, 0x1234, (3u << 19) | (5u << 23) | 0x1234},
      {&kNif, 3, 0, 1, 5, 0x1234, (3u << 19) | 0x200000 | (5u << 26) | 0x1234},
      {&kNif, 3, 1, 1, 5, 0x1234, (3u << 19) | 0x400000 | 0x1234},           // the band-gap flag wins
      {&kNif, 2, 0, 0, 7, 0x1234, (2u << 19) | 0x1234},                      // no sub-select below instance 3
      {&kNif, 1, 0, 7, 7, 0x1234, (1u << 19) | 0x200000 | 0x1234},           // any non-zero flag
      {&kNif, 7, 0, 0, 0xF, 0xFFFFFFFF, (3u << 19) | (7u << 23) | 0x7FFFF},  // upper bits dropped
      {&kSif, 3, 0, 0, 5, 0x42, (3u << 19) | (5u << 23) | 0x42},
      {&kSif, 0, 1, 0, 0, 0x42, 0x400000 | 0x42},
      {&kOci, 0, 0, 0, 7, 0x9ABCD, 0x1ABCD},  // the OCI word has no instance or sub-select
      {&kOci, 0, 0, 1, 7, 0x42, 0x200000 | 0x42},
      {&kOci, 0, 1, 1, 7, 0x42, 0x400000 | 0x42},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.w->name << " word 0x" << std::hex << row.word);
    // A window whose address register is absent in this variant refuses the write with the
    // invalid-register status.
    if (!has(row.w->address)) {
      EXPECT_EQ(row.w->wr(0, row.instance, row.bandgap, row.pll, row.subsel, row.offset, 1),
                ERR_ASIC_SW_REG_INVALID);
      continue;
    }
    // A write is exactly two register writes: the address word first, then the value to the data
    // register.
    watch();
    EXPECT_EQ(row.w->wr(0, row.instance, row.bandgap, row.pll, row.subsel, row.offset, 0xC0FFEE),
              ERR_ASIC_SW_OK);
    EXPECT_TRUE(
        zemsim_test::log_is({write(addr(row.w->address), row.word), write(addr(row.w->data), 0xC0FFEE)}));

    // The data register is preset so the read can be seen to return it after the address write.
    poke(row.w->data, 0, 0, 0x5A5A);
    watch();
    u32 value = 0;
    EXPECT_EQ(row.w->rd(0, row.instance, row.bandgap, row.pll, row.subsel, row.offset, &value),
              ERR_ASIC_SW_OK);
    EXPECT_EQ(value, 0x5A5Au);
    EXPECT_TRUE(
        zemsim_test::log_is({write(addr(row.w->address), row.word), read(addr(row.w->data), 0x5A5A)}));
  }
}

TEST_F(SerdesApb, StackWindowInEveryVariantThatHasIt) {
  // The SIF window registers exist in every variant except VN.
  EXPECT_EQ(has(reg::SifSerdesAccAddrReg), kVariant != variant::VN);
  EXPECT_EQ(has(reg::SifSerdesAccCtlReg), kVariant != variant::VN);
}

// A failed address write does not stop the data access. The read returns the address status,
// leaves value unchanged and still reads the data register once.
TEST_F(SerdesApb, FailedAddressWriteStillMakesTheDataAccess) {
  for (const window* w : {&kNif, &kOci}) {
    SCOPED_TRACE(w->name);
    poke(w->data, 0, 0, 0x77);
    watch();
    kelfault::fail_nth("asic_reg_write", w->address, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    u32 value = 0x1111;
    EXPECT_EQ(w->rd(0, 0, 0, 0, 0, 0x10, &value), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(value, 0x1111u) << "kept when either access failed";
    EXPECT_EQ(kelfault::calls("asic_reg_read", w->data), 1u);

    kelfault::fail_nth("asic_reg_write", w->address, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    kelfault::fail_nth("asic_reg_write", w->data, 1, ERR_ASIC_SW_PARAM);
    // The write still makes its data write once and returns both failures ORed together.
    EXPECT_EQ(w->wr(0, 0, 0, 0, 0, 0x10, 9), ERR_ASIC_HW_DEVICE_ACCESS | ERR_ASIC_SW_PARAM);
    EXPECT_EQ(kelfault::calls("asic_reg_write", w->data), 1u);
  }
}

TEST_F(SerdesApb, FailedDataReadKeepsTheValue) {
  watch();
  kelfault::fail_nth("asic_reg_read", reg::NifSerdesAccCtlReg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 value = 0x1111;
  // A failed data read returns its status and leaves the caller's value unchanged.
  EXPECT_EQ(tev_apb_nw_read(0, 0, 0, 0, 0, 0x10, &value), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(value, 0x1111u);
}

TEST_F(SerdesApb, RefusedBeforeAnyAccess) {
  u32 value = 0;
  const struct {
    const char* what;
    tev_status got;
    tev_status want;
  } rows[] = {
      {"nw null", tev_apb_nw_read(0, 0, 0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"sif null", tev_apb_sif_read(0, 0, 0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"oci null first", tev_apb_oci_read(0, 1, 0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"oci read instance 1", tev_apb_oci_read(0, 1, 0, 0, 0, 0, &value), ERR_ASIC_SW_INVALID_PARAM},
      {"oci write instance 1", tev_apb_oci_write(0, 1, 0, 0, 0, 0, 5), ERR_ASIC_SW_INVALID_PARAM},
  };
  for (const auto& row : rows) EXPECT_EQ(row.got, row.want) << row.what;
  // None of these refusals reaches any counted register call.
  EXPECT_EQ(kelfault::calls(nullptr), 0u);
}

}  // namespace
