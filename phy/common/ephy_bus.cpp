// What the 10G/40G PHYs share on their MDIO bus: access to the other PHY
// addresses of the bus, the broadcast group of a quad PHY, the command-word
// handshake with the PHY's microcontroller.
#include "ephy_common.h"
#include "vtlog.h"
#include "xcvr.h"

// Each X entry pairs a message id with its format text, and VTLOG_MESSAGES turns the list into the
// ephy_bus_msgs table. The arguments passed to note must match the conversions of the chosen text
// in number and order.
#define EPHY_BUS_MSGS(X)                                                           \
  X(MSG_ACK_TIMEOUT, "In %s:, first timedout, returing failed data %x regData %x") \
  X(MSG_ACK_MISMATCH, "In %s:, Failed data %x regData %x")                         \
  X(MSG_BCAST, "asic %d mdio %d phy %d ")                                          \
  X(MSG_BCAST_WROTE, "wrote asic num %d mdio %d phy %d val %d")                    \
  X(MSG_BCAST_WROTE_LF, "wrote asic num %d mdio %d phy %d val %d\n")               \
  X(MSG_QSGMII_WRITE_ERROR, "%s: QSGMII Write Op Error")
VTLOG_MESSAGES(ephy_bus_msgs, EPHY_BUS_MSGS)

namespace ephy {

namespace {

// Emits one of this file's messages under the device-object module at the given level.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  vtlog_emit(&ephy_bus_msgs, msg, dev_obj_vtlog_mod_id, level, args...);
}

// Bit 7 of the command register. It is cleared before a handshake starts and ORed into the word
// that is sent.
constexpr u16 kRequest = 0x0080;
// Together with kAckPollUs, each echo wait lasts up to 1000 × 10 ms, about 10 s plus the read
// times, before it gives up.
constexpr u32 kAckPolls = 1000;
constexpr u32 kAckPollUs = 10 * 1000;
// Pause after each write to the command register, before it is read back.
constexpr u32 kCommandSettleUs = 50 * 1000;
// A quad PHY spans four consecutive MDIO addresses, starting at the descriptor's broadcast base.
constexpr u32 kGroupSize = 4;

// With no descriptor, ASIC 0 and MDIO port 0 are used rather than failing. The transceiver
// library's status comes back unchanged, 0 on success.
u32 bus_access(const dev_ephy_obj* obj, u32 addr, u16 reg, u32* value, u32 direction) {
  const ephy_port_desc* desc = port_desc(obj);
  u8 mdio_asic = desc ? desc->mdio_asic : 0;
  u8 mdio_port = desc ? desc->mdio_port : 0;
  return xcvr_mdio_reg_rw(mdio_asic, mdio_port, 1, addr, reg, 1, value, 0, direction);
}

// Failed means a read failed. It stays apart from TimedOut so that only a timeout is traced here.
enum class Ack { Matched, TimedOut, Failed };

// Reads the echo register until it shows want; *last the last word read.
Ack await_echo(dev_ephy_obj* obj, const char* chip, const Reg& echo, u16 want, u16* last) {
  // *last keeps the final word read, so a timeout trace can show what the echo register held.
  for (u32 i = 0; i < kAckPolls; ++i) {
    if (c45_read(obj, chip, echo, last) != EPHY_OK) return Ack::Failed;
    if (*last == want) return Ack::Matched;
    dev_delay(kAckPollUs);
  }
  return Ack::TimedOut;
}

}  // namespace

u32 bus_read(const dev_ephy_obj* obj, u32 addr, u16 reg, u32* value) {
  return bus_access(obj, addr, reg, value, XCVR_MDIO_READ);
}

// The shared access takes a pointer for both directions, so a write passes the address of its
// local copy.
u32 bus_write(const dev_ephy_obj* obj, u32 addr, u16 reg, u32 value) {
  return bus_access(obj, addr, reg, &value, XCVR_MDIO_WRITE);
}

u16 bcast_group_value(u32 base) {
  switch (base) {
    case 0:
      return 0x0002;
    case 4:
      return 0x0012;
    // A return of 0 means the base has no broadcast value.
    default:
      return 0;
  }
}

void trace_bcast_group(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = port_desc(obj);
  if (!desc) return;
  note(MSG_BCAST, VTLOG_DEBUG, u32{desc->mdio_asic}, u32{desc->mdio_port}, desc->bcast_base_addr);
}

dev_ephy_status write_bcast_group(const dev_ephy_obj* obj, const char* chip, u32 value, bool line_break) {
  const ephy_port_desc* desc = port_desc(obj);
  if (!desc) return EPHY_FAIL;
  u32 base = desc->bcast_base_addr;
  // Counts down with a post-decrement test so that base 0 ends cleanly. Base 4 visits 7, 6, 5, 4.
  // Base 0 visits 3, 2, 1, 0, then 0 > 0 stops the loop.
  for (u32 addr = base + kGroupSize; addr-- > base;) {
    // Stops at the first failure. Addresses already written keep the new value.
    if (bus_write(obj, addr, 0xC8FE, value) != 0) {
      note(MSG_QSGMII_WRITE_ERROR, VTLOG_ERROR, chip);
      return EPHY_FAIL;
    }
    note(line_break ? MSG_BCAST_WROTE_LF : MSG_BCAST_WROTE, VTLOG_DEBUG, u32{desc->mdio_asic},
         u32{desc->mdio_port}, base, value);
  }
  return EPHY_OK;
}

dev_ephy_status pmd_command(dev_ephy_obj* obj, const char* chip, const Reg& command, const Reg& echo,
                            u16 word, const char* caller) {
  // Mask kRequest with bits 0 clears only bit 7 and leaves the rest of the command word.
  if (c45_modify(obj, chip, command, kRequest, 0) != EPHY_OK) return EPHY_FAIL;
  dev_delay(kCommandSettleUs);
  u16 current = 0;
  u16 last = 0;
  // The word read back after the clear is what the echo register must show before a new command
  // may go in.
  if (c45_read(obj, chip, command, &current) != EPHY_OK) return EPHY_FAIL;
  switch (await_echo(obj, chip, echo, current, &last)) {
    case Ack::Failed:
      return EPHY_FAIL;
    case Ack::TimedOut:
      note(MSG_ACK_TIMEOUT, VTLOG_ERROR, caller, u32{current}, u32{last});
      return EPHY_FAIL;
    case Ack::Matched:
      break;
  }
  // For example, word 0x0021 is sent as 0x00A1.
  const u16 sent = static_cast<u16>(word | kRequest);
  if (c45_write(obj, chip, command, sent) != EPHY_OK) return EPHY_FAIL;
  dev_delay(kCommandSettleUs);
  u16 taken = 0;
  if (c45_read(obj, chip, command, &taken) != EPHY_OK) return EPHY_FAIL;
  // A mismatch is only traced. The echo then awaited is the word read back, not the one written.
  if (taken != sent) note(MSG_ACK_MISMATCH, VTLOG_ERROR, caller, u32{sent}, u32{taken});
  // The echo of the command itself is waited for but never fails.
  return await_echo(obj, chip, echo, taken, &last) == Ack::Failed ? EPHY_FAIL : EPHY_OK;
}

dev_ephy_status stream_image(dev_ephy_obj* obj, const char* chip, const Reg& msg_in, const u8* image,
                             u32 bytes) {
  // Only whole byte pairs are sent. A 5-byte image writes two words, from bytes 0–1 and 2–3, and
  // drops the last byte; 0 or 1 bytes write nothing. Bytes {0x12, 0x34} become 0x1234.
  for (u32 i = 0; i + 1 < bytes; i += 2) {
    if (c45_write(obj, chip, msg_in, static_cast<u16>((image[i] << 8) | image[i + 1])) != EPHY_OK)
      return EPHY_FAIL;
    dev_delay(10);
  }
  return EPHY_OK;
}

// Addresses already updated stay changed when a later one fails.
bus_result set_bits_on_bus(const dev_ephy_obj* obj, u16 reg, u32 bits) {
  for (u32 addr = 0; addr < kBusPhys; ++addr) {
    u32 value = 0;
    if (bus_read(obj, addr, reg, &value) != 0) return bus_result::read_failed;
    if (bus_write(obj, addr, reg, value | bits) != 0) return bus_result::write_failed;
  }
  return bus_result::ok;
}

// Overwrites the whole register at each address; other bits are not preserved.
bus_result write_on_bus(const dev_ephy_obj* obj, u16 reg, u32 value) {
  for (u32 addr = 0; addr < kBusPhys; ++addr) {
    if (bus_write(obj, addr, reg, value) != 0) return bus_result::write_failed;
  }
  return bus_result::ok;
}

}  // namespace ephy
