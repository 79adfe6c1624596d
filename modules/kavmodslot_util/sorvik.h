// The line-card FPGA as the slot utilities see it: its register map and the
// module-wide window every register operation works on.
#pragma once
#include "kavmodslot_util.h"

namespace kavmodslot::sorvik {

// Registers (byte offsets in the window).
inline constexpr u32 kBoardReg = 0x5008;
inline constexpr u32 kResetReasonReg = 0x5030;
inline constexpr u32 kM3RecoverReg = 0x5068;
inline constexpr u32 kI2cMasterReg = 0x5088;  // also the I2C master's control register
inline constexpr u32 kJtagMasterReg = 0x5090;
inline constexpr u32 kMdioMasterReg = 0x5098;
inline constexpr u32 kSpiOperReg = 0x5100;
inline constexpr u32 kM3UpgradeReg = 0x5108;
inline constexpr u32 kSpiLengthReg = 0x5900;
inline constexpr u32 kSpiCmdReg = 0x5904;
inline constexpr u32 kSpiStatus2Reg = 0x590C;
inline constexpr u32 kSpiDataBuf = 0x5C00;
inline constexpr u32 kSpiDataBufSize = 1024;
inline constexpr u32 kI2cDataBuf = 0x4800;
inline constexpr u32 kI2cAddrReg = 0x5960;
inline constexpr u32 kI2cTypeReg = 0x5964;
inline constexpr u32 kI2cStatusReg = 0x596C;
inline constexpr u32 kPseResetReg = 0x6000;
inline constexpr u32 kHealthCounterReg = 0x7038;

// Bits.
inline constexpr u32 kSocReady = 1u << 8;
inline constexpr u32 kPoeReady = 1u << 9;
inline constexpr u32 kMasterBusy = 1u << 8;
inline constexpr u32 kSpiDone = 1u << 12;

// The 8-bit value the FPGA wants ORed into the SPI operation register before
// it runs an operation.
inline constexpr u32 kSpiAccess = 0x5A;
// Restart values of the M3 (ORed into its recover register): into the PoE
// firmware, and into its other image after an upgrade.
inline constexpr u32 kM3ResetToPoeFirmware = 0xB007;
inline constexpr u32 kM3ResetToOtherImage = 0xB00A;

// Flash commands (top byte of the SPI command register).
inline constexpr u32 kFlashRead = 0x03;
inline constexpr u32 kFlashWrite = 0x02;
inline constexpr u32 kFlashErase = 0xD8;
inline constexpr u32 kFlashSector = 0x10000;
inline constexpr u32 kAuthenticateFabric = 0x7A010000;

// The window: 32-bit device-memory accesses in program order; with no card
// mapped reads answer 0 and writes go nowhere.
u32 rd(u32 offset);
void wr(u32 offset, u32 value);
u8 rd8(u32 offset);
// Read, change, write back one register: (value & ~clear) | set.
u32 modify(u32 offset, u32 clear, u32 set);

// Starts the SPI operation set up in the command and length registers and
// waits for it; the operation status (0 success).
int spi_run();

}  // namespace kavmodslot::sorvik
