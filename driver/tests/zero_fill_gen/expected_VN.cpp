// Generated for the VN driver by driver/gen/mem_zero_fill.cmake. Do not edit.
// {register, TLA, skipped in co-simulation, instance, entry}, in write order.
// Memories of the reference database that no rule places (not written): CzzMem
// Entries dropped because this database lacks the register: AccMem
#include "regdb_ids.h"
#include "tev_mem_zero_fill.h"

extern const tev_mem_fill tev_mem_zero_fill_list[] = {
    {reg::FirstMem, 255, 0, 0, 0},
    {reg::AaaMem, 0, 0, 0, 0xFFFF},
    {reg::BeeMem, 0, 1, 0, 0xFFFF},
    {reg::NewMem, 0, 0, 0, 0xFFFF},
    {reg::AbbRegNew, 0, 0, 0, 0},
    {reg::BffMem, 0, 0, 0xFFFF, 0},
    {reg::AaaMem, 0, 0, 0, 0xFFFF},
    {reg::CggMem, 0, 0, 0, 0xFFFF},
};
extern const u32 tev_mem_zero_fill_count = 8;
