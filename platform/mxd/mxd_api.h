// Stand-in for the retimer PHY API library (libm88x5113): the calls the
// 88X5113 driver makes, over a device record of our own. Every register the
// library touches is reached through the two MDIO callbacks the driver hands to
// mxdInitDriver.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef u32 MXD_STATUS;
enum { MXD_OK = 0, MXD_FAIL = 1 };

struct mxd_device;
typedef struct mxd_device* MXD_DEV_PTR;

// The driver's MDIO callbacks: 0 on success, 1 on failure.
typedef MXD_STATUS (*MXD_READ_MDIO)(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16* value);
typedef MXD_STATUS (*MXD_WRITE_MDIO)(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16 value);

// The library's device record, kept in the driver's private context. The
// driver reads fw_verified and host_context; the rest is the library's.
typedef struct mxd_device {
  u32 fw_verified;     // non-zero once a downloaded image has been verified
  void* host_context;  // the caller's context given to mxdInitDriver
  MXD_READ_MDIO read_mdio;
  MXD_WRITE_MDIO write_mdio;
  u16 mdio_port;
  u16 loaded;            // mxdInitDriver succeeded and no unload since
  u32 bus_master_words;  // word counts of the last images given
  u32 serdes_words;
} mxd_device;

// Registers the library itself reads and writes (MMD 3, lane 0).
enum {
  MXD_MODE_MMD = 3,
  MXD_MODE_REG = 0xF000,  // operating mode of the port
  MXD_LANE_STATUS_MMD = 3,
  MXD_LANE_STATUS_REG = 0xF200,  // lane status, lanes 0x80 apart
  MXD_DRIVER_MMD = 31,
  MXD_DRIVER_REG = 0xF404,  // written 1 when the driver starts
};

// Starts the driver on a PHY: keeps the callbacks, port and host context,
// downloads the images given (either may be null) and verifies them. Null
// images attach to the running firmware without a download.
MXD_STATUS mxdInitDriver(MXD_READ_MDIO read_mdio, MXD_WRITE_MDIO write_mdio, u16 mdio_port,
                         const u16* z80_image, u32 z80_words, const u16* bus_master_image,
                         u32 bus_master_words, const u16* serdes_image, u32 serdes_words, void* host_context,
                         MXD_DEV_PTR dev);
MXD_STATUS mxdUnloadDriver(MXD_DEV_PTR dev);

MXD_STATUS mxdSetFixedModeSelection(MXD_DEV_PTR dev, u16 port, u16 lane, u16 mode, u16 option, u16* result);
MXD_STATUS mxdGetFixedModeSelection(MXD_DEV_PTR dev, u16 port, u16 lane, u16* mode);
MXD_STATUS mxdPortReset(MXD_DEV_PTR dev, u16 port, u16 unit, u16 kind, u16 timeout_ms);
MXD_STATUS mxdGetChipFWRevision(MXD_DEV_PTR dev, u16 port, u16* major, u16* minor);
MXD_STATUS mxdSetTxPolarity(MXD_DEV_PTR dev, u16 port, u16 side, u16 lane, u16 invert, u16 swap);
MXD_STATUS mxdSetRxPolarity(MXD_DEV_PTR dev, u16 port, u16 side, u16 lane, u16 invert, u16 swap);
MXD_STATUS mxdSetLineSidePRBSPattern(MXD_DEV_PTR dev, u16 port, u16 lane, u16 pattern, u16 a, u16 b);
MXD_STATUS mxdGetPRBSCounts(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u64* tx, u64* rx, u64* errors);
MXD_STATUS mxdGetPRBSLocked(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u16* locked);
MXD_STATUS mxdPRBSCounterReset(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane);
MXD_STATUS mxdSetLineLoopback(MXD_DEV_PTR dev, u16 port, u16 lane, u16 kind, u16 on);
MXD_STATUS mxdSetHostLoopback(MXD_DEV_PTR dev, u16 port, u16 lane, u16 kind, u16 on);
MXD_STATUS mxdSetInterruptEnable(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u16 bits, u16 enable);
MXD_STATUS mxdGetRealtimeStatus(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u16* status, u16* second);
MXD_STATUS mxdCheckLinkStatus(MXD_DEV_PTR dev, u16 port, u16 lane, u16 side, u16* current, u16* latched,
                              u16* detail);

// Raw register access through the driver's callbacks, and the field helper.
MXD_STATUS mxdHwXmdioRead(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16* value);
MXD_STATUS mxdHwXmdioWrite(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16 value);
// *out := word with the field of `length` bits at `offset` replaced by field.
MXD_STATUS mxdHwSetRegFieldToWord(u16 word, u16 field, u16 offset, u16 length, u16* out);

#ifdef __cplusplus
}
#endif
