// NIF and OCI SerDes: the active-low reset vectors of the top-level vendor
// register file, the per-channel status vectors and the interrupt causes.
// The NIF SerDes has three quads of four channels (channels 0 to 11).
#include "tev_api.h"
#include "tev_kit.h"

namespace {

#define NIF_SERDES_MSGS(X) X(MSG_BAD_QUAD_LANE, " Invalid Quad_id or Quad_lane")
VTLOG_MESSAGES(nif_serdes_msgs, NIF_SERDES_MSGS)

constexpr kel_field_ref kNifResets = fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn;
constexpr kel_field_ref kOciResets = fld::TreExternalAhbRegsVendorTopPorts1_ociSerdesControlGRSTBn;
// A clear bit holds its block in reset.
constexpr u32 kNifReleased = 0x7FFFF;
constexpr u32 kOciReleased = 0x3F;
constexpr u32 kQuads = 3;
constexpr u32 kChannelsPerQuad = 4;

// Channel c of quad q is reset by bit q * 4 + 3 - c.
u32 channel_reset_bit(u32 quad, u32 channel) {
  return 1u << (quad * kChannelsPerQuad + kChannelsPerQuad - 1 - channel);
}

// All of a status vector, or one channel's bit of it.
constexpr u32 kWholeVector = 0xFFF;
tev_status status_vector(u32 asic, const kel_field_ref& f, u32 channel, u16* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  if (tev_status st = tev::field_read(asic, f, {}, &v)) return st;
  *out = static_cast<u16>(channel == kWholeVector ? v : channel < 32 ? (v >> channel) & 1 : 0);
  return ERR_ASIC_SW_OK;
}

// One-bit causes of NifExceptionInterruptA38, by channel or mailbox number.
#define A38(name) fld::NifExceptionInterruptA38_##name
constexpr kel_field_ref kTrainingComplete[] = {
    A38(training_complete0), A38(training_complete1), A38(training_complete2),  A38(training_complete3),
    A38(training_complete4), A38(training_complete5), A38(training_complete6),  A38(training_complete7),
    A38(training_complete8), A38(training_complete9), A38(training_complete10), A38(training_complete11)};
constexpr kel_field_ref kAutonegComplete[] = {A38(an_complete0), A38(an_complete1),  A38(an_complete2),
                                              A38(an_complete3), A38(an_complete4),  A38(an_complete5),
                                              A38(an_complete6), A38(an_complete7),  A38(an_complete8),
                                              A38(an_complete9), A38(an_complete10), A38(an_complete11)};
constexpr kel_field_ref kMailboxInt[] = {A38(mailbox_int0), A38(mailbox_int1), A38(mailbox_int2)};
#undef A38

// Writes *value into the cause, or reads it as 0 or 1.
template <size_t N>
tev_status cause(u32 asic, const kel_field_ref (&causes)[N], u32 number, u8* value, u32 write) {
  if (tev_status st =
          tev::check({{number < N, ERR_ASIC_SW_INVALID_PARAM}, {value != nullptr, ERR_ASIC_SW_NULL_PARAM}}))
    return st;
  if (write) return tev::field_write(asic, causes[number], {}, u32{*value});
  u32 v = 0;
  if (tev_status st = tev::field_read(asic, causes[number], {}, &v)) return st;
  *value = v ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status tev_nif_serdes_reset(u32 asic, u32, u32, u32 assert_reset) {
  return tev::field_write(asic, kNifResets, {}, assert_reset ? 0u : kNifReleased);
}

tev_status tev_oci_serdes_reset(u32 asic, u32, u32, u32 assert_reset) {
  return tev::field_write(asic, kOciResets, {}, assert_reset ? 0u : kOciReleased);
}

// Read-modify-write of the vector all channels share: the callers serialise.
tev_status tev_nif_serdes_channel_reset(u32 asic, u32, u32, u32 quad, u32 channel, u32 assert_reset) {
  if (quad >= kQuads || channel >= kChannelsPerQuad) {
    tev::trace_error(nif_serdes_msgs, MSG_BAD_QUAD_LANE);
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  // The reset bits are active low: asserting a reset clears its bit.
  return tev::switch_bits(asic, kNifResets, {}, channel_reset_bit(quad, channel), assert_reset == 0);
}

tev_status tev_nif_serdes_apb_int_reset(u32 asic, u32, u32, u32 value) {
  return tev::field_write(asic, fld::NifSerdesControl_Reset, {}, value);
}

tev_status tev_nif_serdes_status_training_failure(u32 asic, u32, u32, u32 channel, u16* out) {
  return status_vector(asic, fld::NifSerdesStatus0_training_failure, channel, out);
}
tev_status tev_nif_serdes_status_training_complete(u32 asic, u32, u32, u32 channel, u16* out) {
  return status_vector(asic, fld::NifSerdesStatus0_training_complete, channel, out);
}
tev_status tev_nif_serdes_status_autoneg_complete(u32 asic, u32, u32, u32 channel, u16* out) {
  return status_vector(asic, fld::NifSerdesStatus0_an_complete, channel, out);
}
tev_status tev_nif_serdes_status_signal_detect(u32 asic, u32, u32, u32 channel, u16* out) {
  return status_vector(asic, fld::NifSerdesStatus0_signal_detect, channel, out);
}
tev_status tev_nif_serdes_status_los(u32 asic, u32, u32, u32 channel, u16* out) {
  return status_vector(asic, fld::NifSerdesStatus0_los, channel, out);
}

// data[0] is image word 0 (register bits 32 to 63), data[1] word 1 (bits 0 to 31).
tev_status tev_nif_serdes_interrupts(u32 asic, u32, u32, u32 data[2], u32 write) {
  if (write) {
    if (!data) return ERR_ASIC_SW_NULL_PARAM;
    return tev::reg_write(asic, reg::NifExceptionInterruptA38, {}, data);
  }
  u32 image[2] = {};
  if (tev_status st = tev::reg_read(asic, reg::NifExceptionInterruptA38, {}, image)) return st;
  if (!data) return ERR_ASIC_SW_NULL_PARAM;
  data[0] = image[0];
  data[1] = image[1];
  return ERR_ASIC_SW_OK;
}

tev_status tev_nif_serdes_lane_training_complete(u32 asic, u32, u32, u32 channel, u8* value, u32 write) {
  return cause(asic, kTrainingComplete, channel, value, write);
}
tev_status tev_nif_serdes_lane_autoneg_complete(u32 asic, u32, u32, u32 channel, u8* value, u32 write) {
  return cause(asic, kAutonegComplete, channel, value, write);
}
tev_status tev_nif_serdes_mailbox_interrupt_complete(u32 asic, u32, u32, u32 mailbox, u8* value, u32 write) {
  return cause(asic, kMailboxInt, mailbox, value, write);
}

}  // extern "C"
