// Fixture of the stacking tests: the field fixture's fresh driver and simulated
// device of the variant under test, and golden write logs built from (field,
// value) rows.
#pragma once
#include <gtest/gtest.h>

#include "regdb_families.h"
#include "tev_field_fixture.h"

class Stacking : public GoldenWrites {};
