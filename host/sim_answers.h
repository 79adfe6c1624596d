// How the register simulator answers the handshakes the silicon completes on
// its own, for the host programs that bring an ASIC up on it (the libraries
// must be loaded: the access layer's functions are found by name).
#pragma once
#include <cstdint>
#include <string>

#include "regdb_ids.h"
#include "tev_status.h"
#include "zemra_types.h"

namespace host {

// Each simulated ASIC gets its own quarter of the simulator's address space.
inline uintptr_t sim_window(unsigned asic) { return static_cast<uintptr_t>(asic) * 0x40000000u; }
inline u32 sim_address(unsigned asic, u32 asic_address) {
  return static_cast<u32>(sim_window(asic) + asic_address);
}

// The receive DFF initialisation: setting an entry's Enable raises the
// entry's initDone. A hook whose field access fails ends the process with
// exit status 1 and the reason on stderr: it cannot answer the driver.
void answer_dff_handshakes(unsigned asic);

// A read-only status field as the silicon reports it, set in the simulator's
// word: the access layer refuses writes to such fields. The field lies within
// one word of the entry at (tla, entry) of core 0. "" once the field reads
// the value, else why it does not.
[[nodiscard]] std::string set_status_field(unsigned asic, const kel_field_ref& field, u8 tla, u32 entry,
                                           u32 value);

// The lane channels of the NIF and SIF SerDes channel windows (VN): with a
// lane's channel selected, channel register 8 shows the KR-DFE training
// (phase 1) complete. The clock slices lock as the simulator's zero words
// say (their lock-fail bits clear).
void answer_channel_training(unsigned asic);

// The SIF PMA transmit and receive reset fields, a bit per channel (1: held).
struct named_field {
  const char* name;
  kel_field_ref field;
};
inline constexpr named_field kSifPmaResets[] = {
    {"SifSerdesPmaTxReset.channelReset", fld::SifSerdesPmaTxReset_channelReset},
    {"SifSerdesPmaRxReset.channelReset", fld::SifSerdesPmaRxReset_channelReset},
};

// The SIF PMA transmit and receive resets of every channel as the silicon
// comes out of power-on: held. The stack SerDes configuration releases them;
// a channel whose release did not reach the register stays held. "" once
// both fields read held, else why not.
[[nodiscard]] std::string hold_sif_pma_resets(unsigned asic);

// SupDeviceId as the simulator answers it: the device id, deviceVersion 1.
// The raw write's status.
[[nodiscard]] tev_status seed_device_id(unsigned asic, unsigned device_id);

}  // namespace host
