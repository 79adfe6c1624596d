// Registers this variant's CSV dumps leave out.
#include "kel_exc.h"
#include "kel_exc_csv_regs.h"

namespace kel {
namespace {

#define KEL_CSV_ID(name) reg::name,
constexpr u16 kIds[] = {KEL_CSV_EXCEPTION_REGS(KEL_CSV_ID)};
#undef KEL_CSV_ID
constexpr auto kSorted = sorted_ids(kIds);
static_assert(kSorted.size() == 397 && !has_duplicates(kSorted));

}  // namespace

extern const std::span<const u16> csv_exception_regs{kSorted};

}  // namespace kel
