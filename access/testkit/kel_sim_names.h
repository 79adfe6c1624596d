// Readable names of simulator addresses for test failure messages:
// "TstTable[core 0, tla 1, inst 1, entry 2] word 1". Works over whichever
// variant database the test links (a linear walk: fine for failure messages).
#pragma once
#include <string>

#include "kel_internal.h"
#include "zemsim_test.h"

namespace kel_test {

inline std::string describe_address(u32 address) {
  for (u32 id = 1; id < REG_ID_END; ++id) {
    const reg_desc* r = reg_list[id];
    if (!r) continue;
    for (u32 core = 0; core < kel::group_cores(r); ++core) {
      const u32 start = kel::entry_address(r, core, 0, 0, 0);
      if (address < start) continue;
      u32 off = address - start;
      const u32 t = r->numTlas > 1 && r->tlaStride ? off / r->tlaStride : 0;
      if (t >= r->numTlas) continue;
      off -= t * r->tlaStride;
      const u32 i = r->numInst > 1 && r->instStride ? off / r->instStride : 0;
      if (i >= r->numInst) continue;
      off -= i * r->instStride;
      const u32 e = off / r->entryInc;
      if (e >= r->numEntries) continue;
      return std::string(r->name) + "[core " + std::to_string(core) + ", tla " + std::to_string(t) +
             ", inst " + std::to_string(i) + ", entry " + std::to_string(e) + "] word " +
             std::to_string((off % r->entryInc) / 4);
    }
  }
  return "";
}

// Makes the simulator's failure messages name registers.
inline void install_sim_names() { zemsim_test::set_name_resolver(describe_address); }

}  // namespace kel_test
