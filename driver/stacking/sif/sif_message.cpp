// Stack ring messages: message control, the credit commands and their fields,
// the credits of the four message queues and the transmit watermark. Every
// access is at core 0, TLA 0, instance 0; a queue's status is its entry.
#include "sif_access.h"

namespace {

using tev::on_fail;
using tev::sif::table_field;

// Message control: the setters write these fields; only the node id is read back.
const table_field kMessageControl[] = {
    {fld::SifMessageControl_dejaVuCheck, false, true},
    {fld::SifMessageControl_dropDontStall, false, true},
    {fld::SifMessageControl_receiveBroadcast, false, true},
    {fld::SifMessageControl_ringSelect, false, true},
    {fld::SifMessageControl_swNodeId, true, true},
};
const table_field kCreditUpdateFields[] = {{fld::SifMessageCreditUpdate_credits},
                                           {fld::SifMessageCreditUpdate_opcode},
                                           {fld::SifMessageCreditUpdate_queueId}};

// The setters that have no read mode answer a read with ERR_ASIC_SW_PARAM
// without any access.
tev_status set_message_control(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  if (!write) return tev::sif::kFailed;
  return tev::sif::table_access(tev::sif::message_control_fields, asic, 0, f.index, value, write);
}
tev_status credit_update_field(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::credit_update_fields, asic, 0, f.index, value, write);
}

// Credit command opcodes.
constexpr u32 kOpcodeWrite = 1;
constexpr u32 kOpcodeUpdate = 2;

// One command built from zero; a refused field (a queue above 3, credits above
// 20 bits) writes nothing.
tev_status credit_command(u32 asic, u32 opcode, u32 queue, u32 credits) {
  const tev::field_value command[] = {{fld::SifMessageCreditUpdate_opcode, opcode},
                                      {fld::SifMessageCreditUpdate_queueId, queue},
                                      {fld::SifMessageCreditUpdate_credits, credits}};
  return tev::write_from_zero(asic, reg::SifMessageCreditUpdate, {}, command, on_fail::stop);
}

}  // namespace

namespace tev::sif {
const field_table message_control_fields{kMessageControl};
const field_table credit_update_fields{kCreditUpdateFields};
}  // namespace tev::sif

extern "C" {

tev_status tev_sif_msg_control_ringSelect(u32 asic, u32, u32, u32* value, u32 write) {
  return set_message_control(asic, fld::SifMessageControl_ringSelect, value, write);
}
tev_status tev_sif_msg_control_dropDontStall(u32 asic, u32, u32, u32* value, u32 write) {
  return set_message_control(asic, fld::SifMessageControl_dropDontStall, value, write);
}
tev_status tev_sif_msg_control_dejavucheck(u32 asic, u32, u32, u32* value, u32 write) {
  return set_message_control(asic, fld::SifMessageControl_dejaVuCheck, value, write);
}
tev_status tev_sif_msg_control_receivebroadcast(u32 asic, u32, u32, u32* value, u32 write) {
  return set_message_control(asic, fld::SifMessageControl_receiveBroadcast, value, write);
}
tev_status tev_sif_msg_control_sw_node_id(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::message_control_fields, asic, 0,
                                fld::SifMessageControl_swNodeId.index, value, write);
}

tev_status tev_sif_msg_credit_update_credits(u32 asic, u32, u32, u32* value, u32 write) {
  return credit_update_field(asic, fld::SifMessageCreditUpdate_credits, value, write);
}
tev_status tev_sif_msg_credit_update_opcode(u32 asic, u32, u32, u32* value, u32 write) {
  return credit_update_field(asic, fld::SifMessageCreditUpdate_opcode, value, write);
}
tev_status tev_sif_msg_credit_update_queue_id(u32 asic, u32, u32, u32* value, u32 write) {
  return credit_update_field(asic, fld::SifMessageCreditUpdate_queueId, value, write);
}

tev_status tev_sif_message_credit_wr(u32 asic, u32, u32 queue, u32 credits) {
  return credit_command(asic, kOpcodeWrite, queue, credits);
}
tev_status tev_sif_message_credit_update(u32 asic, u32, u32 queue, u32 credits) {
  return credit_command(asic, kOpcodeUpdate, queue, credits);
}

tev_status tev_sif_message_credit_rd(u32 asic, u32, u32 queue, u32* credits) {
  if (!credits) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::SifMessageStatus_availableCredits, {.entry = queue}, credits);
}

// A mark above 127 is refused before anything is written.
tev_status tev_sif_message_tx_watermark(u32 asic, u32, u8 mark) {
  const tev::field_value watermark[] = {{fld::SifMessageTxWaterMark_msgTxWaterMark, mark}};
  return tev::write_from_zero(asic, reg::SifMessageTxWaterMark, {}, watermark, on_fail::stop);
}

}  // extern "C"
