// Stack-side port objects and the stack-interface (SIF) SerDes management:
// the SIF SerDes (type 5) and RAC group (type 20) objects and the
// stack-interface set-up and hard resets of every port-object library (the
// SIF command slot is each variant's); libserdes_VK's SLI SerDes (type 4) and
// SLI MAC (type 11) objects, the SLG lane-group start and stop, and its
// sequencing and supervision operations of the SIF lanes and the host's FEC
// objects.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "tev_status.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// Records of the objects

// SLI SerDes init record: twelve words, of which these are read.
typedef struct dev_port_sli_serdes_cfg {
  u32 port_type;
  u32 asic;
  u32 core;  // low byte
  u32 unused3;
  u32 lane_count;    // 1 to 11, else one lane
  const u32* lanes;  // the SerDes lanes
  u32 unused6[3];
  u32 port_mode;
  u32 unused10;
  const u32* profile;  // the SerDes profile, or null for 0
} dev_port_sli_serdes_cfg;

// SIF SerDes configuration record.
typedef struct dev_port_sif_cfg {
  u32 unused;
  u32 port;  // SIF port within the core
  u32 core;  // low byte
  u32 count;
  u32 speed;  // SerDes speed
} dev_port_sif_cfg;

// Input of SIF command 7: the whole SIF SerDes configuration of an ASIC.
typedef struct dev_port_sif_serdes_req {
  u32 mode;        // 3 selects lane mode 11, anything else 0
  const u8* asic;  // first byte: the ASIC number
} dev_port_sif_serdes_req;

// Input of SIF command 176: register display into a file. The name buffer
// must have room for what the display may append to it.
typedef struct dev_port_sif_show_req {
  u8 asic;
  u8 quad;  // low six bits
  u8 unused[2];
  char* name;
} dev_port_sif_show_req;

// Input of SIF commands 194 (write) and 195 (read): one register of a SIF lane.
typedef struct dev_port_sif_reg_write {
  u32 offset, value;
} dev_port_sif_reg_write;
typedef struct dev_port_sif_reg_read {
  u32 offset;
  u32* result;
} dev_port_sif_reg_read;
typedef struct dev_port_sif_reg_req {
  u8 asic;
  u8 side;  // 1 or 2
  u8 lane;  // 0 to 3 within the quad
  u8 unused;
  void* words;  // dev_port_sif_reg_write (194) or dev_port_sif_reg_read (195)
} dev_port_sif_reg_req;

// RAC group configuration record: two kept words and the ASIC number.
typedef struct dev_port_rac_group_cfg {
  u32 kept0, kept1, asic;
} dev_port_rac_group_cfg;

// SLI MAC configuration record.
typedef struct dev_port_sli_mac_cfg {
  u32 mac_port;
  u32 core;  // low byte
  u32 kept[4];
  u32 port_mode;
  u32 kept_byte;  // low byte
  u32 unused;
  u32 serdes_port;
  u32 pma_lane;  // low byte
} dev_port_sli_mac_cfg;

// Input of SLI MAC command 165: the SLI port's statistics into the caller's
// record of 97 counters.
typedef struct dev_port_sli_stats_req {
  u32 unused[2];
  u32 sli_port;  // low byte selects the statistics entry
  u64* stats;
} dev_port_sli_stats_req;
enum { DEV_PORT_SLI_STATS_COUNTERS = 97 };

// SLI MAC command codes.
enum {
  DEV_PORT_CMD_SLI_LINK_FAULT = 102,
  DEV_PORT_CMD_SLI_CREDITS = 158,
  DEV_PORT_CMD_SLI_STATS = 165,
};

// FEC object (type 17, the host's) initialisation record.
typedef struct dev_port_fec_cfg {
  u32 index;  // ASIC x FEC cores + FEC
  u32 asic;
  u32 lane_blocks;  // per FEC
  u32 east_flags;   // where the board record keeps this FEC's east/west flags
} dev_port_fec_cfg;

// Inputs of the lane commands the stack-interface operations send to SIF
// objects: {0, direction, 0} (6, 9, 12, 13, 30) and the register-table
// update (14).
typedef struct dev_port_sif_dir_req {
  u32 zero;
  u32 direction;  // 0 receive, 1 transmit
  u32 zero2;
} dev_port_sif_dir_req;
typedef struct dev_port_sif_update_req {
  u32 phase;  // 0 start, 1 finish
  u32 direction;
  const void* table;
} dev_port_sif_update_req;

// Commands of the SIF and FEC objects the stack-interface operations send.
enum {
  DEV_PORT_CMD_SIF_RESET = 0,
  DEV_PORT_CMD_SIF_SPEED = 3,
  DEV_PORT_CMD_SIF_SEQ = 6,
  DEV_PORT_CMD_SIF_SERDES_CONFIG = 7,
  DEV_PORT_CMD_SIF_TUNE = 9,
  DEV_PORT_CMD_SIF_TUNE_STATUS = 11,
  DEV_PORT_CMD_START_SERDES_NOWAIT_SYNC = 12,
  DEV_PORT_CMD_CHK_SERDES_TXRXRDY = 13,
  DEV_PORT_CMD_SIF_UPDATE = 14,
  DEV_PORT_CMD_SIF_LINK = 15,
  DEV_PORT_CMD_SIF_TX_TO_CORE = 16,
  DEV_PORT_CMD_START_SERDES_RX_SYNC = 30,
  DEV_PORT_CMD_SIF_SHOW = 176,
  DEV_PORT_CMD_SIF_WRITE_REG = 194,
  DEV_PORT_CMD_SIF_READ_REG = 195,
  DEV_PORT_CMD_FEC_SYNC = 4,
  DEV_PORT_CMD_FEC_LINK = 5,
  DEV_PORT_CMD_FEC_READY = 6,
  DEV_PORT_CMD_FEC_RX_RESET_EAST = 7,
  DEV_PORT_CMD_FEC_TX_RESET_EAST = 8,
  DEV_PORT_CMD_FEC_RX_RESET_WEST = 9,
  DEV_PORT_CMD_FEC_TX_RESET_WEST = 10,
  DEV_PORT_CMD_FEC_RX_SOFT_RESET_EAST = 11,
  DEV_PORT_CMD_FEC_RX_SOFT_RESET_WEST = 12,
};

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sli_serdes_cfg) == 48 &&
                         offsetof(dev_port_sli_serdes_cfg, lanes) == 20 &&
                         offsetof(dev_port_sli_serdes_cfg, port_mode) == 36 &&
                         offsetof(dev_port_sli_serdes_cfg, profile) == 44,
                     "SLI SerDes init record");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sif_cfg) == 20 && sizeof(dev_port_sif_serdes_req) == 8, "SIF records");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sif_show_req) == 8 && sizeof(dev_port_sif_reg_req) == 8, "SIF requests");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sif_reg_read) == 8 && sizeof(dev_port_sif_reg_write) == 8,
                     "SIF register pair");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sli_mac_cfg) == 44 && offsetof(dev_port_sli_mac_cfg, pma_lane) == 40,
                     "SLI MAC configuration");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sli_stats_req) == 16, "SLI statistics request");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_fec_cfg) == 16 && sizeof(dev_port_sif_update_req) == 12, "FEC, update");
#endif

// ---------------------------------------------------------------------------
// Objects: tables and creators

extern const dev_port_ft dev_port_sli_ft;
extern const dev_port_ft dev_port_sif_ft;
extern const dev_port_ft dev_port_sli_mac_ft;
extern const dev_port_ft dev_port_rac_group_ft;

u32 dev_port_sli_serdes_create(void** handle, uintptr_t user);
u32 dev_port_sif_create(void** handle, uintptr_t user);
u32 dev_port_sli_mac_create(void** handle, uintptr_t user);
u32 dev_port_rac_group_create(void** handle, uintptr_t user);
// The SIF object's command slot: each variant's own.
u32 dev_port_sif_command(void* obj, dev_port_cmd_req* req);

// ---------------------------------------------------------------------------
// Stack SerDes bring-up and the SLG lane group

// Receive-tuning polls of one lane (1000 at load).
extern u32 etp_sif_max_rx_setup_wait;
extern u32 etp_sli_max_rx_setup_wait;

u32 dev_port_sif_config_serdes(dev_port_cmd_req* req);
u32 dev_port_slg_start(void* sli_mac);
u32 dev_port_slg_stop(void* sli_mac);
u32 dev_port_slg_get_num_lanes(u32 port_mode);
u32 dev_port_slg_port_mode(u32 port_mode, u16* slg_mode);
u32 dev_port_slg_get_mac_id(u32 port_mode, u32 pma_lane, u16* mac_id);
u32 dev_port_slg_is_fec_en(u32 port_mode);

// ---------------------------------------------------------------------------
// Stack-interface set-up and ASIC resets

// Filled by zmra_serdes_init_dev_objects; never released.
extern u32* asic_handle;
extern void** dev_sif;
extern void** dev_fec;

s32 zmra_serdes_get_sif_port_ct(void);
u8 zmra_serdes_sif_is_high_speed(void);
s32 zmra_serdes_init_dev_objects(u32 appl_if);
s32 zmra_sif_serdes_seq_update(const u8* asic, u32 mode);
s32 zmra_serdes_sif_hard_reset(u32 asic);
s32 zmra_serdes_sif_hard_reset_rx(u32 asic);
u32 dev_asic_sif_mac_hard_reset(u32 asic_handle, u32 reset_value);

// ---------------------------------------------------------------------------
// Sequencing

s32 zmra_serdes_sif_set_global_flags(u32 flags);
s32 zmra_sif_serdes_seq_apply(u32 asic_class, u32 row, u32 port, u32 event, u32 mac_app, u32 appl_if);
s32 zmra_sif_serdes_update_serdes(u32 asic, u32 stack_port, const void* const* reg_tables);
s32 zmra_sif_serdes_reset_serdes(u32 row, u32 reset_value);
s32 zmra_sif_serdes_set_to_core(u32 row);
void zmra_serdes_sif_sync_all_fec(u32 asic);
void zmra_serdes_sif_rxreset_fec_per_asic(u32 asic, u32 west);
void zmra_serdes_sif_txreset_fec_per_asic(u32 asic, u32 west);

// ---------------------------------------------------------------------------
// Supervision of the stack links

// Refreshes the six sync flags (east FEC 0, west FEC 0, east FEC 1, ...).
typedef void (*zmra_sif_sync_fn)(u8* a, u8* b, u32 one, u8* syncok);

void zmra_serdes_sif_exec_retune(u32 asic, u32 unused, u32 port);
u32 zmra_serdes_sif_check_and_tune(zmra_sif_sync_fn sync, u8* syncok, u32 skip);
u32 check_rxreinit_internal(u32 unused, u8* syncok);

// The host's functions the supervision calls (no library defines them).
__attribute__((weak)) tev_status tev_intr_sif_link_status_set(u32 asic, u32 core, u32 west, u32 enable);
__attribute__((weak)) tev_status tev_sif_fec_get_uncorr_cnt(u32 asic, u32 core, u8 fec, u8 direction,
                                                            u32* count);
__attribute__((weak)) tev_status tev_sif_fec_set_uncorr_cnt(u32 asic, u32 core, u8 fec, u8 direction,
                                                            u32* count);
__attribute__((weak)) u32 dev_asic_sif_mac_hard_reset_rx(u32 asic_handle);

#ifdef __cplusplus
}
#endif
