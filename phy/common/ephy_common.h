// What every PHY driver library shares: the object's life (create, attach,
// destroy), the guard layer and the do-nothing tables, the traced clause-45
// access through the host, the tuning-record lookup and the eye-diagram file.
#pragma once
#include <stddef.h>

#include <type_traits>
#include <utility>

#include "ephy_api.h"

// The guard table of this library (one copy per driver library).
extern "C" __attribute__((visibility("hidden"))) const ephy_callin_table ephy_guard_callins;

namespace ephy {

// What differs between drivers in the object's life.
struct driver_spec {
  u32 type_code;
  size_t context_size;
  // Attach installs the guard with this table behind it, or this table itself.
  const ephy_callin_table* chip_callins;
  bool guarded;
  dev_attach_fn attach;    // stored in both attach entries
  dev_detach_fn detach;    // null: the framework's entry stays
  dev_destroy_fn destroy;  // null: the driver has none
};

// This library's do-nothing table (the exported one, bound locally).
const ephy_callin_table* do_nothing_callins();

// Create: null record or exhausted allocator give null and leave nothing
// allocated. The object is zero-filled and framework-initialised, its entries,
// id, type, descriptor and 16-byte name stored, the zero-filled context of
// context_size hung on it, the do-nothing table and the host's access
// operations installed. The driver fills its context afterwards.
dev_ephy_obj* create(const driver_spec& spec, const dev_ephy_create_args* args);
// The same steps on an object and context the driver allocated itself: the
// object is zero-filled and framework-initialised, then filled as above; the
// context is hung on it as it is.
void init_object(dev_ephy_obj* obj, const driver_spec& spec, const dev_ephy_create_args* args, void* ctx);
// Attach: 2 for a null object; else the framework's attach, then the tables.
u32 attach(void* obj, u32 a1, u32 a2, u32 a3, const driver_spec& spec);
// Detach: the do-nothing table back in force, then the framework's detach.
u32 detach(dev_ephy_obj* obj, u32 a1, u32 a2, u32 a3);
// Destroy: nothing for a null handle address or an empty handle; else deinit,
// clear the handle, free the context and the object. The I/O lock stays.
void destroy(void** handle);

// The host records of an object, or null when the host gave none.
inline ephy_port_desc* port_desc(const dev_ephy_obj* obj) {
  return obj ? static_cast<ephy_port_desc*>(obj->base.port_desc) : nullptr;
}
inline ephy_port_rec* port_rec(const dev_ephy_obj* obj) {
  ephy_port_desc* desc = port_desc(obj);
  return desc ? desc->port_rec : nullptr;
}
template <typename Context>
Context* context(const dev_ephy_obj* obj) {
  return obj ? static_cast<Context*>(obj->drv_context) : nullptr;
}

// The fields creators take from the host records; zero where a record is missing.
struct port_fields {
  bool complete;  // descriptor and port record both present
  u32 lpn;        // port record word 0
  u32 asic;       // port record word 1
  u8 phy_port;    // descriptor byte 8
  u8 mdio_port;   // descriptor byte 40
  u8 mdio_asic;   // descriptor byte 32
};
port_fields read_port_fields(const ephy_port_desc* desc);
// The creators' debug traces "Lpn:%d PHY Port:0x%X" and "MDIO Port:%d, ASIC:%d".
void trace_port(u32 lpn, u32 phy_port, u32 mdio_port, u32 asic);

// One clause-45 access through access slot 0 or 1 (flag 1), untraced: the
// host's status, 1 when the host gave no such operation.
u32 hw_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value);
u32 hw_write(dev_ephy_obj* obj, u16 devad, u16 reg, u16 value);

// The register callins (slots 41 and 42) with the chip's name in their traces:
// every mode and page gives a clause-45 access of devad; 0 or 4.
dev_ephy_status read_reg(dev_ephy_obj* obj, const char* chip, u32 mode, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, const char* chip, u32 mode, u32 devad, u32 page, u32 reg, u32 value);

// The traced access every operation of the 10G/40G drivers makes: the label
// names the register in "DOM: READ MDIO %s " / "DOM: WRITE MDIO %s " before the
// access and in the failure traces; 0 or 4.
dev_ephy_status c45_read(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label, u16* value);
dev_ephy_status c45_write(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label, u16 value);
// Read, then write (old AND NOT mask) OR (bits AND mask); nothing retried.
dev_ephy_status c45_modify(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label, u16 mask,
                           u16 bits);

// The module two-wire data window of the 10G PHYs starts at 1.8007, one byte
// per register. A transfer is bounded to one 256-byte page of the module's
// memory, so the window never reaches past 1.8106 into other registers.
constexpr u32 kTwoWireMaxBytes = 256;
constexpr bool two_wire_length_ok(u32 length) { return length <= kTwoWireMaxBytes; }

// Text of a speed code for traces: -1 "Un-Configured", 0 "None", 1 "10M",
// 2 "100M", 3 "1000M", 4 "10000M", 8 "2500M", 9 "5000M"; any other code "None".
const char* speed_to_str(s32 speed);

// The first record whose index is idx, else record 0; null for an empty table.
const pd_serdes_record* find_serdes_record(const pd_serdes_record* table, size_t count, u32 idx);

// Opens "/tmp/eye_diagram" write-only, created with mode 0644, not truncated,
// refusing a symbolic link in its place; -1 on failure.
int open_eye_diagram();

// The contract's common answers of slots 47 to 50 and 52: 3 (get_fec writes
// 0 first), and "never skip" for a fast upgrade.
namespace stubs {
dev_ephy_status reserved_47(dev_ephy_obj* obj, u32 value);
dev_ephy_status reserved_48(dev_ephy_obj* obj, u32 w1, u32 w2, u32 w3, u32 w4, u32 w5);
dev_ephy_status get_fec(dev_ephy_obj* obj, u32* fec);
dev_ephy_status set_fec(dev_ephy_obj* obj, u32 fec);
dev_ephy_status vexo_never_skip(dev_ephy_obj* obj, u32 reg, u32* skip);
}  // namespace stubs

}  // namespace ephy

// Generates one operation per callin slot from a template: Op<N, &ephy_callin_table::name>::op
// takes the slot's exact arguments. Used for the guard and by test chips.
namespace ephy::detail {
template <auto Slot>
using slot_fn_t =
    std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<ephy_callin_table&>().*Slot)>>;
}  // namespace ephy::detail
