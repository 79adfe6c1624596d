// Fixture of the network-port tests: the driver fixture's fresh driver and
// simulated device of the variant under test, the access fault shim disarmed,
// and helpers that read and write whole fields of up to 64 bits.
#pragma once
#include "ports/nif/nif_internal.h"
#include "tev_field_fixture.h"

class Ports : public FieldBringUp {};
