// The SLI MAC object's record, which its lane-group start and stop read too.
#pragma once
#include "dev_port_stack.h"

struct sli_mac_obj {
  dev_port_obj hdr;  // ident: MAC port, core, four kept words, port mode
  u32 serdes_port;
  u8 kept;
  u8 pma_lane;
  u32 mac_port() const { return hdr.ident[0]; }
  u32 core() const { return hdr.ident[1]; }
  u32 port_mode() const { return hdr.ident[6]; }
};
