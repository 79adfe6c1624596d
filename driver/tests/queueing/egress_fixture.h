// Fixture of the egress AQM and EPF tests: the shimmed driver fixture with
// helpers for whole entries and for checking that an operation touched nothing.
#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "regdb_families.h"
#include "tev_field_fixture.h"

class Egress : public FieldBringUp {
 protected:
  static bool vn() { return std::string_view(kel_variant_name) == "VN"; }
  static u32 entries(u16 reg_id) { return geometry(reg_id).numEntries; }
  // The accesses of fn, from an empty log.
  template <typename Fn>
  static size_t accesses_of(Fn&& fn) {
    watch();
    fn();
    return accesses_logged();
  }
};
