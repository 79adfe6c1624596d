// Stand-in of the copper multi-gigabit PHY API library (libm88x3340_3_6_2):
// the mtd* operations the 88X3340 family drivers call, with their argument
// orders, over the caller's MDIO callbacks.
//
// Every operation answers MTD_OK (0) or MTD_FAIL (1). The caller owns one
// device record per port (`mtd_dev`, at the start of its private context);
// mtdLoadDriver keeps the three callbacks in it and sets its loaded word (byte
// 4, the only field a driver reads). The operations that concern another port
// may be given any loaded record: the callbacks route by the port number.
//
// What the stand-in does (outside the scripts of mtd_test.h):
// - mtdLoadDriver reads 1.0x0003 of the port through the read callback; a
//   failed read answers 1 and leaves the record unloaded.
// - mtdSoftwareReset sets bit 15 of 1.0x0000 (read-modify-write);
//   mtdPutTunitInLowPowerMode sets bit 11 of 1.0x0000, mtdRemoveTunitLowPowerMode
//   and mtdRemovePhyLowPowerMode clear it.
// - mtdParallelMdioRamDownload reads 1.0x0003 of every listed port (a port the
//   callbacks cannot reach fails the download).
// - mtdWait calls the record's wait callback.
// - Everything else touches no register; outputs are 0 unless scripted, the
//   eye statistics those of mtd_test_set_eye.
// An operation on a record that is not loaded answers 1, as does a failed
// MDIO access; a null output pointer answers 1.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { MTD_OK = 0, MTD_FAIL = 1 };

struct mtd_dev;
typedef u32 (*mtd_read_mdio_fn)(struct mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16* value);
typedef u32 (*mtd_write_mdio_fn)(struct mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16 value);
typedef u32 (*mtd_wait_fn)(struct mtd_dev* dev, u32 ms);

// The library's device record, one per port, owned by the caller.
typedef struct mtd_dev {
  u16 port;     // port given at load
  u16 options;  // load options
  u32 loaded;   // byte 4: 1 once mtdLoadDriver has succeeded
  mtd_read_mdio_fn read_mdio;
  mtd_write_mdio_fn write_mdio;
  mtd_wait_fn wait;
} mtd_dev;
#ifdef __cplusplus
static_assert(offsetof(mtd_dev, loaded) == 4, "loaded word at byte 4");
#else
_Static_assert(offsetof(mtd_dev, loaded) == 4, "loaded word at byte 4");
#endif

// Eye statistics: 26 rows of 128 columns per half of the eye.
#define MTD_EYE_ROWS 26
#define MTD_EYE_COLUMNS 128

// Driver load and waits.
u32 mtdLoadDriver(mtd_read_mdio_fn read_mdio, mtd_write_mdio_fn write_mdio, mtd_wait_fn wait, u16 port,
                  u32 options, mtd_dev* dev, u16* error);
u32 mtdWait(mtd_dev* dev, u32 ms);

// Firmware download and start.
u32 mtdPutPhyInMdioDownloadMode(mtd_dev* dev, u16 port);
// ports: count port numbers; port_errors: 32 words (64 bytes), one per port.
u32 mtdParallelMdioRamDownload(mtd_dev* dev, const u8* image, u32 size, const u16* ports, u32 count,
                               u16* port_errors, u16* error);
u32 mtdGetFirmwareVersion(mtd_dev* dev, u16 port, u8* major, u8* minor, u8* inc, u8* test);
u32 mtdDidPhyAppCodeStart(mtd_dev* dev, u16 port, u16* started);
u32 mtdIsPhyReadyAfterReset(mtd_dev* dev, u16 port, u16* ready);

// Power, reset and unit configuration.
u32 mtdRemovePhyLowPowerMode(mtd_dev* dev, u16 port);
u32 mtdRemoveTunitLowPowerMode(mtd_dev* dev, u16 port);
u32 mtdPutTunitInLowPowerMode(mtd_dev* dev, u16 port);
u32 mtdIsTunitResponsive(mtd_dev* dev, u16 port, u16* responsive);
u32 mtdSoftwareReset(mtd_dev* dev, u16 port, u16 timeout_ms);
u32 mtdGetCunitTopConfig(mtd_dev* dev, u16 port, u16* c0, u16* c1, u16* c2, u16* c3, u16* c4, u16* c5,
                         u16* c6);
u32 mtdSetCunitTopConfig(mtd_dev* dev, u16 port, u16 c0, u16 c1, u16 c2, u16 c3, u16 c4, u16 c5, u16 c6);
u32 mtdSetMacInterfaceControl(mtd_dev* dev, u16 port, u16 m0, u16 m1, u16 m2, u16 m3, u16 m4, u16 m5, u16 m6,
                              u16 m7);
u32 mtdUSXGMIIAutoNeg(mtd_dev* dev, u16 port, u16 enable, u16 restart);
u32 mtdRerunSerdesAutoInitUseAutoMode(mtd_dev* dev, u16 port);

// Speeds and link (speed bits: 0x0001 10M half ... 0x1000 5G full).
u32 mtdIsBaseTUp(mtd_dev* dev, u16 port, u16* speed, u16* link_up);
u32 mtdGetForcedSpeed(mtd_dev* dev, u16 port, u16* forced, u16* speed);
u32 mtdGetAutonegSpeedDuplexResolution(mtd_dev* dev, u16 port, u16* speed);
u32 mtdEnableSpeeds(mtd_dev* dev, u16 port, u16 speeds, u16 restart);
u32 mtdGetSpeedsEnabled(mtd_dev* dev, u16 port, u16* speeds);
u32 mtdForceSpeed(mtd_dev* dev, u16 port, u16 forced_speed);

// Loopbacks.
u32 mtdSetTunitDeepMacLoopback(mtd_dev* dev, u16 port, u16 speed, u16 on);
u32 mtdSetTunitShallowLineLoopback(mtd_dev* dev, u16 port, u16 speed, u16 on);

// EEE.
u32 mtdGetLPIStatus(mtd_dev* dev, u16 port, u16* status_a, u16* status_b);
u32 mtdGetRxLPIIndication(mtd_dev* dev, u16 port, u16 status, u16* on);
u32 mtdGetTxLPIIndication(mtd_dev* dev, u16 port, u16 status, u16* on);
u32 mtdGetRxLPIReceived(mtd_dev* dev, u16 port, u16 status, u16* on);
u32 mtdGetTxLPIReceived(mtd_dev* dev, u16 port, u16 status, u16* on);
u32 mtdWakeErrorCount(mtd_dev* dev, u16 port, u16* count);
u32 mtdGetEEESupported(mtd_dev* dev, u16 port, u16* supported);
u32 mtdGetAdvert_EEE(mtd_dev* dev, u16 port, u16* advert);
u32 mtdGetLP_Advert_EEE(mtd_dev* dev, u16 port, u16* advert);
u32 mtdAdvert_EEE(mtd_dev* dev, u16 port, u16 advert, u16 restart);
u32 mtdEeeBufferConfig(mtd_dev* dev, u16 port, u16 mode, u16 b0, u16 b1, u16 b2, u16 b3, u16 b4, u16 b5,
                       u16 b6, u16 b7);

// Cable diagnostics: per pair A to D a status code and a length.
u32 mtdRun_CableDiagnostics(mtd_dev* dev, u16 port, u16 break_link, u16 disable_inter_pair);
u32 mtdGet_CableDiagnostics_Status(mtd_dev* dev, u16 port, u16* done);
u32 mtdGet_CableDiagnostics_Results(mtd_dev* dev, u16 port, u8 status[4], u16 length[4]);

// PRBS of one unit.
u32 mtdGetPRBSCounts(mtd_dev* dev, u16 port, u16 unit, u64* tx_count, u64* rx_count, u64* errors);
u32 mtdPRBSCounterReset(mtd_dev* dev, u16 port, u16 unit);
u32 mtdSetPRBSClearOnRead(mtd_dev* dev, u16 port, u16 unit, u16 on);
u32 mtdSetPRBSWaitForLock(mtd_dev* dev, u16 port, u16 unit, u16 on);

// Host SerDes eye: two halves of MTD_EYE_ROWS x MTD_EYE_COLUMNS counts.
u32 mtdGetSerdesEyeStatistics(mtd_dev* dev, u16 port, u16 lane, u32 upper[MTD_EYE_ROWS][MTD_EYE_COLUMNS],
                              u32 lower[MTD_EYE_ROWS][MTD_EYE_COLUMNS], u16* width, u16* height, u16* area);

#ifdef __cplusplus
}
#endif
