// What every PHY driver library shares: the object's life (create, attach,
// destroy), the guard layer and the do-nothing tables, the traced clause-45
// access through the host, the tuning-record lookup and the eye-diagram file.
#pragma once
#include <stddef.h>

#include <type_traits>
#include <utility>

#include "devobj.h"
#include "ephy_api.h"
#include "vtlog.h"

// The guard table of this library (one copy per driver library). The library
// installs it through its hidden name, so a guard table another loaded
// library exports never takes its place; the public name is exported only by
// the libraries whose export list names it.
extern "C" __attribute__((visibility("hidden"))) const ephy_callin_table ephy_local_guard_callins;
extern "C" const ephy_callin_table ephy_guard_callins;

namespace ephy {

// A driver's own trace texts from its message table: register-level texts
// under the device-object module, the driver's other texts under the
// transceiver module.
template <typename... A>
void trace_dom(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, dev_obj_vtlog_mod_id, level, args...);
}
template <typename... A>
void trace_xcvr(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, fed_xcvr_vtlog_mod_id, level, args...);
}

// What differs between drivers in the object's life.
struct driver_lifecycle {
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
dev_ephy_obj* create(const driver_lifecycle& life, const dev_ephy_create_args* args);
// The same steps on an object and context the driver allocated itself: the
// object is zero-filled and framework-initialised, then filled as above; the
// context is hung on it as it is.
void init_object(dev_ephy_obj* obj, const driver_lifecycle& life, const dev_ephy_create_args* args,
                 void* ctx);
// Attach: 2 for a null object; else the framework's attach, then the tables.
u32 attach(void* obj, u32 a1, u32 a2, u32 a3, const driver_lifecycle& life);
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

// The port's MAC object (port record word 3, then word 14 of what it points
// at), or null when the host gave none.
void* mac_port_obj(const dev_ephy_obj* obj);
// dev_port_command {code, &value, &status} to the MAC object: true when the
// loading process has the port-object library and the command answered 0.
bool mac_command(void* mac, u32 code, u32 value);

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

// One access through access slot 0 or 1 (clause-45 flag 1 unless given),
// untraced: the host's status, 1 when the host gave no such operation.
u32 hw_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value, u32 clause45 = 1);
u32 hw_write(dev_ephy_obj* obj, u16 devad, u16 reg, u16 value, u32 clause45 = 1);

// The object's 16-character device name as a terminated string ("" for none).
struct Name {
  char text[17];
};
Name name(const dev_ephy_obj* obj);

// The register callins (slots 41 and 42) with the chip's name in their traces:
// every mode and page gives a clause-45 access of devad; 0 or 4.
dev_ephy_status read_reg(dev_ephy_obj* obj, const char* chip, u32 mode, u32 devad, u32 page, u32 reg,
                         u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, const char* chip, u32 mode, u32 devad, u32 page, u32 reg,
                          u32 value);

// The traced access every operation of the 10G/40G drivers makes: the label
// names the register in "DOM: READ MDIO %s " / "DOM: WRITE MDIO %s " before the
// access and in the failure traces; 0 or 4.
dev_ephy_status c45_read(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label,
                         u16* value);
dev_ephy_status c45_write(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label,
                          u16 value);
// Read, then write (old AND NOT mask) OR (bits AND mask); nothing retried.
dev_ephy_status c45_modify(dev_ephy_obj* obj, const char* chip, u16 devad, u16 reg, const char* label,
                           u16 mask, u16 bits);

// One register of a 10G/40G PHY: its MMD, its address and the label its
// accesses are traced with.
struct Reg {
  u16 mmd;
  u16 addr;
  const char* label;
};
inline dev_ephy_status c45_read(dev_ephy_obj* obj, const char* chip, const Reg& r, u16* value) {
  return c45_read(obj, chip, r.mmd, r.addr, r.label, value);
}
inline dev_ephy_status c45_write(dev_ephy_obj* obj, const char* chip, const Reg& r, u16 value) {
  return c45_write(obj, chip, r.mmd, r.addr, r.label, value);
}
inline dev_ephy_status c45_modify(dev_ephy_obj* obj, const char* chip, const Reg& r, u16 mask, u16 bits) {
  return c45_modify(obj, chip, r.mmd, r.addr, r.label, mask, bits);
}

// The command-word handshake of the 10G/40G PHYs' microcontroller: the request
// bit (bit 7) of `command` cleared, 50 ms, the echo register awaited until it
// shows the command word (1000 reads 10 ms apart; running out fails with 4 and
// "In %s:, first timedout, ..."), then word OR 0x80 written, 50 ms, and its
// echo awaited the same way, which never fails (a word read back different
// from the one written is only traced). `caller` names the operation in the
// traces. 0, or 4 for a failed access or the first timeout.
dev_ephy_status pmd_command(dev_ephy_obj* obj, const char* chip, const Reg& command, const Reg& echo,
                            u16 word, const char* caller);

// Streams a microcode image into the message-in register as big-endian
// 16-bit words, 10 us apart; 4 at the first failed write (what was sent stays sent).
dev_ephy_status stream_image(dev_ephy_obj* obj, const char* chip, const Reg& msg_in, const u8* image,
                             u32 bytes);

// MMD 1 of any PHY address of the object's MDIO bus (descriptor bytes 32 and
// 40) through the transceiver library: its status, 0 on success.
u32 bus_read(const dev_ephy_obj* obj, u32 addr, u16 reg, u32* value);
u32 bus_write(const dev_ephy_obj* obj, u32 addr, u16 reg, u32 value);
// The PHY addresses of one MDIO bus that download preparation reaches: 0 to 7.
constexpr u32 kBusPhys = 8;
// Over PHY addresses 0 to 7 in order, stopping at the first failure: read the
// register, OR bits in and write it back (set_bits_on_bus), or write value
// without reading (write_on_bus).
enum class bus_result { ok, read_failed, write_failed };
bus_result set_bits_on_bus(const dev_ephy_obj* obj, u16 reg, u32 bits);
bus_result write_on_bus(const dev_ephy_obj* obj, u16 reg, u32 value);

// The four PHY addresses of a quad PHY from the descriptor's broadcast base:
// base 0 takes the broadcast value 0x0002, base 4 0x0012; other bases have
// none (0).
u16 bcast_group_value(u32 base);
// The debug trace "asic %d mdio %d phy %d " of the group set-ups.
void trace_bcast_group(const dev_ephy_obj* obj);
// Writes value to 1.C8FE of addresses base+3 down to base on the bus, tracing
// "wrote asic num %d mdio %d phy %d val %d" (with a line break where the
// driver's text has one) after each; the first failure traces
// "%s: QSGMII Write Op Error" and answers 4.
dev_ephy_status write_bcast_group(const dev_ephy_obj* obj, const char* chip, u32 value, bool line_break);

// A feature's answer through the caller's pointer; 2 for a null pointer.
template <typename T>
dev_ephy_status answer(void* data, T value) {
  if (!data) return EPHY_BAD_ARG;
  __builtin_memcpy(data, &value, sizeof(T));
  return EPHY_OK;
}
// The constant get_feature answers of the 10G/40G drivers: ids 13 and 30 a u32
// 0, 17 a u8 1, 18 a u16 0xFFFF, 19 a u8 0, 20 and 21 a u32 1 (traced "%s:Post
// Config Required:%d" and "%s:Reset Config Required:%d"). False for any other id.
bool constant_feature(u32 id, void* data, const char* chip, dev_ephy_status* status);

// LED patterns as data: for a pair of LED modes, up to four read-modify-writes
// value := (old AND keep) OR set, in order.
struct led_word {
  const Reg* reg;  // null ends the row
  u16 keep;
  u16 set;
};
constexpr u32 kAnyLedMode = 0xFFFFFFFF;
struct led_pattern {
  u32 led0;
  u32 led1;  // kAnyLedMode: whatever LED 1's mode
  led_word words[4];
};
// Writes the first row matching the pair (none: nothing); 4 at the first
// failed access, the row's later words unwritten.
dev_ephy_status apply_led_pattern(dev_ephy_obj* obj, const char* chip, const led_pattern* rows, size_t count,
                                  u32 led0, u32 led1);

// The three blocks of a register dump (get_phy_data), allocated with
// dev_malloc into the caller's pointers: a 64-byte name, a register byte and
// a value word per row.
struct dump_blocks {
  char* names = nullptr;
  u8* regs = nullptr;
  u16* values = nullptr;
};
constexpr size_t kDumpNameBytes = 64;
// Allocates and zeroes the blocks, stores them in the caller's pointers and
// sets *count to rows. When one is missing the others are freed, the pointers
// nulled, *count 0, and false returned (the caller traces).
bool dump_alloc(u32 rows, u32* count, void** names, void** regs, void** values, dump_blocks* out);
// Row i's name, "%s" into its 64-byte slot.
void dump_label(const dump_blocks& blocks, u32 i, const char* text);
// Frees the blocks the pointers hold, nulls them and sets *count to 0: the
// caller never keeps a pointer to a freed block.
void dump_release(u32* count, void** names, void** regs, void** values);

// Register dump of get_phy_data: one row per register, read `reads` times
// (the last reading kept).
struct dump_row {
  const char* name;
  u16 devad;
  u16 reg;
  u8 reads;
};
// Reads one row's register with the driver's traces: 0 on success.
using dump_reader = dev_ephy_status (*)(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value);
// get_phy_data: 2 for a missing output pointer. Allocates the name (64 bytes
// a row), register (a byte a row) and value blocks with dev_malloc into the
// caller's pointers, zeroes them, sets *count, writes each row's name and
// register number (low byte) and reads it. On a missing block ("%s: calloc
// Failed", with a line break where the driver's text has one) or a failed
// read every block is freed, the three pointers are nulled and *count is 0:
// the caller never keeps a pointer to a freed block. 0 or 4.
dev_ephy_status dump_registers(dev_ephy_obj* obj, const char* chip, bool line_break, const dump_row* rows,
                               u32 row_count, dump_reader read, u32* count, void** names, void** regs,
                               void** values);

// get_phy_info of the 10G/40G drivers: words 1 and 2 := 1, the chip's name as
// text; a null record traces "get_phy_info : no space for phy_info" and answers 4.
dev_ephy_status fill_phy_info(ephy_phy_info* info, const char* chip);
// get_phy_power_status: traced "%s:", *on := 1 when bit 0 of the transmitter
// disable register is clear. 2 for a null pointer, 4 for a failed read.
dev_ephy_status phy_power_status(dev_ephy_obj* obj, const char* chip, const Reg& tx_disable, u32* on);

// The module two-wire data window of the 10G PHYs starts at 1.8007, one byte
// per register. A transfer is bounded to one 256-byte page of the module's
// memory, so the window never reaches past 1.8106 into other registers.
constexpr u32 kTwoWireMaxBytes = 256;
constexpr bool two_wire_length_ok(u32 length) { return length <= kTwoWireMaxBytes; }
// The two-wire master registers the 10G/40G PHYs share.
namespace two_wire {
constexpr Reg kControl{1, 0x8000, "TWO_WIRE_CNTL_REG"};
constexpr Reg kTxSize{1, 0x8002, "TWO_WIRE_TX_SIZE_REG"};
constexpr Reg kNvmAddr{1, 0x8003, "TWO_WIRE_NVM_ADDR_REG"};
constexpr Reg kInterAddr{1, 0x8004, "TWO_WIRE_INTER_ADDR_REG"};
constexpr Reg kSlaveAddr{1, 0x8005, "TWO_WIRE_SLAVE_ADDR_REG"};
constexpr u16 kDataWindow = 0x8007;
constexpr u16 kBusy = 0x000C;  // bits 3 and 2: both clear when idle
// Data byte i of a transfer.
constexpr Reg data(u32 i) { return Reg{1, static_cast<u16>(kDataWindow + i), "TWO_WIRE_DATA_REG"}; }
// The length bound of every transfer, one rule for every driver: false for a
// length beyond one page, after the error trace "%s: two-wire length %u
// beyond %u" naming the chip.
bool length_fits(const char* chip, u32 length);
// The argument checks of every transfer entry point: a missing object
// context or buffer (untraced), or a length beyond one page (traced). True
// when the transfer is refused; the caller answers 4, a failure of a value
// out of range like any other.
bool refused(const void* context, const u8* buffer, u32 length, const char* chip);
}  // namespace two_wire

// Text of a speed code for traces: -1 "Un-Configured", 0 "None", 1 "10M",
// 2 "100M", 3 "1000M", 4 "10000M", 8 "2500M", 9 "5000M"; any other code "None".
const char* speed_to_str(s32 speed);
// The same for the 1G copper drivers, which know no code above 3: "None".
const char* speed_to_str_1g(s32 speed);

// The first record whose index is idx, else record 0; null for an empty table.
const pd_serdes_record* find_serdes_record(const pd_serdes_record* table, size_t count, u32 idx);

// Opens "/tmp/eye_diagram" write-only, created with mode 0644 and truncated,
// refusing a symbolic link in its place; -1 on failure.
int open_eye_diagram();
// One row of the text eye plots: per column the count in tenths of 2^20 as
// hex ("%x", truncated), or for a zero count "|" in columns 32 and 97, "_" on
// the floor row and a blank elsewhere; "\n\r" goes before the last cell.
// Written to fd unless it is -1.
constexpr u32 kEyePlotColumns = 128;
void write_eye_row(int fd, const u32 (&row)[kEyePlotColumns], bool floor_row);

// The status display of get id 58 in the copper PHY drivers: one
// "\n%s%s" label-value line through the host's print callback.
inline void show_line(ephy_show_req* req, const char* label, const char* value) {
  req->print(req, "\n%s%s", label, value);
}
// Its "Phy Status" block: the link, autoneg and speed as the chip's own
// callins leave them (their answers are not looked at; each output starts at 0).
struct show_callins {
  dev_ephy_status (*link)(dev_ephy_obj* obj, u32* up);
  dev_ephy_status (*autoneg)(dev_ephy_obj* obj, u32* complete);
  dev_ephy_status (*speed)(dev_ephy_obj* obj, u32* speed);
  const char* (*speed_text)(s32 speed);
};
void show_status(dev_ephy_obj* obj, ephy_show_req* req, const show_callins& chip);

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
