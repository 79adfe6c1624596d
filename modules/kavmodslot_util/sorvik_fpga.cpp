// The line-card FPGA window and the card's SPI flash behind it.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "slot_common.h"
#include "sorvik.h"
#include "zos.h"
#include "zos_mmap.h"
#include "ztime.h"

namespace kavmodslot {
namespace {

// X-macro table of trace messages: each entry pairs an id with its printf-style format, so the
// arguments every TRACE below passes must match the format of the id it names.
#define FPGA_MSGS(X)                                                                       \
  X(MSG_MAP_OPEN, "Sorvik mmap unable to open chdrvmmap driver")                           \
  X(MSG_MAP_NO_DEVICE, "Sorvik mmap no device at slot=%d index=0x%x")                      \
  X(MSG_MAP_BAR, "Sorvik mmap slot=%d, index=0x%x,  bar_0_1: 0x%llx")                      \
  X(MSG_MAP_IOMEM, "Sorvik mmap Device /dev/norvane/fpgaiomem open failed w/ err %s")      \
  X(MSG_MAP_FAILED, "Sorvik mmap failed")                                                  \
  X(MSG_BASE, "Setting LC sorvik mmap base address to 0x%p")                               \
  X(MSG_UNMAP, "Unmap Sorvik FPGA")                                                        \
  X(MSG_OPER_READ, "Read LC sorvik spi oper reg: 0x%x")                                    \
  X(MSG_OPER_WRITE, "Write LC sorvik spi oper reg: 0x%x")                                  \
  X(MSG_OPER_VERIFY, "Verify LC sorvik spi oper reg: 0x%x")                                \
  X(MSG_STATUS_READ, "Read LC sorvik spi status 2 reg: 0x%x")                              \
  X(MSG_STATUS_WRITE, "Write LC sorvik spi status 2 reg: 0x%x")                            \
  X(MSG_STATUS_VERIFY, "Verify LC sorvik spi status 2 reg: 0x%x")                          \
  X(MSG_ACCESS, "Write LC sorvik spi oper access magic: 0x%x")                             \
  X(MSG_SLEEP, "Sleep retry count %d")                                                     \
  X(MSG_SPI_RC, "SPI oper status rc is %d")                                                \
  X(MSG_READ_START, "Read SPI start addr: 0x%x len %x buf: %p")                            \
  X(MSG_CMD, "Write LC sorvik spi cmd reg: 0x%x")                                          \
  X(MSG_WRITE_START, "Write SPI start addrc: 0x%x len %x buf: %p")                         \
  X(MSG_TOO_LONG, "SPI transfer of %u bytes does not fit the %u-byte data buffer")         \
  X(MSG_UPGRADE_START, "SPI image upgrade start \n %s\n Start addr 0x%x")                  \
  X(MSG_NO_IMAGE, "Cannot open  image at %s")                                              \
  X(MSG_NO_SIZE, "Cannot get size of image file")                                          \
  X(MSG_SECTORS, "File size %d num_sectors = %d")                                          \
  X(MSG_NOT_READY, "System is not ready for SPI access")                                   \
  X(MSG_ERASE, "Erase SPI sector start addr: 0x%x")                                        \
  X(MSG_ERASED, "Erased SPI sector start addr: 0x%x")                                      \
  X(MSG_BYTES_READ, "Image num Of Bytes Read = %d")                                        \
  X(MSG_TOTAL, "Total bytes written %d ")                                                  \
  X(MSG_UPGRADE_FAILED, "SPI image upgrade of %s had %d failed erase or write operations") \
  X(MSG_IMAGE_DONE, "Sorvik SPI image upgraded")                                           \
  X(MSG_AUTH, "Authenticate Fabric image in SPI, start addr: 0x%x")                        \
  X(MSG_AUTH_FAILED, "Authentication error for Fabric image on SPI")                       \
  X(MSG_AUTHENTICATED, "Authenticated Fabric image in SPI, start addr: 0x%x")              \
  X(MSG_HEADER, "Update the Fabric header section")                                        \
  X(MSG_HDR_PATH, "Fabric image filepath %s")                                              \
  X(MSG_HDR_OPEN, "Cannot open Fabric header file image")                                  \
  X(MSG_HDR_SIZE, "File size %d")                                                          \
  X(MSG_HDR_BYTE, "BYTE %d : 0x%x")

VTLOG_MESSAGES(fpga_msgs, FPGA_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(fpga_msgs, level, id, ##__VA_ARGS__)

constexpr char kMapDriver[] = "/dev/chdrvmmap";
constexpr char kIomem[] = "/dev/norvane/fpgaiomem";
// Request code handed to the mapping driver's ioctl together with a MapRequest record.
constexpr unsigned long kMapRequest = 0xC0287765;
constexpr u8 kMapIndex = 0xAA;
// One MiB window; every register and buffer offset in the register map lies below it, the highest
// being the 1024-byte SPI data buffer ending at 0x6000 and the health counter at 0x7038.
constexpr u32 kWindowSize = 0x100000;
constexpr u32 kPoePcieOffset = 0x6008;
constexpr u32 kImageBuffer = 1024;
// Together these bound one SPI wait at 2000 polls of 50 ms each, about 100 s before the status
// register is read anyway.
constexpr u32 kSpiWaitPolls = 2000;
constexpr u32 kSpiWaitMs = 50;
constexpr char kFabricImage[] = "/tmp/sw/rp/local/0/rp_base/mount/usr/platform/calyxa_m4600_sorvik.img";
constexpr char kFabricHeader[] = "/tmp/sw/rp/local/0/rp_base/mount/usr/platform/calyxa_m4600_sorvik.hdr";
constexpr u32 kFabricImageAddr = 0x10000;
// The version is read from byte 10 of the 12-byte header file.
constexpr size_t kHeaderSize = 12;
constexpr size_t kHeaderVersionByte = 10;

// Mapping request of the PCIe mapping driver.
struct MapRequest {
  // The static_assert below pins this layout to 40 bytes, with bar at offset 8 and flags at offset
  // 32, so that padding changes cannot shift the fields the driver reads and fills.
  u8 logical_slot;
  u8 index;
  u8 pad0[6];
  u64 bar;  // bus address of the register window, filled by the driver
  u8 pad1[16];
  u8 flags;  // 0 before the call
  u8 pad2[7];
};
static_assert(sizeof(MapRequest) == 40 && offsetof(MapRequest, bar) == 8 && offsetof(MapRequest, flags) == 32,
              "mapping request record");

// The one window base shared by every register accessor; null means no card is mapped, and the
// accessors then read 0 and drop writes.
volatile u8* g_base = nullptr;

void set_base(volatile u8* base) {
  module();
  g_base = base;
  TRACE(VTLOG_NOTICE, MSG_BASE, const_cast<u8*>(base));
}

// Turns SPI status 2 into an operation status: 0 when bit 0 is clear, otherwise the highest set
// bit among 8 down to 4 minus 3, so 0x101 gives 5, 0x21 gives 2 and 0x001 gives 0.
u32 status_of(u32 status2) {
  if (!(status2 & 1)) return 0;
  for (u32 bit = 8; bit >= 4; --bit)
    if (status2 & (1u << bit)) return bit - 3;
  return 0;
}

// Clears the done bit and the low nine status bits (the bits status_of reads) before ORing in the
// access value, so the wait that follows cannot see a done flag or error bits left over from the
// previous operation.
void spi_start() {
  using namespace sorvik;
  u32 v = rd(kSpiOperReg);
  TRACE(VTLOG_DEBUG, MSG_OPER_READ, v);
  wr(kSpiOperReg, v & ~kSpiDone);
  TRACE(VTLOG_DEBUG, MSG_OPER_WRITE, v & ~kSpiDone);
  TRACE(VTLOG_DEBUG, MSG_OPER_VERIFY, rd(kSpiOperReg));
  v = rd(kSpiStatus2Reg);
  TRACE(VTLOG_DEBUG, MSG_STATUS_READ, v);
  wr(kSpiStatus2Reg, v & ~0x1FFu);
  TRACE(VTLOG_DEBUG, MSG_STATUS_WRITE, v & ~0x1FFu);
  TRACE(VTLOG_DEBUG, MSG_STATUS_VERIFY, rd(kSpiStatus2Reg));
  v = rd(kSpiOperReg) | kSpiAccess;
  wr(kSpiOperReg, v);
  TRACE(VTLOG_DEBUG, MSG_ACCESS, v);
}

// Running out of polls is not reported by itself: the status register speaks.
int spi_wait_done() {
  using namespace sorvik;
  // Stops as soon as the done bit is seen or after kSpiWaitPolls sleeps, whichever comes first.
  for (u32 polls = 0; !(rd(kSpiOperReg) & kSpiDone) && polls < kSpiWaitPolls;) {
    zt_msleep(kSpiWaitMs);
    TRACE(VTLOG_DEBUG, MSG_SLEEP, ++polls);
  }
  int rc = static_cast<int>(status_of(rd(kSpiStatus2Reg)));
  TRACE(VTLOG_NOTICE, MSG_SPI_RC, rc);
  return rc;
}

void spi_command(u32 command, u32 addr) {
  // Command in the top byte, only the low 24 address bits kept: erasing at 0x10000 writes
  // 0xD8010000.
  u32 word = command << 24 | (addr & 0xFFFFFF);
  sorvik::wr(sorvik::kSpiCmdReg, word);
  TRACE(VTLOG_DEBUG, MSG_CMD, word);
}

// Transfers are limited to the FPGA's 1024-byte data buffer; longer ones are traced and refused
// before any register is touched.
bool fits_data_buffer(u32 len) {
  if (len <= sorvik::kSpiDataBufSize) return true;
  TRACE(VTLOG_ERROR, MSG_TOO_LONG, len, sorvik::kSpiDataBufSize);
  return false;
}

// The data buffer is reached a 32-bit word at a time; a length that is not a
// multiple of four still moves every byte: the last word carries the tail
// (zero-padded on the way in, only its first bytes copied on the way out).
void copy_from_data_buffer(u8* out, u32 len) {
  // For len 6 the loop reads the words at 0x5C00 and 0x5C04 and copies 4 and then 2 bytes.
  for (u32 at = 0; at < len; at += 4) {
    const u32 word = sorvik::rd(sorvik::kSpiDataBuf + at);
    std::memcpy(out + at, &word, std::min<u32>(4, len - at));
  }
}

// The tail word is zeroed first, so for len 6 the second word holds two data bytes followed by two
// zero bytes.
void copy_to_data_buffer(const u8* in, u32 len) {
  for (u32 at = 0; at < len; at += 4) {
    u32 word = 0;
    std::memcpy(&word, in + at, std::min<u32>(4, len - at));
    sorvik::wr(sorvik::kSpiDataBuf + at, word);
  }
}

// Opens a file and finds its size; -1 after the traces.
int open_sized(const char* path, off_t* size, unsigned open_msg, bool path_arg) {
  // The image message takes the path as its argument and the header message takes none, hence the
  // path_arg switch when tracing an open failure.
  int fd = zos_open(path, O_RDONLY);
  if (fd < 0) {
    if (path_arg)
      TRACE(VTLOG_ERROR, open_msg, path);
    else
      TRACE(VTLOG_ERROR, open_msg);
    return -1;
  }
  struct stat st;
  // The size comes from stat on the path, not from the open descriptor; on failure the descriptor
  // is closed before returning -1.
  if (zos_stat(path, &st) != 0) {
    TRACE(VTLOG_ERROR, MSG_NO_SIZE);
    zos_close(fd);
    return -1;
  }
  *size = st.st_size;
  return fd;
}

}  // namespace

namespace sorvik {

// Each access is one 32-bit volatile load or store at base plus a byte offset, so offsets are
// expected to be multiples of four.
u32 rd(u32 offset) {
  if (!g_base) return 0;
  return *reinterpret_cast<volatile u32*>(g_base + offset);
}

void wr(u32 offset, u32 value) {
  if (!g_base) return;
  *reinterpret_cast<volatile u32*>(g_base + offset) = value;
  // Full memory barrier after every store keeps register writes ordered ahead of any later access,
  // which the SPI sequences (command, length, data, then start) depend on.
  __sync_synchronize();
}

// Single-byte read for byte-wide fields, with the same null-base rule as rd.
u8 rd8(u32 offset) { return g_base ? g_base[offset] : 0; }

// Returns the value written, not the value read back from the register.
u32 modify(u32 offset, u32 clear, u32 set) {
  u32 v = (rd(offset) & ~clear) | set;
  wr(offset, v);
  return v;
}

// Start and wait must run in this order after the command, length and any data have been written.
int spi_run() {
  spi_start();
  return spi_wait_done();
}

}  // namespace sorvik

// Forgets the window without unmapping it; from then on rd answers 0 and wr does nothing until a
// base is set again.
void reset_fpga() { g_base = nullptr; }

}  // namespace kavmodslot

using namespace kavmodslot;
using namespace kavmodslot::sorvik;

extern "C" {

u32 kavmod_get_sorvik_mmap_size(void) { return kWindowSize; }

void kavmod_set_lc_sorvik_base_addr(void* base) { set_base(static_cast<volatile u8*>(base)); }

void* kavmod_get_lc_sorvik_base_addr(void) { return const_cast<u8*>(g_base); }

void kavmod_fpga_sorvik_mmap(u32 slot) {
  // Zero-initialised, which leaves flags at 0 as the driver expects; the driver fills in bar.
  MapRequest req{};
  req.logical_slot = static_cast<u8>(kavmodslot_get_physical_to_logical_slot(static_cast<int>(slot)));
  req.index = kMapIndex;
  int fd = zos_open(kMapDriver, O_RDWR | O_SYNC);
  if (fd < 0) {
    TRACE(VTLOG_ERROR, MSG_MAP_OPEN);
    return;
  }
  // The driver's descriptor is closed whether or not the ioctl succeeds.
  int rc = zos_ioctl(fd, kMapRequest, &req);
  zos_close(fd);
  if (rc != 0) {
    TRACE(VTLOG_ERROR, MSG_MAP_NO_DEVICE, slot, kMapIndex);
    return;
  }
  TRACE(VTLOG_NOTICE, MSG_MAP_BAR, slot, kMapIndex, static_cast<unsigned long long>(req.bar));
  fd = zos_open(kIomem, O_RDWR | O_SYNC);
  if (fd < 0) {
    TRACE(VTLOG_ERROR, MSG_MAP_IOMEM, strerror(errno));
    return;
  }
  // The bus address returned in bar is used as the mmap offset into the FPGA memory device.
  void* window = zos_mmap(nullptr, kWindowSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, req.bar);
  zos_close(fd);
  if (window == MAP_FAILED) {
    TRACE(VTLOG_ERROR, MSG_MAP_FAILED);
    return;
  }
  // One card at a time: the previous card's window goes before the new one
  // takes its place, or every change would keep 1 MiB mapped for good.
  kavmod_fpga_sorvik_unmap();
  // Reached only after a successful mmap; on any earlier failure the previously mapped card's
  // window remains in use.
  set_base(static_cast<volatile u8*>(window));
}

void kavmod_fpga_sorvik_unmap(void) {
  if (!g_base) return;
  zos_munmap(const_cast<u8*>(g_base), kWindowSize);
  TRACE(VTLOG_NOTICE, MSG_UNMAP);
  set_base(nullptr);
}

u32 kavmod_lc_sorvik_reg_rd(u32 offset) { return rd(offset); }

void kavmod_lc_sorvik_reg_wr(u32 offset, u32 value) { wr(offset, value); }

// 1 when the SoC-ready bit (bit 8) of the board register is set, else 0; also 0 when no card is
// mapped.
u32 kavmod_sorvik_system_ready(void) { return (rd(kBoardReg) & kSocReady) != 0; }

// The FPGA version is the top byte of the board register.
u32 kavmod_sorvik_get_version(void) { return rd(kBoardReg) >> 24; }

u32 kavmod_sorvik_get_poe_pcie_offset(void) { return kPoePcieOffset; }

// Returns 1 only when the read succeeded; on a nonzero SPI status buf is left untouched and 0 is
// returned.
u32 kavmod_sorvik_spi_read(u32 addr, void* buf, u32 len) {
  TRACE(VTLOG_DEBUG, MSG_READ_START, addr, len, buf);
  if (!buf || !fits_data_buffer(len)) return 0;
  spi_command(kFlashRead, addr);
  wr(kSpiLengthReg, len);
  if (spi_run() != 0) return 0;
  copy_from_data_buffer(static_cast<u8*>(buf), len);
  return 1;
}

u32 kavmod_sorvik_spi_write(u32 addr, const void* buf, u32 len) {
  TRACE(VTLOG_DEBUG, MSG_WRITE_START, addr, len, buf);
  if (!buf || !fits_data_buffer(len)) return 0;
  spi_command(kFlashWrite, addr);
  wr(kSpiLengthReg, len);
  // The data must sit in the buffer before spi_run starts the operation.
  copy_to_data_buffer(static_cast<const u8*>(buf), len);
  return spi_run() == 0;
}

u32 kavmod_sorvik_spi_image_upgrade(const char* path, u32 start) {
  if (!path) return 0;
  TRACE(VTLOG_NOTICE, MSG_UPGRADE_START, path, start);
  off_t size = 0;
  int fd = open_sized(path, &size, MSG_NO_IMAGE, true);
  if (fd < 0) return 0;
  // Rounds up to whole 64 KiB sectors: a 0x18000-byte file needs 2 sectors.
  u32 sectors = static_cast<u32>(size / kFlashSector + (size % kFlashSector ? 1 : 0));
  TRACE(VTLOG_DEBUG, MSG_SECTORS, static_cast<int>(size), sectors);
  // Checked after the file is opened, so the descriptor has to be closed on this path too.
  if (!(rd(kBoardReg) & kSocReady)) {
    TRACE(VTLOG_ERROR, MSG_NOT_READY);
    zos_close(fd);
    return 0;
  }
  // Failed erases and writes do not stop the upgrade, but the flash then does
  // not hold the image, and the answer says so.
  int failures = 0;
  // Every sector the image covers is erased before the first byte is written.
  for (u32 k = 0; k < sectors; ++k) {
    u32 addr = start + k * kFlashSector;
    TRACE(VTLOG_DEBUG, MSG_ERASE, addr);
    spi_command(kFlashErase, addr);
    if (spi_run() == 0)
      TRACE(VTLOG_DEBUG, MSG_ERASED, addr);
    else
      ++failures;
  }
  u32 addr = start;
  int total = 0;
  for (;;) {
    u8 buf[kImageBuffer];
    std::memset(buf, 0, sizeof buf);
    ssize_t n = zos_read(fd, buf, sizeof buf);
    TRACE(VTLOG_DEBUG, MSG_BYTES_READ, static_cast<int>(n));
    if (n < 0) ++failures;
    if (n <= 0) break;
    // Always writes the full 1024 bytes; after a short final read the rest is the zeros from
    // memset, so a 1500-byte file writes 1024 bytes at start and then 476 data bytes plus 548
    // zeros at start+1024.
    if (!kavmod_sorvik_spi_write(addr, buf, sizeof buf)) ++failures;
    addr += static_cast<u32>(n);
    total += static_cast<int>(n);
    // A short read or reaching the stat size ends the loop without another read.
    if (n < static_cast<ssize_t>(sizeof buf) || total >= size) break;
  }
  TRACE(VTLOG_NOTICE, MSG_TOTAL, total);
  zos_close(fd);
  if (failures) {
    TRACE(VTLOG_ERROR, MSG_UPGRADE_FAILED, path, failures);
    return 0;
  }
  return 1;
}

u32 kavmod_sorvik_fabric_spi_image_upgrade(void) {
  // MSG_IMAGE_DONE is traced whatever the result; on failure the upgrade's 0 is returned before
  // authentication starts.
  u32 rc = kavmod_sorvik_spi_image_upgrade(kFabricImage, kFabricImageAddr);
  TRACE(VTLOG_NOTICE, MSG_IMAGE_DONE);
  if (rc != 1) return rc;
  TRACE(VTLOG_NOTICE, MSG_AUTH, kFabricImageAddr);
  // This command word carries command 0x7A in the top byte and address 0x010000, which is
  // kFabricImageAddr.
  wr(kSpiCmdReg, kAuthenticateFabric);
  if (spi_run() != 0) {
    TRACE(VTLOG_ERROR, MSG_AUTH_FAILED);
    return 0;
  }
  TRACE(VTLOG_NOTICE, MSG_AUTHENTICATED, kFabricImageAddr);
  TRACE(VTLOG_NOTICE, MSG_HEADER);
  // The header goes to flash address 0 only after the image has been authenticated.
  return kavmod_sorvik_spi_image_upgrade(kFabricHeader, 0);
}

u32 kavmod_sorvik_fabric_get_ver_from_file(void) {
  TRACE(VTLOG_DEBUG, MSG_HDR_PATH, kFabricHeader);
  off_t size = 0;
  int fd = open_sized(kFabricHeader, &size, MSG_HDR_OPEN, false);
  // kNoValue marks a header file that cannot be opened or sized.
  if (fd < 0) return kNoValue;
  TRACE(VTLOG_DEBUG, MSG_HDR_SIZE, static_cast<int>(size));
  // Zero-initialised, so a file shorter than 11 bytes yields version 0 rather than stale stack
  // data.
  u8 header[kHeaderSize] = {};
  ssize_t n = zos_read(fd, header, sizeof header);
  TRACE(VTLOG_DEBUG, MSG_BYTES_READ, static_cast<int>(n));
  for (size_t i = 0; i < sizeof header; ++i) TRACE(VTLOG_DEBUG, MSG_HDR_BYTE, static_cast<int>(i), header[i]);
  zos_close(fd);
  return header[kHeaderVersionByte];
}

}  // extern "C"
