// Exported operations of the driver's forwarding-lookup block (libtev_<variant>), one header
// per sub-block under tev/lookup/: the forwarding-engine manager, the hash and TCAM manager,
// the logical entities, the packet processors' tables, the resource and replication managers.
#pragma once
#include "tev/lookup/fem.h"
#include "tev/lookup/htm.h"
#include "tev/lookup/lem.h"
#include "tev/lookup/pp.h"
#include "tev/lookup/records.h"
#include "tev/lookup/rm.h"
