// What the network-port block gives the variants' own sources: the facts of
// the block that a variant's operation of the same registers needs. A
// variant includes this header only; the block's inside (its unexported
// operations, the field routines, the statistics counters) stays in
// nif_internal.h.
#pragma once
#include "regdb_ids.h"
#include "tev_api.h"

namespace nif {

// Transmit supervisor contexts the NIF start-up sets.
constexpr u32 kSupContextNum = 56;

// GE-mode fields of the twelve KVRN MAC ports.
inline constexpr kel_field_ref kKvrnGeMode[] = {
    fld::NifKvrnKvrntopRegfile_port00_geMode, fld::NifKvrnKvrntopRegfile_port01_geMode,
    fld::NifKvrnKvrntopRegfile_port02_geMode, fld::NifKvrnKvrntopRegfile_port03_geMode,
    fld::NifKvrnKvrntopRegfile_port04_geMode, fld::NifKvrnKvrntopRegfile_port05_geMode,
    fld::NifKvrnKvrntopRegfile_port06_geMode, fld::NifKvrnKvrntopRegfile_port07_geMode,
    fld::NifKvrnKvrntopRegfile_port08_geMode, fld::NifKvrnKvrntopRegfile_port09_geMode,
    fld::NifKvrnKvrntopRegfile_port10_geMode, fld::NifKvrnKvrntopRegfile_port11_geMode,
};

}  // namespace nif
