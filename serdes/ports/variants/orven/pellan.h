// The pellan SerDes core of libserdes_ORVEN and the NIF SerDes bring-up built
// on it: SerDes-internal registers through the driver's indirect windows, the
// firmware byte stream, the reset lines, the readiness polls, and the per-ASIC
// table of lane speeds and SI tables.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "devobj.h"
#include "tev_status.h"
#include "vtlog.h"
#include "zemra_types.h"
#include "ztime.h"

#ifdef __cplusplus
extern "C" {
#endif

// Which SerDes group an operation addresses.
enum { PELLAN_NIF = 0, PELLAN_SIF = 1 };

// One SerDes-internal register setting of an SI table; a table ends with the
// record whose flag is PELLAN_SI_END.
typedef struct pellan_si_entry {
  u32 reg;  // lane-0 address
  u32 value;
  u32 mask;
  u32 flag;
} pellan_si_entry;
#define PELLAN_SI_END 255u
#define PELLAN_SI_END_REG 0xDEADBEEFu

// Per ASIC: for each NIF quad, the speed codes of its four lanes, then their SI tables.
typedef struct pellan_quad_speed_si {
  u32 speed[4];
  const pellan_si_entry* si[4];
} pellan_quad_speed_si;
typedef struct pellan_asic_speed_si {
  pellan_quad_speed_si quad[3];
} pellan_asic_speed_si;

DEVOBJ_LAYOUT_ASSERT(sizeof(pellan_si_entry) == 16, "SI record");
#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(pellan_asic_speed_si) == 96, "per-ASIC speed and SI record");
DEVOBJ_LAYOUT_ASSERT(offsetof(pellan_asic_speed_si, quad[1]) == 32,
                     "quad 1 after four codes and four tables");
#endif

// ---------------------------------------------------------------------------
// Core (exported data)
extern u32 pellanDelay;  // microseconds slept before every poll read
extern u32 pellanRetry;  // reads of a poll
extern const char* pellans_firmware_local_file;
extern u8* pellan_orven_fw;
extern u32 pellan_orven_fw_size;
extern u32 pellan_serdes_fw_read;
extern u32 pellans_orven_nif_slave[3];
extern u32 pellans_orven_sif_slave[2];

// Register window.
tev_status pellans_reg_write(u32 module_type, u32 asic, u32 core, u32 quad, u32 reg, u32 value);
tev_status pellans_reg_read(u32 module_type, u32 asic, u32 core, u32 quad, u32 reg, u32* value);
tev_status pellan_serdes_reg_modify(u32 module_type, u32 asic, u32 core, u32 quad, u32 reg, u32 value,
                                    u32 mask);
u32 pellan_orven_lane_reg(u32 reg, u32 lane);
u32 pellan_orven_get_quad_id(u32 module_type, u32 index, u32* lane);
u32 serdes_orven_get_globallane(u32 quad, u32 lane);
u32 get_nif_quad_index_from_quad_add(u32 address);

// Firmware.
int pellan_serdes_read_firmware(u32* size, u8** stream);

// Resets (asic, module_type, value).
tev_status pellan_orven_cpu_reset(u32 asic, u32 module_type, u32 value);
tev_status pellan_orven_serdes_register_reset(u32 asic, u32 module_type, u32 value);
tev_status pellan_orven_serdes_core_assert(u32 asic, u32 module_type, u32 value);
tev_status pellan_orven_serdes_rxclk_enable(u32 asic, u32 module_type, u32 value);
tev_status pellan_orven_serdes_apb_cpu_reset(u32 asic, u32 module_type, u32 value);
tev_status pellan_orven_serdes_cmu_rst_n_assert(u32 asic, u32 module_type, u32 value);
tev_status pellan_orven_serdes_lane_reset_assert(u32 asic, u32 module_type, u32 value);

// Readiness polls (asic, module_type).
tev_status pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(u32 asic, u32 module_type, u32* ready);
tev_status pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(u32 asic, u32 module_type);
tev_status pellan_orven_serdes_get_quad_cm0_ok_status(u32 asic, u32 module_type);
tev_status pellan_orven_serdes_get_cm0_state_chng_rdy_per_quad(u32 asic, u32 module_type);
tev_status pellan_orven_serdes_wait_for_ln_rx_rdy(u32 asic, u32 module_type);
tev_status pellan_orven_serdes_wait_for_ln_tx_rdy(u32 asic, u32 module_type);
tev_status pellan_orven_serdes_wait_for_ln_stat_rxvalid(u32 asic, u32 module_type);
tev_status pellan_orven_serdes_ln_stat_rxvalid_per_lane(u32 asic, u32 serdes_index);

// ---------------------------------------------------------------------------
// NIF bring-up, speed and SI tables
extern u32 nif_serdes_portspeed[5][5];
extern u32 max_asic_num;
extern u32 asic_ready[6];
extern pellan_asic_speed_si* pellan_speed_si_tbl;

u32 dev_serdes_vendor_init(u32 serdes_profile, u32 asic, u32 a2, u32 a3);
u32 dev_serdes_vendor_update_speed_and_si_params(u32 asic, u32 core, u32 speed, u32 serdes, u32 port_mode,
                                                 u32 mac);
int pellan_populate_serdes_speed_and_si_tbl(void);
tev_status pellan_orven_serdes_set_nif_rate(u32 asic);
tev_status serdes_orven_set_nif_lane_speed(u32 asic, u32 quad, u32 lane, u32 speed);
tev_status pellan_orven_update_si_settings(u32 module_type, const pellan_si_entry* table, u32 asic, u32 quad,
                                           u32 lane);

#ifdef __cplusplus
}

namespace pellan {
// A readiness poll: up to pellanRetry reads, each after a sleep of
// pellanDelay (both read anew by every poll), until done(value).
struct poll_outcome {
  tev_status status;  // the OR of the reads
  bool ready;
  u32 left;  // reads left when ready, the ready one counted
  u32 last;  // the last value read (0 when none was made)
};
template <typename Read, typename Done>
poll_outcome poll(Read&& read, Done&& done) {
  poll_outcome out{ERR_ASIC_SW_OK, false, 0, 0};
  const u32 retries = pellanRetry;
  for (u32 i = 0; i < retries; ++i) {
    zt_usleep(pellanDelay);
    u32 v = 0;
    out.status |= read(&v);
    out.last = v;
    if (done(v)) {
      out.ready = true;
      out.left = retries - i;
      return out;
    }
  }
  return out;
}

// The firmware download of a bring-up, with its interface's texts; the status
// of the download (4 when the file could not be read).
struct download_texts {
  const vtlog_msg_table* table;
  unsigned read_failed;
  unsigned file_read;  // stream address and size
  unsigned mode;       // ASIC and mode name
  unsigned mode_failed;
  unsigned data_failed;  // ASIC and byte
  unsigned done;         // ASIC
};
tev_status download_firmware(u32 module_type, u32 asic, const download_texts& texts);

// Appends the bytes of one firmware line to out (room for n bytes, *size
// bytes used); the parse of the firmware file, line by line.
void parse_firmware_line(const char* line, size_t length, u8* out, u32* size);
}  // namespace pellan
#endif
