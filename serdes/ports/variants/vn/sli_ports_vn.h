// The stack-link (SLI) port objects of libserdes_VN: the SLI MAC object
// (type 11) and the SLI SerDes object (type 4) of one stack port, over the
// SLI operations the VN host supplies.
#pragma once
#include "dev_port_stack.h"
#include "vn_ports.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const dev_port_ft dev_port_sli_serdes_ft;
// The SLI lane's channel settings at 10.3125G; entries whose key is not
// 0xFF take the host's override of the same key.
extern serdes_reg_setting sliSerdesChannelSettings_10_3125G[35];

#ifdef __cplusplus
}

namespace vn {

// Init record of the SLI MAC object: ten words.
struct sli_mac_cfg {
  u32 mac_port;
  u32 core;  // low byte
  u32 kept[5];
  u32 kept_byte;  // low byte
  u32 unused;
  u32 serdes_port;
};

// The SLI MAC object (type 11).
struct sli_mac_obj {
  dev_port_obj hdr;  // ident: MAC port, core, init words 2 to 6
  u32 serdes_port;
  u8 kept;
  u32 mac_port() const { return hdr.ident[0]; }
  u32 core() const { return hdr.ident[1]; }
};

// The SLI SerDes object (type 4).
struct sli_serdes_obj {
  dev_port_obj hdr;  // ident: lane, core, init words 3, 0, 7 and 8, mode
  u32 mac_port;
  serdes_reg_setting* si_override;
  u32 lane() const { return hdr.ident[0]; }
  u32 core() const { return hdr.ident[1]; }
  u32 mode() const { return hdr.ident[6]; }
};

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(sli_mac_cfg) == 40, "ten init words");
DEVOBJ_LAYOUT_ASSERT(offsetof(sli_mac_obj, serdes_port) == 220 && offsetof(sli_mac_obj, kept) == 224,
                     "SerDes port and kept byte follow the port object");
DEVOBJ_LAYOUT_ASSERT(sizeof(sli_mac_obj) == 228, "SLI MAC record");
DEVOBJ_LAYOUT_ASSERT(offsetof(sli_serdes_obj, mac_port) == 220 &&
                         offsetof(sli_serdes_obj, si_override) == 224,
                     "MAC port and override table follow the port object");
DEVOBJ_LAYOUT_ASSERT(sizeof(sli_serdes_obj) == 228, "SLI SerDes record");
#endif

}  // namespace vn
#endif
