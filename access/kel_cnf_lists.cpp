// Configuration-cache and shadow lists, the same in every variant's database:
// no register is skipped, passed through, kept from the flush, held as DMA,
// given reset defaults or shadowed, so while caching is on every register is
// cached. A variant whose lists differ gets its own file in variants/<v>/.
#include "kel_cnf.h"
#include "kel_shadow.h"

extern "C" {
const u16 asic_cnf_skip_list_resources[] = {REG_ID_END};
const u16 asic_cnf_pass_thru_resources[] = {REG_ID_END};
const u16 asic_cnf_no_flush_resources[] = {REG_ID_END};
const u16 asic_cnf_dma_resources[] = {REG_ID_END};
const cnf_default_override asic_cnf_res_default_or[] = {{REG_ID_END, nullptr}};
const shadow_resource asic_shadow_resource_list[] = {{REG_ID_END, 0, 0, 0}};
const shadow_resource asic_shadow_resource_list_cosim[] = {{REG_ID_END, 0, 0, 0}};
}
