/*
 * Tests the card-type checks, RP-subtype support tables, per-slot controller type, supervisor
 * compatibility check and stored compatibility state, reset-reason decoding and millivolt
 * conversion. Expected values are laid out as row tables and checked one row at a time. Each test
 * prepares its inputs through SlotFixture helpers: files under kRp, chassis attributes, the RP
 * board subtype, and injected file-system failures. Compatibility tests also read the state file
 * back with compat().
 */
#include <cerrno>
#include <cstring>

#include "slot_fixture.h"

namespace {

// kCheck is the chassis attribute that switches supervisor compatibility checking on or off.
// compat() reads the stored state file, and tests expect "" when no state has been written.
class CardTypes : public SlotFixture {
 protected:
  static constexpr const char* kCheck = "ORDOKEY_CHASSIS_ATTRS_SUP_COMPATIBILITY_CHK";
  std::string compat() const { return read(std::string(kRp) + "/mastership/sup-compatibility"); }
};

// Each row gives the expected result of the four predicates for one type. 3207 counts as both
// wyncote and XL25, while 3239 and 0 match none of them. The dunsk48 classic check needs both the
// type and the second value: only 3239 with 0x300 passes.
TEST_F(CardTypes, Predicates) {
  struct Row {
    uint32_t type;
    uint32_t wyncote, xl25, tobel, poe;
  } rows[] = {
      {3194, 1, 0, 0, 0}, {3207, 1, 1, 0, 0}, {3241, 0, 0, 1, 0}, {3242, 0, 0, 1, 0},
      {3195, 0, 0, 0, 1}, {3240, 0, 0, 0, 1}, {3239, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(kavmodslot_is_spa_type_wyncote(r.type), r.wyncote) << r.type;
    EXPECT_EQ(kavmodslot_is_spa_type_wyncoteXL25(r.type), r.xl25) << r.type;
    EXPECT_EQ(kavmodslot_is_spa_type_tobel(r.type), r.tobel) << r.type;
    EXPECT_EQ(kavmodslot_poe_supported(r.type), r.poe) << r.type;
  }
  EXPECT_EQ(kavmodslot_is_spa_type_dunsk48_classic(3239, 0x300), 1u);
  EXPECT_EQ(kavmodslot_is_spa_type_dunsk48_classic(3239, 0x301), 0u);
  EXPECT_EQ(kavmodslot_is_spa_type_dunsk48_classic(3235, 0x100), 0u);
}

// Each type is checked under RP subtypes 40, 79 and 95, plus 30. Subtype 30 is unknown, so every
// type answers 0 there and an error is traced.
TEST_F(CardTypes, SupportBySubtype) {
  struct Row {
    uint32_t type;
    uint32_t on40, on79, on95;
  } rows[] = {
      {3003, 1, 0, 0}, {3207, 1, 0, 0}, {3195, 1, 1, 1}, {3240, 1, 1, 1}, {3213, 1, 1, 1},
      {3234, 0, 1, 1}, {3242, 0, 1, 1}, {3196, 0, 0, 0}, {3220, 0, 0, 0}, {9999, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const std::pair<int, uint32_t> per_subtype[] = {{40, r.on40}, {79, r.on79}, {95, r.on95}, {30, 0}};
    for (auto [subtype, want] : per_subtype) {
      syshw_test_set_rp_board_subtype(subtype);
      EXPECT_EQ(kavmodslot_is_spa_type_supported(r.type), want) << r.type << " on " << subtype;
    }
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unknown RP type 30 while checking LC support!"));
}

// Slot 5 reads 0xFFFF while it has no type file, and again when the file is not a number ("zz").
// "0xCA9" is parsed as hex into 3241. While slot 5 holds that type, 3235 and 3239 count as
// restricted and 3195 does not.
TEST_F(CardTypes, CardTypeOfASlotAndRestrictedCards) {
  tambrel(10, 0);  // this supervisor in slot 5
  EXPECT_EQ(kavmodslot_get_spa_ctrlr_type(5), 0xFFFFu);
  EXPECT_EQ(kavmodslot_is_spa_type_restricted(3235), 0u);
  root_->write_file(std::string(kRp) + "/cc/5/type", "0xCA9");
  EXPECT_EQ(kavmodslot_get_spa_ctrlr_type(5), 3241u);
  EXPECT_EQ(kavmodslot_is_spa_type_restricted(3235), 1u);
  EXPECT_EQ(kavmodslot_is_spa_type_restricted(3239), 1u);
  EXPECT_EQ(kavmodslot_is_spa_type_restricted(3195), 0u);
  root_->write_file(std::string(kRp) + "/cc/5/type", "zz");
  EXPECT_EQ(kavmodslot_get_spa_ctrlr_type(5), 0xFFFFu);
}

// Only the part before the first blank is compared, and the whole token must match. So "SUP-1" and
// "SUP-10" are incompatible rather than a prefix match. If the active string has no blank, the
// call returns EINVAL and writes no state.
TEST_F(CardTypes, CompatibilityCheck) {
  root_->make_dirs(std::string(kRp) + "/mastership");
  struct Row {
    const char* active;
    const char* standby;
    int rc;
    const char* state;  // "" when nothing is written
  } rows[] = {
      {"C9600-SUP-1 V01", "C9600-SUP-1 V02", 0, "compatible"},
      {"C9600-SUP-1 V01", "C9600-SUP-2 V01", 0, "incompatible"},
      {"SUP-1 V01", "SUP-10 V01", 0, "incompatible"},
      {"SUP-1", "SUP-1 V01", EINVAL, ""},
  };
  attr(kCheck, 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.active);
    // The state file is removed before each row, so the value compat() reads comes from that row
    // alone.
    std::filesystem::remove(root_->path(std::string(kRp) + "/mastership/sup-compatibility"));
    // The check cuts the caller's strings in place, so each row gets its own writable copy.
    char a[32], b[32];
    std::strcpy(a, r.active);
    std::strcpy(b, r.standby);
    EXPECT_EQ(kavmodslot_sup_compatibility_check(a, b), r.rc);
    EXPECT_EQ(compat(), r.state);
    if (r.rc == 0) {
      EXPECT_EQ(std::strchr(a, ' '), nullptr);  // cut at the blank
    }
  }
  EXPECT_EQ(kavmodslot_sup_compatibility_check(nullptr, nullptr), EINVAL);
  attr(kCheck, 0);
  // With checking off, the call returns 0, writes no state and leaves both strings uncut.
  char a[] = "X 1", b[] = "Y 1";
  EXPECT_EQ(kavmodslot_sup_compatibility_check(a, b), 0);
  EXPECT_EQ(compat(), "");
  EXPECT_STREQ(a, "X 1");
}

TEST_F(CardTypes, CompatibilityStateInTheStore) {
  attr(kCheck, 1);
  // While the mastership directory is missing, set fails with ENOENT.
  EXPECT_EQ(kavmodslot_is_sup_incompatible(), 0u);  // nothing recorded
  // A failed create is reported, not answered as success.
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_set("incompatible"), ENOENT);
  root_->make_dirs(std::string(kRp) + "/mastership");
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_set("incompatible"), 0);
  EXPECT_EQ(kavmodslot_is_sup_incompatible(), 1u);
  char buf[64] = {};
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_get(buf), 0);
  EXPECT_STREQ(buf, "incompatible");
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_set("compatible"), 0);
  EXPECT_EQ(compat(), "compatible");
  EXPECT_EQ(kavmodslot_is_sup_incompatible(), 0u);
  attr(kCheck, 0);
  // With checking off, the stored value is still written, but is_sup_incompatible answers 0
  // regardless.
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_set("incompatible"), 0);
  EXPECT_EQ(kavmodslot_is_sup_incompatible(), 0u);  // checking is off
  // A failed stat of kRp makes both set and get return 1.
  zos_test::fail(kRp, EACCES, ZosOp::Stat);
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_set("x"), 1);
  EXPECT_EQ(kavmodslot_sup_compatibility_proptree_get(buf), 1);
}

// Bit combinations map to reset codes with a priority. For example, 0x203 contains bit 0 and so
// decodes as power-on, not as 0x200's CPU reset. Likewise 0x060 decodes as upgrade boot failure,
// ahead of 0x040's watchdog.
TEST_F(CardTypes, ResetReasons) {
  struct Row {
    uint32_t bits, code;
    const char* name;
  } rows[] = {
      {0x001, 1, "CP_RESET_POWER_ON"},
      {0x203, 1, "CP_RESET_POWER_ON"},
      {0x202, 3, "CP_RESET_CPU_GOT_RESET"},
      {0x002, 2, "CP_RESET_LOCAL_SOFTWARE"},
      {0x204, 10, "CP_RESET_CPU_GOT_RESET_IERR"},
      {0x200, 3, "CP_RESET_CPU_GOT_RESET"},
      {0x060, 4, "CP_RESET_UPGRADE_BOOT_FAILURE"},
      {0x040, 5, "CP_RESET_WATCHDOG_TIMEOUT"},
      {0x100, 7, "CP_RESET_WATCHDOG_INTRPT_RAISED"},
      {0x080, 0, "CP_RESET_UNKNOWN"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(kavmodslot_get_reset_reason(r.bits), r.code) << std::hex << r.bits;
    char name[34];
    kavmodslot_get_reset_reason_str(r.code, name);
    EXPECT_STREQ(name, r.name);
  }
  char name[34];
  // Code 9 has a name even though no row's bits produce it. Code 11 falls back to unknown.
  kavmodslot_get_reset_reason_str(9, name);
  EXPECT_STREQ(name, "CP_RESET_RECOVERY");
  kavmodslot_get_reset_reason_str(11, name);
  EXPECT_STREQ(name, "CP_RESET_UNKNOWN");

  // Both converters divide by 1000 and truncate toward zero: 12999 gives 12, -1500 gives -1, and
  // 999 gives 0.
  const std::pair<int32_t, int32_t> volts[] = {{12999, 12}, {-1500, -1}, {999, 0}};
  for (auto [mv, v] : volts) {
    int32_t value = mv;
    kavmodslot_convert_millivolt_to_volt(&value);
    EXPECT_EQ(value, v);
    value = mv;
    mirmodslot_convert_millivolt_to_volt(&value);
    EXPECT_EQ(value, v);
  }
}

}  // namespace
