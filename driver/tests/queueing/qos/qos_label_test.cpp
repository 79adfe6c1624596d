// QoS-label tables: setters, readers, the console dump and entry counts.
#include "queueing/qim_fixture.h"
#include "tev_trace.h"

namespace {

class QosLabel : public Qim {};

using setter = tev_status (*)(u32, u32, u32, const u32*);
// Drops the second argument so the three-argument IQM setter fits the table's setter type.
tev_status iqm_setter(u32 asic, u32, u32 label, const u32* v) {
  return tev_qim_set_iqm_qoslabel_table(asic, label, v);
}

// cls and queue are the pair a setter owns. other_cls and other_queue are the pair in the same
// entry it must not touch.
struct setter_row {
  const char* name;
  setter set;
  tev_status (*read)(u32, u32, u32, u8*);
  kel_field_ref cls, queue, other_cls, other_queue;
  int queue_slot;  // reader position of the queue; the class follows it
};
// Three rows cover the IQM lookup memory and four cover the SQS stack-0 table, each paired with a
// different reader or show call.
const setter_row kSetters[] = {
    {"iqs stack", tev_qim_set_iqs_stack_qoslabel_table, _tev_qim_get_iqs_qoslabel_lkp_table_rd,
     fld::IqmQosLblLkpMem_stackThrshldClassSel, fld::IqmQosLblLkpMem_stackQNum,
     fld::IqmQosLblLkpMem_cpuThrshldClassSel, fld::IqmQosLblLkpMem_cpuQNum, 0},
    {"iqm", iqm_setter, tev_qim_show_iqs_qoslabel_table, fld::IqmQosLblLkpMem_stackThrshldClassSel,
     fld::IqmQosLblLkpMem_stackQNum, fld::IqmQosLblLkpMem_cpuThrshldClassSel, fld::IqmQosLblLkpMem_cpuQNum,
     0},
    {"iqs cpu", tev_qim_set_iqs_cpu_qoslabel_table, _tev_qim_get_iqs_qoslabel_lkp_table_rd,
     fld::IqmQosLblLkpMem_cpuThrshldClassSel, fld::IqmQosLblLkpMem_cpuQNum,
     fld::IqmQosLblLkpMem_stackThrshldClassSel, fld::IqmQosLblLkpMem_stackQNum, 2},
    {"sqs stack", tev_qim_set_sqs_stack_qoslabel_table, tev_qim_get_sqs_qoslabel_table_entry,
     fld::SqsStack0LocalQosLabelTable_selectThreshold, fld::SqsStack0LocalQosLabelTable_queue,
     fld::SqsStack0LocalQosLabelTable_cpuSelectThreshold, fld::SqsStack0LocalQosLabelTable_cpuQueue, 0},
    {"sqs enqfc stack", tev_qim_set_sqs_enqfc_stack_qoslabel_table, tev_qim_show_sqs_qoslabel_table,
     fld::SqsStack0LocalQosLabelTable_selectThreshold, fld::SqsStack0LocalQosLabelTable_queue,
     fld::SqsStack0LocalQosLabelTable_cpuSelectThreshold, fld::SqsStack0LocalQosLabelTable_cpuQueue, 0},
    {"sqs cpu", tev_qim_set_sqs_cpu_qoslabel_table, tev_qim_get_sqs_qoslabel_table_entry,
     fld::SqsStack0LocalQosLabelTable_cpuSelectThreshold, fld::SqsStack0LocalQosLabelTable_cpuQueue,
     fld::SqsStack0LocalQosLabelTable_selectThreshold, fld::SqsStack0LocalQosLabelTable_queue, 2},
    {"sqs enqfc cpu", tev_qim_set_sqs_enqfc_cpu_qoslabel_table, tev_qim_show_sqs_qoslabel_table,
     fld::SqsStack0LocalQosLabelTable_cpuSelectThreshold, fld::SqsStack0LocalQosLabelTable_cpuQueue,
     fld::SqsStack0LocalQosLabelTable_selectThreshold, fld::SqsStack0LocalQosLabelTable_queue, 2},
};

TEST_F(QosLabel, SettersChangeTheirPairOnly) {
  for (const auto& s : kSetters) {
    SCOPED_TRACE(s.name);
    // The untouched pair is seeded with queue 6 and class 3 at entry 10 before the setter runs.
    put(s.other_queue, 6, 10);
    put(s.other_cls, 3, 10);
    // v[0] is the class and v[1] the queue, as the checks on cls and queue below show.
    const u32 v[2] = {1, 5};
    EXPECT_EQ(s.set(0, 0, 10, v), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(s.cls, 10), 1u);
    EXPECT_EQ(get(s.queue, 10), 5u);
    EXPECT_EQ(get(s.other_queue, 10), 6u);
    EXPECT_EQ(get(s.other_cls, 10), 3u);
    u8 out[4] = {};
    EXPECT_EQ(s.read(0, 0, 10, out), ERR_ASIC_SW_OK);
    // Readers return {stack queue, stack class, cpu queue, cpu class}. For a cpu row, queue_slot
    // is 2: out[2]=5 and out[3]=1 are the written pair, and out[0]=6 and out[1]=3 are the kept
    // pair.
    const int other = 2 - s.queue_slot;
    EXPECT_EQ(out[s.queue_slot], 5u);
    EXPECT_EQ(out[s.queue_slot + 1], 1u);
    EXPECT_EQ(out[other], 6u);
    EXPECT_EQ(out[other + 1], 3u);
    // A class too wide: refused before the queue is written.
    const u32 wide[2] = {4, 2};
    watch();
    EXPECT_EQ(s.set(0, 0, 10, wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    // Exactly one field write since watch(): the class write, which is refused. The queue write
    // that would follow is never made, so the queue still reads 5.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 1u);
    EXPECT_EQ(get(s.queue, 10), 5u);
    EXPECT_EQ(s.set(0, 0, 10, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(s.read(0, 0, 10, nullptr), ERR_ASIC_SW_NULL_PARAM);
    // The entry count is one past the last valid label, so it must be refused.
    EXPECT_EQ(s.read(0, 0, entries(s.cls.reg), out), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  }
}

TEST_F(QosLabel, TheDumpPrintsWhateverThePrintFlagSays) {
  put(fld::SqsStack0LocalQosLabelTable_queue, 3, 7);
  put(fld::SqsStack0LocalQosLabelTable_selectThreshold, 1, 7);
  put(fld::SqsStack0LocalQosLabelTable_cpuQueue, 6, 7);
  put(fld::SqsStack0LocalQosLabelTable_cpuSelectThreshold, 2, 7);
  // Printing is switched off, yet the dump below still appears on standard output.
  tev_print_enabled = 0;
  testing::internal::CaptureStdout();
  const tev_status st = tev_qim_show_sqs_qoslabel_entry(0, 0, 7);
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, ERR_ASIC_SW_OK);
  // The format is a blank line, the header, a dash rule, then one row with label 7, queue 3,
  // threshold 1, cpu queue 6 and cpu threshold 2. There is no trailing newline.
  EXPECT_EQ(text, "\nLBL Q TH CPUQ CPUTH\n-------------------\n  7 3  1    6     2");
  // A failed read prints nothing.
  kelfault::fail_nth("asic_reg_read", reg::SqsStack0LocalQosLabelTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  testing::internal::CaptureStdout();
  EXPECT_EQ(tev_qim_show_sqs_qoslabel_entry(0, 0, 7), ERR_ASIC_HW_DEVICE_ACCESS);
  // Not even the header is printed, so the entry is read before any output starts.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
