// The VK port-object library's SerDes layer (libserdes_VK): the binding of
// the SerDes IP core to the driver's register windows, the SerDes topology
// descriptor with its profile, the lane signal-integrity records and tables,
// and the lane set-up. Every name here is an export of libserdes_VK.
#pragma once
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include "tev_status.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

struct etp_module_handle;
struct etp_tx_setup_params;
struct etp_rx_setup_params;
struct etp_sweep_range;

// ---------------------------------------------------------------------------
// Binding: module handles and the register callbacks

// Module type of a handle (the second coordinate).
enum { RUDIRU_MOD_QUAD = 0, RUDIRU_MOD_PLL = 1, RUDIRU_MOD_BGR = 2, RUDIRU_MOD_OTHER = 3 };
enum { RUDIRU_KINDS = 6, RUDIRU_MODULES = 4 };

// Where the callbacks of one handle route its accesses.
typedef struct rudiru_module_info {
  u32 asic;
  u32 core;  // a DPP or RMT BGR: the hardware core
  u32 sub;   // DPP and RMT: the hardware sub-block; 0 otherwise
  u32 module_type;
  u32 kind;      // etp_id 0..5
  u32 instance;  // quad, PLL or BGR number (DPP and RMT quads and PLLs: hardware instance)
  u8 window_select;
} rudiru_module_info;

// The host mailbox the kit uses: 1 on SerDes profiles 6 and 12, else 0.
extern u32 mailbox_id;

s32 norvane_rudiru_serdes_read_firmware(const char* path, u32* size, u8** image);
struct etp_module_handle* norvane_rudiru_get_module_handle(u32 kind, u32 module, u32 instance, u32 asic,
                                                           u32 core);
int etp_hw_reg_read(struct etp_module_handle* handle, u32 address, u32* value);
u32 etp_hw_reg_write(struct etp_module_handle* handle, u32 address, u32 value);

// The host's DPP and RMT SerDes windows (no driver defines them).
__attribute__((weak)) tev_status tev_apb_dpp_read(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap,
                                                  u32 pll, u32 subsel, u32 offset, u32* value);
__attribute__((weak)) tev_status tev_apb_dpp_write(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap,
                                                   u32 pll, u32 subsel, u32 offset, u32 value);
__attribute__((weak)) tev_status tev_apb_rmt_read(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap,
                                                  u32 pll, u32 subsel, u32 offset, u32* value);
__attribute__((weak)) tev_status tev_apb_rmt_write(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap,
                                                   u32 pll, u32 subsel, u32 offset, u32 value);

// ---------------------------------------------------------------------------
// SerDes profile and topology descriptor

// Interface class of the descriptor: 0 network, 1 stack, 2 OCI; 255 none.
enum { RUDIRU_CLASSES = 3, RUDIRU_NO_CLASS = 255 };
enum {
  RUDIRU_MAX_ASICS = 3,
  RUDIRU_MAX_CORES = 2,
  RUDIRU_MAX_BGRS = 3,
  RUDIRU_PLL_ORDER = 13,
  RUDIRU_MAX_LANES = 32,
  RUDIRU_MAX_PLLS = 6,
  RUDIRU_MAX_QUADS = 8,
  RUDIRU_PLL_SPEEDS = 10,
};

typedef struct rudiru_bgr_hw {
  u8 hw_a, hw_b;
  u32 config[3];  // left enable, right enable, reference-clock direction
} rudiru_bgr_hw;
typedef struct rudiru_class_bgrs {
  u8 count;
  u8 prog_order[RUDIRU_MAX_BGRS];
  rudiru_bgr_hw bgr[RUDIRU_MAX_BGRS];
} rudiru_class_bgrs;
typedef struct rudiru_core_pll {
  u8 core, pll;  // (255, 255) ends an order
} rudiru_core_pll;
typedef struct rudiru_lane_hw {
  u8 quad, quad_lane, pll;
} rudiru_lane_hw;
typedef struct rudiru_pll_hw {
  u8 channels, hw_a, hw_b, bgr;
  u32 left_en, right_en;
} rudiru_pll_hw;
typedef struct rudiru_quad_hw {
  u8 channels, hw_a, pll, hw_b;
} rudiru_quad_hw;
typedef struct rudiru_core_class_hw {
  u8 num_serdes;
  rudiru_lane_hw lanes[RUDIRU_MAX_LANES];
  u8 num_pll;
  rudiru_pll_hw plls[RUDIRU_MAX_PLLS];
  u8 num_quad;
  rudiru_quad_hw quads[RUDIRU_MAX_QUADS];
} rudiru_core_class_hw;
typedef struct rudiru_core_hw {
  u8 num_slice;
  rudiru_core_class_hw cls[RUDIRU_CLASSES];
} rudiru_core_hw;
// The hardware of one ASIC.
typedef struct rudiru_asic_hw {
  u8 num_core;
  rudiru_class_bgrs bgrs[RUDIRU_CLASSES];
  rudiru_core_pll pll_order[RUDIRU_CLASSES][RUDIRU_PLL_ORDER];
  rudiru_core_hw cores[RUDIRU_MAX_CORES];
} rudiru_asic_hw;

typedef struct rudiru_pll_speed_pair {
  u32 raw;  // compared as its low byte; 0 ends the list
  u32 kit;
} rudiru_pll_speed_pair;
typedef struct rudiru_pll_channel_pair {
  u32 speed;  // 0xFFFFFFFF ends the list
  u32 channel;
} rudiru_pll_channel_pair;
typedef struct rudiru_pll_cfg {
  u8 channels;
  u32 channel_speed[3];
  rudiru_pll_speed_pair speeds[RUDIRU_PLL_SPEEDS];
  rudiru_pll_channel_pair selections[RUDIRU_PLL_SPEEDS];
} rudiru_pll_cfg;
// PLL configuration of one ASIC, core and class.
typedef struct rudiru_pll_cfg_table {
  u8 count;
  rudiru_pll_cfg plls[RUDIRU_MAX_PLLS];
} rudiru_pll_cfg_table;

typedef struct rudiru_asic_files {
  char fw_name[40];  // DPP and RMT firmware
  const rudiru_pll_cfg_table* pll_cfg[RUDIRU_MAX_CORES][RUDIRU_CLASSES];
} rudiru_asic_files;
typedef struct rudiru_asic_state {
  u32 bias_code[RUDIRU_CLASSES][RUDIRU_MAX_BGRS];
  u32 init_done[RUDIRU_CLASSES];
} rudiru_asic_state;
// The SerDes topology descriptor.
typedef struct rudiru_asic_desc_t {
  u8 num_asic;
  const rudiru_asic_hw* hw[RUDIRU_MAX_ASICS];
  rudiru_asic_files files[RUDIRU_MAX_ASICS];
  rudiru_asic_state state[RUDIRU_MAX_ASICS];  // written at run time
} rudiru_asic_desc_t;

// Null: this library builds no descriptor.
extern rudiru_asic_desc_t* asic_desc;
extern u32 profile_type;

void norvane_rudiru_serdes_set_profile(u32 profile);
u32 norvane_rudiru_serdes_get_profile(void);
u32 norvane_rudiru_mireth_family(void);
void rudiru_asic_set_profile(u32 profile);
u32 rudiru_asic_is_profile_set(void);
void rudiru_asic_build_asic_desc(u32 profile, rudiru_asic_desc_t** desc);
u32 rudiru_asic_get_asic_intf_type(u32 kind);
u32 rudiru_asic_get_num_asic(void);
u32 rudiru_asic_get_num_core(u32 asic);
const char* rudiru_asic_get_fw_name(u32 asic);
u32 rudiru_asic_get_num_slice(u32 asic, u32 core);
u32 rudiru_asic_get_num_bgr(u32 cls, u32 asic);
const u8* rudiru_asic_get_bgr_prog_order(u32 cls, u32 asic);
u32 rudiru_asic_get_bgr_config(u32 cls, u32 asic, u32 bgr, u32* left_en, u32* right_en, u32* refclk_dir);
u32 rudiru_asic_set_bgr_bias_code(u32 cls, u32 asic, u32 bgr, u32 code);
u32 rudiru_asic_get_bgr_bias_code(u32 cls, u32 asic, u32 bgr);
u32 rudiru_asic_set_bgr_init_done(u32 cls, u32 asic, u32 flag);
u32 rudiru_asic_get_bgr_init_done(u32 cls, u32 asic);
const rudiru_core_pll* rudiru_asic_get_pll_init_order(u32 cls, u32 asic);
u32 rudiru_asic_get_bgr_inst_from_pll_inst(u32 cls, u32 asic, u32 core, u32 pll);
u32 rudiru_asic_get_num_serdes(u32 cls, u32 asic, u32 core);
u32 rudiru_asic_get_num_quad(u32 cls, u32 asic, u32 core);
u32 rudiru_asic_get_num_pll_inst(u32 cls, u32 asic, u32 core);
u32 rudiru_asic_get_num_quad_ch(u32 cls, u32 asic, u32 core, u32 quad);
u32 rudiru_asic_get_num_pll_ch(u32 cls, u32 asic, u32 core, u32 pll);
u32 rudiru_asic_get_hw_info_from_bgr_inst(u32 cls, u32 asic, u32 bgr, u8* a, u8* b);
u32 rudiru_asic_get_hw_info_from_quad_inst(u32 cls, u32 asic, u32 core, u32 quad, u8* a, u8* b);
u32 rudiru_asic_get_hw_info_from_pll_inst(u32 cls, u32 asic, u32 core, u32 pll, u8* a, u8* b);
u32 rudiru_asic_get_serdes_mapping(u32 cls, u32 asic, u32 core, u32 lane, u8* quad, u8* quad_lane, u8* pll);
u32 rudiru_asic_get_pll_cfg(u32 cls, u32 asic, u32 core, u32 pll, u32 channel, u32* speed, u32* left_en,
                            u32* right_en);
u32 rudiru_asic_get_pll_ch_sel_for_speed(u32 cls, u8 asic, u8 core, u8 quad, u32 speed);
void rudiru_asic_get_pll_speed(u32 cls, u32 asic, u32 core, u32 quad, u32 raw_speed, u32* kit_speed);

// ---------------------------------------------------------------------------
// Lane signal-integrity parameters and default tables

// Interface number of the vendor API (dev_serdes_intf).
enum {
  DEV_SERDES_NIF = 0,
  DEV_SERDES_SIF = 1,
  DEV_SERDES_RMT = 2,
  DEV_SERDES_DPP = 3,
  DEV_SERDES_OCI = 4,
  DEV_SERDES_SLI = 5
};

// Signal-integrity record of one lane (dev_port_si_params, which the lane
// set-up reads as rudiru_lane_si_record). A 32-bit word holding 0xDEADBEEF
// gives no value: the default applies.
typedef struct dev_port_si_params {
  s32 pre2, pre1, main, post1, post2;                // TX FIR taps (low byte used)
  s32 afe_rcode_min, afe_rcode_max, afe_rcode_step;  // RX sweep range of parameter 0
  s32 afe_bcode_min, afe_bcode_max, afe_bcode_step;  // parameter 1
  s32 afe_pcode_min, afe_pcode_max, afe_pcode_step;  // parameter 2
  union {
    u32 status;
    struct {
      u8 tx_pn_swap, rx_pn_swap;
    } pn;
  } w14;
  s32 rx_e_term;  // receive termination option
  u8 tx_graycode_en, tx_precode_en, rx_graycode_en, rx_precode_en;
  s32 rx_odt_range;  // 4 bits used
  s32 rx_odt_atten;  // 1 bit used
  s32 rx_sh_curr;    // 2 bits used
} dev_port_si_params;
typedef dev_port_si_params rudiru_lane_si_record;

// One entry of a TX default table: fields 3 pre2, 5 pre1, 6 post1, 7 post2,
// 8 main. A table ends with speed -1.
typedef struct rudiru_si_tx_entry {
  s32 speed;  // kit speed code
  s16 field[10];
} rudiru_si_tx_entry;
typedef struct rudiru_si_rx_entry {
  s32 speed, kind, term_opt;
} rudiru_si_rx_entry;
typedef struct rudiru_graycode_precode_entry {
  s32 speed, kind;
  u8 tx_graycode_en, tx_precode_en, rx_graycode_en, rx_precode_en;
} rudiru_graycode_precode_entry;

// One entry of a board SerDes parameter table: word 1 value, word 3 code (255 ends).
typedef struct dev_port_serdes_port_data {
  u32 word0, value, word2, code;
} dev_port_serdes_port_data;

extern rudiru_si_tx_entry* init_si_params;
extern rudiru_si_rx_entry* init_rx_params;
extern rudiru_graycode_precode_entry* init_graycode_precode_params;
extern u8 stub_mode;
extern u8 is_plat_tambrel;

u32 get_vendor_lane_params(u32 profile, u32 intf, u8 asic, u32 core, u16 lane, u32* kind, u8* quad,
                           u8* quad_lane, u8* pll);
s32 get_vendor_speed_params(u32 port_speed);
u32 dev_serdes_get_etp_id(u32 intf);
u32 dev_serdes_get_module_type(u32 intf);
u32 dev_serdes_is_etp_id_type_supported(u32 profile, u32 kind);
rudiru_si_tx_entry* rudiru_get_default_si_tx_param(u32 port_speed);
rudiru_si_rx_entry* rudiru_get_default_si_rx_param(u32 port_speed);
rudiru_graycode_precode_entry* rudiru_get_default_graycode_precode_param(u32 port_speed, u32 intf);
u32 dev_serdes_vendor_update_si_params_ext(u32 profile, u32 asic, u32 lane, u32 port_speed,
                                           rudiru_si_tx_entry* entry);
void dev_serdes_vendor_get_rx_training_params(rudiru_si_tx_entry* out, u32 unused, u32 port_speed);
u32 dev_port_init_si_params(dev_port_si_params* si);
u32 dev_port_convert_serdes_port_data_to_si_params(u32 profile, const dev_port_serdes_port_data* table,
                                                   dev_port_si_params* si);
u32 dev_port_convert_serdes_port_data_to_params(const dev_port_serdes_port_data* table,
                                                rudiru_si_tx_entry* entry);

// The process mutex of all SerDes work (then a lock file per ASIC).
extern pthread_mutex_t etp_serdes_lock;

// ---------------------------------------------------------------------------
// Lane workarounds and set-up hooks

struct etp_tuning_ctrl;
extern struct etp_sweep_range rx_sweep_4600_pam4[6];

u32 norvane_rudiru_serdes_lane_workaround(u32 profile, u32 asic, u32 core);
u32 norvane_rudiru_serdes_lane_wa_apply(u32 profile, u32 asic, u32 core, u32 lane);
u32 norvane_rudiru_serdes_channel_reset(u32 asic, u32 core, u32 quad, u32 lane);
u32 norvane_rudiru_serdes_rcode_workaround(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
u32 dev_rudiru_serdes_rcode_workaround(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
void norvane_rudiru_serdes_coupling_workaround(struct etp_rx_setup_params* rx);
void norvane_rudiru_tx_si_param_override(u32 asic, u32 kind, u32 quad, u32 lane,
                                         struct etp_tx_setup_params* tx);
u32 norvane_rudiru_rx_lot_threshold_get(u32 kind, u32 speed, u32* upper, u32* lower);
u32 norvane_rudiru_serdes_lane_rx_sweep_range_setting(u32 asic, u32 core, u32 quad, u32 lane, u32 speed,
                                                      u32 kind);
u32 norvane_rudiru_serdes_lane_rx_set_cfg_var(u32 asic, u32 core, u32 quad, u32 lane, u32 kind);
u32 norvane_rudiru_get_rx_sweep_params(u32 kind, u32 speed, struct etp_sweep_range* out, u32* count);
void rudiru_serdes_lane_update_rx_d_dc_msb(u32 asic, u32 core, u32 quad, u32 lane, u32 speed, u32 kind);
void rudiru_serdes_lane_update_tx_dcc_txpi(u32 asic, u32 core, u32 quad, u32 lane, u32 speed, u32 kind);
u32 rudiru_serdes_rx_enable_parameter_sweep(struct etp_module_handle* handle, u32 lane);
u32 rudiru_serdes_rx_set_post_tuning_process_ctrl_param(struct etp_module_handle* handle, u32 lane,
                                                        const struct etp_tuning_ctrl* ctrl);

// ---------------------------------------------------------------------------
// Lane set-up

s32 norvane_rudiru_serdes_lane_tx_init(u32 asic, u32 core, u32 quad, u32 lane, u32 speed, u32 kind,
                                       rudiru_lane_si_record* record);
u32 norvane_rudiru_serdes_lane_rx_init(u32 asic, u32 core, u32 quad, u32 lane, u32 speed, u32 kind,
                                       rudiru_lane_si_record* record);
void fetch_si_params(u32 speed, struct etp_tx_setup_params* tx, const rudiru_lane_si_record* record);
void fetch_tx_code_params(u32 speed, u32 kind, struct etp_tx_setup_params* tx,
                          const rudiru_lane_si_record* record);
void fetch_rx_code_params(u32 speed, u32 kind, struct etp_rx_setup_params* rx,
                          const rudiru_lane_si_record* record);
void fetch_si_rx_params(struct etp_sweep_range* out, const rudiru_lane_si_record* record, u8* count);
void fetch_rx_params(u32 speed, u32 kind, struct etp_rx_setup_params* rx,
                     const rudiru_lane_si_record* record);
// A port's lane (direction 0 receive, 1 transmit, 2 both) under the ASIC lock.
u32 dev_serdes_vendor_lane_init_ext(u32 profile, u32 asic, u32 core, u16 lane, u32 port_speed, u32 unused,
                                    u32 intf, u32 direction, dev_port_si_params* si);

// Transmit re-set-up with a new lane record (kind before speed here).
u32 norvane_rudiru_serdes_lane_update(u32 asic, u32 core, u32 quad, u32 lane, u32 kind, u32 speed,
                                      rudiru_lane_si_record* record);

// ---------------------------------------------------------------------------
// Lane diagnostics

// Tune state of a lane: 0 tuned, 1 adaptation failed, 2 tuning, 3 no signal
// or lock, 5 anything else.
u32 norvane_rudiru_serdes_lane_tune_status(u32 asic, u32 core, u32 quad, u32 lane, u32 unused, u32 kind);
u32 norvane_rudiru_serdes_get_rx_sts_tune_status(u32 asic, u32 core, u32 quad, u32 lane, u32 unused,
                                                 u32 kind);
u32 norvane_rudiru_serdes_lane_retune(u32 asic, u32 core, u32 quad, u32 lane, u32 kind);
u32 norvane_rudiru_serdes_lane_tx_squelch(u32 asic, u32 core, u32 quad, u32 lane, u32 kind, u32 enable);
u32 norvane_rudiru_serdes_lane_start_prbs(u32 asic, u32 quad, u32 lane, u32 kind, u32 mode, u32 start);
u32 norvane_rudiru_serdes_lane_show_counters_prbs(u32 asic, u32 quad, u32 lane, u32 kind, u32* errors);
u32 norvane_rudiru_serdes_lane_clear_counters_prbs(u32 asic, u32 quad, u32 lane, u32 kind);

// A lane's equaliser and receiver state: TX taps (signed), receiver
// front-end, gains, currents, FIR shadows, MSE and the firmware's LOS record.
typedef struct rudiru_si_param_rec {
  s16 tx_pre2, tx_pre1, tx_main, tx_post1, tx_post2;
  u16 rx_afe_rcode, rx_afe_bcode, rx_afe_pcode, rx_gain_dac, rx_odt_atten, rx_afe_input_vcm, rx_afe_outcom;
  u16 rx_ctle_gm_curr, rx_ctle_tia_curr, rx_pga_gm_curr, rx_pga_tia_curr, rx_master_curr_sel, rx_fir_shsep;
  u16 rx_mseavg, rx_freq_acc;
  u16 rx_fir_shadow_h[16];
  u16 los_record;
} rudiru_si_param_rec;
u32 norvane_rudiru_serdes_lane_display(u32 asic, u32 core, u32 quad, u32 lane, u32 kind,
                                       rudiru_si_param_rec* rec);
// Writes the register dump of a quad to a file: 0, or 1 without a path or file.
u32 norvane_rudiru_serdes_lane_show(u32 asic, u32 core, u32 quad, u32 kind, const char* path);

// ---------------------------------------------------------------------------
// Quad and PLL bring-up

// PLL side enables, u32 per PLL instance: left, then right.
extern u32 VK_left_pll_nif[3], VK_right_pll_nif[3];
extern u32 VK_left_pll_sif[2], VK_right_pll_sif[2];
extern u32 VK_left_pll_oci[1], VK_right_pll_oci[1];
// The tables the PLL power-up of each interface reads (set by its vendor
// initialisation; null reads as enables off).
extern u32 *en_left_nif_pll_side, *en_right_nif_pll_side;
extern u32 *en_left_sif_pll_side, *en_right_sif_pll_side;
extern u32 *en_left_oci_pll_side, *en_right_oci_pll_side;

// The SerDes firmware while an interface's quads are brought up (else null, 0).
extern u8* etp_firmware_vk;
extern u32 etp_firmware_vk_size;

// A quad's MCU loaded (when an image is given), started and polled ready:
// 0 or the failing kit status.
s32 norvane_rudiru_quad_init(struct etp_module_handle* handle, const u8* image, u32 size);
u32 norvane_rudiru_serdes_nif_pll_init(u32 asic);
u32 norvane_rudiru_serdes_sif_pll_init(u32 asic);
u32 norvane_rudiru_serdes_oci_pll_init(u32 asic);
u32 norvane_rudiru_serdes_pll_power_up(u32 asic, u32 kind, u32 channel, u32 speed);
// The descriptor-driven interfaces (DPP, RMT).
u32 norvane_rudiru_serdes_pll_init(u32 asic, u32 kind);
u32 norvane_rudiru_serdes_pll_power_up_all(u32 asic, u32 kind);

// ---------------------------------------------------------------------------
// SerDes debug-tool server: FIFOs "<path><slot>" under dir_etp, one thread

extern int etp2tool_fd;  // reply FIFO; not -1 once the server runs
extern int tool2etp_fd;  // request FIFO
extern const char* dir_etp;
extern const char* tool2etp_path;
extern const char* etp2tool_path;
extern pthread_t pth;
extern pthread_mutex_t etp_lock;  // held by the server around each request
extern u32 serdes_profile;

// Starts the server once, in the process "linqd" on the profiles 1-4, 6, 11, 12.
void rudiru_spawn_serdes_tool_thread(u32 profile);
u32 rudiru_debug_tool_supported(u32 profile);
void* test_rudiru_entry(void* unused);
// 0 when the lane maps to a quad, its lane and PLL.
u32 rudiru_get_quad_portmap(u8 asic, u8 core, u8 lane, u8 kind, u8* quad, u8* quad_lane, u8* pll);
// The firmware version text (at most 127 characters) into dst (128 bytes).
void test_rudiru_get_etp_version(char* dst);
// Sends a file's bytes on the reply FIFO: 0, or 1 when it cannot be opened.
u32 copy_file(const char* path);

#ifdef __cplusplus
}
#endif
