// The shimmed driver fixture with helpers that read and write whole fields of
// up to 64 bits, watch the accesses of one operation and name the linked
// variant.
#pragma once
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tev_shim_fixture.h"

// The variant whose driver and database the test binary links.
enum class variant { VK, ORVEN, VN };
inline variant linked_variant() {
  const std::string_view name = kel_variant_name;
  return name == "VN" ? variant::VN : name == "ORVEN" ? variant::ORVEN : variant::VK;
}
inline const variant kVariant = linked_variant();

class FieldBringUp : public ShimmedBringUp {
 protected:
  // Whether the variant's database has the register.
  static bool has(u16 reg_id) { return reg_list[reg_id] != nullptr; }
  static u64 get(const kel_field_ref& f, u32 entry = 0, u8 tla = 0) {
    u64 v = 0xDEADBEEF;
    EXPECT_EQ(asic_reg_field_read(0, 0, tla, 0, entry, f.reg, f.index, f.id, 8, &v), ERR_ASIC_SW_OK) << f.reg;
    return v;
  }
  static void put(const kel_field_ref& f, u64 v, u32 entry = 0, u8 tla = 0) {
    ASSERT_EQ(asic_reg_field_write(0, 0, tla, 0, entry, f.reg, f.index, f.id, 8, &v), ERR_ASIC_SW_OK) << f.reg;
  }
  // Puts v into the field as the hardware shows it, read-only fields too.
  static void plant(const kel_field_ref& f, u64 v, u32 entry = 0) {
    std::vector<u32> img(words(f.reg));
    for (u32 w = 0; w < img.size(); ++w) img[w] = word(f.reg, entry, w);
    place(f, v, img.data());
    for (u32 w = 0; w < img.size(); ++w) poke(f.reg, entry, w, img[w]);
  }
  // Accesses of the operation under test only: the log starts empty and the
  // shim's counts at zero.
  static void watch() {
    kelfault::reset();
    zemsim_test::clear_log();
    zemsim_test::enable_log();
  }
  static size_t writes_logged() { return zemsim_test::logged_writes().size(); }
  static size_t accesses_logged() { return zemsim_test::log().size(); }
};
