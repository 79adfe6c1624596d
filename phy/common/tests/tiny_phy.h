// The tiny test plug-in's private context, as its tests read it.
#pragma once
#include "zemra_types.h"

struct tiny_context {
  u32 lpn;
  u32 asic;
  u32 phy_port;
  u32 mdio_port;
  u32 qsfp_master;
};
