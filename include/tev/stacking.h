// Exported operations of the driver's stacking block (libtev_<variant>), one
// header per sub-block under tev/stacking/.
#pragma once
#include "tev/stacking/sif.h"
#include "tev/stacking/slg.h"
#include "tev/stacking/sli.h"
