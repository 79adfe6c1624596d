// Exported operations of the driver's network-port block (libtev_<variant>),
// one header per sub-block under tev/ports/.
#pragma once
#include "tev/ports/apb.h"
#include "tev/ports/macsec.h"
#include "tev/ports/nif.h"
#include "tev/ports/nug.h"
#include "tev/ports/ptp.h"
#include "tev/ports/sec.h"
