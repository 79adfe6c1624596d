// QoS-label tables of the ingress and stack queue systems: per-label queue and
// threshold class for stack and CPU traffic, their setters, readers, console
// dump and entry counts.
#include <cstdio>

#include "queueing/qim/qim_records.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// One label table, its fields in reader order.
struct label_table {
  // Register id of the table: `read_label` reads one whole entry of it, and the entry counts are
  // taken on it; the four field refs below all belong to this register.
  u16 reg;
  kel_field_ref stack_queue, stack_class, cpu_queue, cpu_class;
};
// Ingress table, reached by both the iqs and the iqm stack setters, so those two write the same
// class and queue fields of the same entry.
const label_table kIqs = {reg::IqmQosLblLkpMem, fld::IqmQosLblLkpMem_stackQNum,
                          fld::IqmQosLblLkpMem_stackThrshldClassSel, fld::IqmQosLblLkpMem_cpuQNum,
                          fld::IqmQosLblLkpMem_cpuThrshldClassSel};
// The enqfc setters use this same table and the same fields as the plain sqs setters.
const label_table kSqs = {reg::SqsStack0LocalQosLabelTable, fld::SqsStack0LocalQosLabelTable_queue,
                          fld::SqsStack0LocalQosLabelTable_selectThreshold,
                          fld::SqsStack0LocalQosLabelTable_cpuQueue,
                          fld::SqsStack0LocalQosLabelTable_cpuSelectThreshold};

// v = {threshold class, queue}: the class is written first, and a failed class
// write leaves the queue alone.
tev_status set_label(u32 asic, const kel_field_ref& class_field, const kel_field_ref& queue_field, u32 label,
                     const u32 v[2]) {
  if (!v) return ERR_ASIC_SW_NULL_PARAM;
  // v[0] goes to the class field and v[1] to the queue field; for example, v = {2, 7} on label 5
  // sets class 2 and queue 7 in entry 5.
  const tev::field_value writes[] = {{class_field, v[0]}, {queue_field, v[1]}};
  return tev::field_writes(asic, {.entry = label}, writes, tev::on_fail::stop);
}
// The stack pair is passed as (class, queue) to match the layout of v.
tev_status set_stack(u32 asic, const label_table& t, u32 label, const u32 v[2]) {
  return set_label(asic, t.stack_class, t.stack_queue, label, v);
}
tev_status set_cpu(u32 asic, const label_table& t, u32 label, const u32 v[2]) {
  return set_label(asic, t.cpu_class, t.cpu_queue, label, v);
}

// out = {stack queue, stack class, CPU queue, CPU class}.
tev_status read_label(u32 asic, const label_table& t, u32 label, u8 out[4]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // The entry is read once into this image and all four fields are taken from it, so they come
  // from the same read; a failed read returns before out is touched.
  tev::entry_image img(t.reg);
  if (tev_status st = tev::reg_read(asic, t.reg, {.entry = label}, img.w)) return st;
  const kel_field_ref fields[] = {t.stack_queue, t.stack_class, t.cpu_queue, t.cpu_class};
  tev_status st = ERR_ASIC_SW_OK;
  // Statuses are OR-ed together, so one failing field_get does not stop the others, and the result
  // is nonzero if any of them failed.
  for (int i = 0; i < 4; ++i) st |= tev::field_get(asic, fields[i], img.w, &out[i]);
  return st;
}

}  // namespace

extern "C" {

// The unnamed second argument is ignored here and in every entry point that has one.
tev_status tev_qim_set_iqs_stack_qoslabel_table(u32 asic, u32, u32 label, const u32 v[2]) {
  return set_stack(asic, kIqs, label, v);
}
tev_status tev_qim_set_iqm_qoslabel_table(u32 asic, u32 label, const u32 v[2]) {
  return set_stack(asic, kIqs, label, v);
}
tev_status tev_qim_set_iqs_cpu_qoslabel_table(u32 asic, u32, u32 label, const u32 v[2]) {
  return set_cpu(asic, kIqs, label, v);
}
tev_status tev_qim_set_sqs_stack_qoslabel_table(u32 asic, u32, u32 label, const u32 v[2]) {
  return set_stack(asic, kSqs, label, v);
}
tev_status tev_qim_set_sqs_enqfc_stack_qoslabel_table(u32 asic, u32, u32 label, const u32 v[2]) {
  return set_stack(asic, kSqs, label, v);
}
tev_status tev_qim_set_sqs_cpu_qoslabel_table(u32 asic, u32, u32 label, const u32 v[2]) {
  return set_cpu(asic, kSqs, label, v);
}
tev_status tev_qim_set_sqs_enqfc_cpu_qoslabel_table(u32 asic, u32, u32 label, const u32 v[2]) {
  return set_cpu(asic, kSqs, label, v);
}

tev_status _tev_qim_get_iqs_qoslabel_lkp_table_rd(u32 asic, u32, u32 label, u8 out[4]) {
  return read_label(asic, kIqs, label, out);
}
tev_status tev_qim_get_sqs_qoslabel_table_entry(u32 asic, u32, u32 label, u8 out[4]) {
  return read_label(asic, kSqs, label, out);
}
// Only returns the entry through out and prints nothing; the console dump is
// tev_qim_show_sqs_qoslabel_entry.
tev_status tev_qim_show_iqs_qoslabel_table(u32 asic, u32 core, u32 label, u8 out[4]) {
  return _tev_qim_get_iqs_qoslabel_lkp_table_rd(asic, core, label, out);
}
tev_status tev_qim_show_sqs_qoslabel_table(u32 asic, u32 core, u32 label, u8 out[4]) {
  return tev_qim_get_sqs_qoslabel_table_entry(asic, core, label, out);
}

// Printed on standard output whatever the print flag says.
tev_status tev_qim_show_sqs_qoslabel_entry(u32 asic, u32, u32 label) {
  // Reads the entry itself rather than through read_label, so the fields land in 64-bit values for
  // printing.
  tev::entry_image img(kSqs.reg);
  if (tev_status st = tev::reg_read(asic, kSqs.reg, {.entry = label}, img.w)) return st;
  u64 queue = 0, select = 0, cpu_queue = 0, cpu_select = 0;
  const tev_status st = tev::field_get(asic, kSqs.stack_queue, img.w, &queue) |
                        tev::field_get(asic, kSqs.stack_class, img.w, &select) |
                        tev::field_get(asic, kSqs.cpu_queue, img.w, &cpu_queue) |
                        tev::field_get(asic, kSqs.cpu_class, img.w, &cpu_select);
  // If any field read fails, nothing is printed, not even the header.
  if (st != ERR_ASIC_SW_OK) return st;
  // Each call prints its own header. For example, label 5 with queue 0x1a, class 2, CPU queue 3
  // and CPU class 1 prints "  5 1a  2    3     1".
  std::printf("\nLBL Q TH CPUQ CPUTH");
  std::printf("\n-------------------");
  std::printf("\n%3d %llx %2llx %4llx %5llx", static_cast<int>(label), static_cast<unsigned long long>(queue),
              static_cast<unsigned long long>(select), static_cast<unsigned long long>(cpu_queue),
              static_cast<unsigned long long>(cpu_select));
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_num_iqm_qoslabel(u32 asic, u32* count) {
  // Counts the same register as the next function and differs only in the flag passed to
  // qim::entry_count.
  return qim::entry_count(asic, kIqs.reg, count, true);
}
tev_status tev_get_num_entries_iqs_qos_lookup_table(u32 asic, u32* count) {
  return qim::entry_count(asic, kIqs.reg, count, false);
}
tev_status tev_get_num_entries_sqs_qos_lookup_table(u32 asic, u32* count) {
  return qim::entry_count(asic, kSqs.reg, count, false);
}

}  // extern "C"
