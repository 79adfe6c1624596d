// Registers this variant's CSV dumps leave out.
#include "kel_exc.h"
#include "kel_exc_csv_regs.h"

KEL_DEFINE_CSV_EXCEPTIONS(397, KEL_CSV_EXCEPTION_REGS(KEL_CSV_ID))
