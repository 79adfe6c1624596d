// Port entry of a board record, its PHY slot blocks and the device-access
// descriptor. Board-support libraries build these records and the board
// configuration, the FRU module tables and the virtual-port library read or fill
// them, so the layout is a binary interface: every field, gap and width below is
// fixed on the 32-bit ARM target (little-endian, natural alignment, 4-byte
// pointers), and the asserts at the end hold it there.
#pragma once
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// How software reaches one device or signal. access_type selects how the bytes
// from offset 12 on are read.
enum bsp_access_type {
  BSP_ACCESS_PHY = 0,
  BSP_ACCESS_GPIO = 1,
  BSP_ACCESS_FPGA = 2,
  BSP_ACCESS_MDIO = 3,
  BSP_ACCESS_I2C = 4,
};

// Thirty-six bytes on the target: a twelve-byte header read the same way for every type, then two
// four-byte unions and the mux bytes whose meaning follows access_type, then the link pointer and
// two trailing bytes.
typedef struct device_access_desc {
  uint32_t access_type;
  uint32_t device_ctrl;
  uint8_t device_id;
  uint8_t device_address;  // GPIO type: address of the I/O expander
  uint8_t is_i2c_device_mux;
  uint8_t reserved_11;
  // Four bytes at offset 12 shared by every access type. I2C uses all four (bus, channel, 16-bit
  // address at 14), GPIO and MDIO use bytes 12 and 13, PHY only byte 12, and FPGA the whole word.
  // Writing one view overwrites the others, so only the view matching access_type holds a value.
  union {
    struct {  // BSP_ACCESS_I2C
      uint8_t i2c_bus;
      uint8_t i2c_channel;
      uint16_t i2c_addr;
    };
    struct {  // BSP_ACCESS_GPIO
      uint8_t gpio_port;
      uint8_t ioexp_channel;
    };
    struct {  // BSP_ACCESS_MDIO
      uint8_t mdio_port;
      uint8_t mdio_clause;
    };
    uint8_t phy_addr_offset;  // BSP_ACCESS_PHY
    uint32_t fpga_register;   // BSP_ACCESS_FPGA
  };
  // One word at offset 16; PHY and I2C descriptors have no member here.
  union {
    uint32_t gpio_direction;  // BSP_ACCESS_GPIO
    uint32_t mdio_address;    // BSP_ACCESS_MDIO
    uint32_t fpga_mask;       // BSP_ACCESS_FPGA
  };
  // Byte 20 is either the mux byte or the MDIO offset, so an MDIO descriptor cannot carry a mux
  // byte of its own.
  union {
    uint8_t mux;          // GPIO and I2C: the path passes a multiplexer
    uint8_t mdio_offset;  // BSP_ACCESS_MDIO
  };
  uint8_t mux_channel;
  uint16_t mux_addr;
  uint32_t gpio_data;
  // Four bytes on the target; a 64-bit build widens it to eight and shifts instance and ioexp_bus,
  // which is why the layout checks below pass vacuously there.
  struct device_access_desc* next;  // linked second descriptor of the same signal
  uint8_t instance;
  uint8_t ioexp_bus;
  // Pads the record to 36 bytes, a multiple of four, so each descriptor embedded in the slot and
  // port records starts on a word boundary.
  uint8_t reserved_34[2];
} device_access_desc;

// One PHY slot of a port. A port entry holds three, stored as slot 0, slot 2,
// slot 1.
typedef struct bsp_phy_slot_config {
  uint8_t phy_supported;
  // Keeps device_power_ctrl on its word boundary at offset 4.
  uint8_t reserved_1[3];
  uint32_t device_power_ctrl;
  uint32_t phy_driver_group_type;  // 15: KR port, 255: none
  uint8_t phy_driver_index;
  uint8_t xover_required;
  uint8_t polarity_change_required;
  uint8_t ucode_required;
  uint8_t ucode_parallel_download;
  uint8_t phy_channels;
  uint8_t phy_group;
  uint8_t phynum;
  uint8_t phy_port_num;
  uint8_t qsa_phy_port_num;
  // Pads bytes 22 and 23 so phy_workaround_actions sits at 24.
  uint8_t reserved_22[2];
  uint32_t phy_workaround_actions;
  // Embedded descriptor covering bytes 28 to 63, so phy_serdes_index follows at 64.
  device_access_desc phy_access;
  uint32_t phy_serdes_index;
  // Eight 16-bit entries covering bytes 68 to 83.
  uint16_t latency[8];
  uint8_t direct_drive;
  uint8_t serdes_tx_enable;
  uint8_t reserved_86[2];
  uint32_t phy_serdes_mode_index;
  uint32_t phy_serdes_master;
  uint8_t phynum_supported;
  uint8_t reserved_97;
  // Ends the slot at byte 100; the three slots of a port entry take 300 bytes.
  uint16_t phy_pin_cfg_flags;
} bsp_phy_slot_config;

// Time-wheel record a port entry may point to.
typedef struct bsp_port_tw_config {
  // Three single bytes with no padding or pointer, so these offsets hold on any target; the
  // record's size is not asserted.
  uint8_t epf_nif_id;
  uint8_t fifo_id;
  uint8_t timeslots;
} bsp_port_tw_config;

// Port speed codes (field speed).
enum bsp_port_speed {
  BSP_PORT_SPEED_10MB = 1,
  BSP_PORT_SPEED_100MB = 2,
  BSP_PORT_SPEED_1GB = 4,
  BSP_PORT_SPEED_10GB = 8,
  BSP_PORT_SPEED_2_5GB = 16,
  // 22 is 2 + 4 + 16, the 100MB, 1GB and 2.5GB bits together; 54 adds the 5GB bit (32), and 62
  // adds the 10GB bit (8) as well, so these three are not single bits like the other codes.
  BSP_PORT_SPEED_TWOMGIG = 22,
  BSP_PORT_SPEED_5GB = 32,
  BSP_PORT_SPEED_FIVEMGIG = 54,
  BSP_PORT_SPEED_MGIG = 62,
  BSP_PORT_SPEED_40GB = 64,
  BSP_PORT_SPEED_25GB = 128,
};

// One front-panel port; port n of a table is entry n - 1.
typedef struct bsp_port_config {
  uint8_t lpn;
  uint8_t port_field_id;
  // Holds a bsp_port_speed code; 16 bits cover the largest, 128.
  uint16_t speed;
  uint32_t mode;  // readers take its low byte
  uint8_t asic_num;
  uint8_t asic_port_num;
  uint8_t slice_num;
  uint8_t ifg_num;
  uint8_t poe_port;
  uint8_t hidden;
  // After gig_only at 14 the compiler leaves byte 15 unnamed so pluggable aligns at 16; nothing
  // there is a field.
  uint8_t gig_only;
  uint32_t pluggable;
  uint32_t link_detect;
  uint32_t macsec_sup;
  // Keeps downlink at 32.
  uint32_t reserved_28;
  uint32_t downlink;
  uint8_t module_id;
  uint8_t intf_id;
  // Eighty-two bytes, 38 to 119, so fruable lands on its word at 120 with no gap.
  char def_desc[82];
  uint32_t fruable;
  uint32_t fixed_port_fruable;
  // Places the first SFP descriptor at 132.
  uint32_t reserved_128;
  // Nine descriptors of 36 bytes fill 132 to 455; their link pointers make every offset from here
  // on differ on a 64-bit build.
  device_access_desc sfp_detection;
  device_access_desc sfp_eeprom;
  device_access_desc sfp_dom;
  device_access_desc sfp_power_on;
  device_access_desc sfp_tx_enable;
  device_access_desc sfp_rx_los;
  device_access_desc sfp_tx_fault;
  device_access_desc sfp_reset;
  device_access_desc interrupt;
  uint8_t asic_gpio_valid;
  uint8_t asic_gpio_a;
  uint8_t asic_gpio_b;
  uint8_t asic_gpio_c;
  uint8_t asic_gpio_d;
  // Pads 461 to 463 so phy_slot_0 starts at 464.
  uint8_t reserved_461[3];
  // Memory order is slot 0, slot 2, slot 1: slot 0 at 464, slot 2 at 564, slot 1 at 664. Indexing
  // the three as an array by slot number gives the wrong record; index 1 from phy_slot_0 lands at
  // 564, which is slot 2.
  bsp_phy_slot_config phy_slot_0;
  bsp_phy_slot_config phy_slot_2;
  bsp_phy_slot_config phy_slot_1;
  uint32_t led_access_type;  // 0: the PHY drives the LED
  uint8_t default_led_offset;
  uint8_t dual_media_led_fpga_copper_offset;
  uint8_t txempha_grp;
  uint8_t qsfp_master;
  uint8_t qsfp_master_port;
  uint8_t qsfp_break_master_port;
  uint8_t swap_master_port;
  uint8_t bc_fru_index;
  // Keeps nif_serdes_index at 780.
  uint32_t reserved_776;
  uint32_t nif_serdes_index;
  uint8_t delayed_link_status;
  uint8_t breakout_slot;
  // 16-bit field at 786, aligned because breakout_slot ends at 785.
  uint16_t slave_fru_id;
  uint8_t nif;
  uint8_t nif_mac_idx;
  uint8_t serdes_idx;
  uint8_t last_serdes_idx;
  uint8_t qsa_nif_mac_idx;
  uint8_t qsa_serdes_idx;
  uint8_t nug_idx;
  // Pads to 796 for dev_oper_mode.
  uint8_t reserved_795;
  uint32_t dev_oper_mode;
  // A mode of 2 is stored as 3, and mode 0 as 1, so that 0 stays distinct from every set mode.
  uint8_t mac_autoneg_mode;  // stored plus one, 0: unset
  uint8_t reserved_801[3];
  // First of five consecutive pointers, occupying 804 to 823 on the target.
  const bsp_port_tw_config* tw;
  // Tables whose layout belongs to the port-object libraries.
  const void* serdes_reg_tbl;
  const void* serdes_asic_tx_params_tbl;
  const void* serdes_phy_host_tx_params_tbl;
  const void* serdes_phy_line_tx_params_tbl;
  uint8_t context_id;
  uint8_t bc_start_port;
  uint8_t tdr_workaround_reqd;
  uint8_t post_skipped;
  uint8_t fec_en;
  // Pads to 832 so freq is word-aligned.
  uint8_t reserved_829[3];
  uint32_t freq;
  uint8_t static_ipg;
  uint8_t reserved_837[3];
  uint32_t skip_timewheel_cfg_set;
  uint32_t ptp_disabled;
  uint8_t fpga_port;
  uint8_t reserved_849[3];
  uint32_t fpga_feat;
  uint8_t red_chnl_num;
  uint8_t dual_media_supported;
  uint8_t breakout_skip_required;
  // Last byte of the 860-byte entry, keeping each entry of a port table on a word boundary.
  uint8_t reserved_859;
} bsp_port_config;

#ifdef __cplusplus
}
// C++ spells the compile-time check static_assert and C11 _Static_assert; either stops the build
// when the layout drifts.
#define BSP_LAYOUT_ASSERT(cond, what) static_assert(cond, what)
#else
#define BSP_LAYOUT_ASSERT(cond, what) _Static_assert(cond, what)
#endif

// The layout binds on 32-bit targets only; a 64-bit host build widens the
// pointers and moves what follows them.
#define BSP_AT(type, field, off) \
  BSP_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(type, field) == (off), #type "." #field " offset")
// Like BSP_AT, true for any pointer width other than four, so a 64-bit host build compiles without
// checking.
#define BSP_SIZE(type, size) BSP_LAYOUT_ASSERT(sizeof(void*) != 4 || sizeof(type) == (size), #type " size")

BSP_SIZE(device_access_desc, 36);
BSP_AT(device_access_desc, access_type, 0);
BSP_AT(device_access_desc, device_ctrl, 4);
BSP_AT(device_access_desc, device_id, 8);
BSP_AT(device_access_desc, device_address, 9);
BSP_AT(device_access_desc, is_i2c_device_mux, 10);
// These five share offset 12, proving the first union starts right after reserved_11.
BSP_AT(device_access_desc, i2c_bus, 12);
BSP_AT(device_access_desc, gpio_port, 12);
BSP_AT(device_access_desc, mdio_port, 12);
BSP_AT(device_access_desc, phy_addr_offset, 12);
BSP_AT(device_access_desc, fpga_register, 12);
BSP_AT(device_access_desc, i2c_channel, 13);
BSP_AT(device_access_desc, ioexp_channel, 13);
BSP_AT(device_access_desc, mdio_clause, 13);
BSP_AT(device_access_desc, i2c_addr, 14);
BSP_AT(device_access_desc, gpio_direction, 16);
BSP_AT(device_access_desc, mdio_address, 16);
BSP_AT(device_access_desc, fpga_mask, 16);
BSP_AT(device_access_desc, mux, 20);
BSP_AT(device_access_desc, mdio_offset, 20);
BSP_AT(device_access_desc, mux_channel, 21);
BSP_AT(device_access_desc, mux_addr, 22);
BSP_AT(device_access_desc, gpio_data, 24);
// The only pointer in the descriptor; the size of 36 depends on it being four bytes.
BSP_AT(device_access_desc, next, 28);
BSP_AT(device_access_desc, instance, 32);
BSP_AT(device_access_desc, ioexp_bus, 33);

// 100 per slot, so 464 + 3 × 100 = 764 gives led_access_type's offset below.
BSP_SIZE(bsp_phy_slot_config, 100);
BSP_AT(bsp_phy_slot_config, phy_supported, 0);
BSP_AT(bsp_phy_slot_config, device_power_ctrl, 4);
BSP_AT(bsp_phy_slot_config, phy_driver_group_type, 8);
BSP_AT(bsp_phy_slot_config, phy_driver_index, 12);
BSP_AT(bsp_phy_slot_config, xover_required, 13);
BSP_AT(bsp_phy_slot_config, polarity_change_required, 14);
BSP_AT(bsp_phy_slot_config, ucode_required, 15);
BSP_AT(bsp_phy_slot_config, ucode_parallel_download, 16);
BSP_AT(bsp_phy_slot_config, phy_channels, 17);
BSP_AT(bsp_phy_slot_config, phy_group, 18);
BSP_AT(bsp_phy_slot_config, phynum, 19);
BSP_AT(bsp_phy_slot_config, phy_port_num, 20);
BSP_AT(bsp_phy_slot_config, qsa_phy_port_num, 21);
BSP_AT(bsp_phy_slot_config, phy_workaround_actions, 24);
BSP_AT(bsp_phy_slot_config, phy_access, 28);
BSP_AT(bsp_phy_slot_config, phy_serdes_index, 64);
BSP_AT(bsp_phy_slot_config, latency, 68);
BSP_AT(bsp_phy_slot_config, direct_drive, 84);
BSP_AT(bsp_phy_slot_config, serdes_tx_enable, 85);
BSP_AT(bsp_phy_slot_config, phy_serdes_mode_index, 88);
BSP_AT(bsp_phy_slot_config, phy_serdes_master, 92);
BSP_AT(bsp_phy_slot_config, phynum_supported, 96);
BSP_AT(bsp_phy_slot_config, phy_pin_cfg_flags, 98);

// Only offsets are checked for the time-wheel record.
BSP_AT(bsp_port_tw_config, epf_nif_id, 0);
BSP_AT(bsp_port_tw_config, fifo_id, 1);
BSP_AT(bsp_port_tw_config, timeslots, 2);

// 860 bytes is 215 words; port n of a table starts at 860 × (n − 1), so port 3 begins at byte
// 1720.
BSP_SIZE(bsp_port_config, 860);
BSP_AT(bsp_port_config, lpn, 0);
BSP_AT(bsp_port_config, port_field_id, 1);
BSP_AT(bsp_port_config, speed, 2);
BSP_AT(bsp_port_config, mode, 4);
BSP_AT(bsp_port_config, asic_num, 8);
BSP_AT(bsp_port_config, asic_port_num, 9);
BSP_AT(bsp_port_config, slice_num, 10);
BSP_AT(bsp_port_config, ifg_num, 11);
BSP_AT(bsp_port_config, poe_port, 12);
BSP_AT(bsp_port_config, hidden, 13);
BSP_AT(bsp_port_config, gig_only, 14);
BSP_AT(bsp_port_config, pluggable, 16);
BSP_AT(bsp_port_config, link_detect, 20);
BSP_AT(bsp_port_config, macsec_sup, 24);
BSP_AT(bsp_port_config, downlink, 32);
BSP_AT(bsp_port_config, module_id, 36);
BSP_AT(bsp_port_config, intf_id, 37);
BSP_AT(bsp_port_config, def_desc, 38);
BSP_AT(bsp_port_config, fruable, 120);
BSP_AT(bsp_port_config, fixed_port_fruable, 124);
BSP_AT(bsp_port_config, sfp_detection, 132);
BSP_AT(bsp_port_config, sfp_eeprom, 168);
BSP_AT(bsp_port_config, sfp_dom, 204);
BSP_AT(bsp_port_config, sfp_power_on, 240);
BSP_AT(bsp_port_config, sfp_tx_enable, 276);
BSP_AT(bsp_port_config, sfp_rx_los, 312);
BSP_AT(bsp_port_config, sfp_tx_fault, 348);
BSP_AT(bsp_port_config, sfp_reset, 384);
BSP_AT(bsp_port_config, interrupt, 420);
BSP_AT(bsp_port_config, asic_gpio_valid, 456);
BSP_AT(bsp_port_config, asic_gpio_a, 457);
BSP_AT(bsp_port_config, asic_gpio_b, 458);
BSP_AT(bsp_port_config, asic_gpio_c, 459);
BSP_AT(bsp_port_config, asic_gpio_d, 460);
// These three confirm the 0, 2, 1 order in 100-byte steps.
BSP_AT(bsp_port_config, phy_slot_0, 464);
BSP_AT(bsp_port_config, phy_slot_2, 564);
BSP_AT(bsp_port_config, phy_slot_1, 664);
BSP_AT(bsp_port_config, led_access_type, 764);
BSP_AT(bsp_port_config, default_led_offset, 768);
BSP_AT(bsp_port_config, dual_media_led_fpga_copper_offset, 769);
BSP_AT(bsp_port_config, txempha_grp, 770);
BSP_AT(bsp_port_config, qsfp_master, 771);
BSP_AT(bsp_port_config, qsfp_master_port, 772);
BSP_AT(bsp_port_config, qsfp_break_master_port, 773);
BSP_AT(bsp_port_config, swap_master_port, 774);
BSP_AT(bsp_port_config, bc_fru_index, 775);
BSP_AT(bsp_port_config, nif_serdes_index, 780);
BSP_AT(bsp_port_config, delayed_link_status, 784);
BSP_AT(bsp_port_config, breakout_slot, 785);
BSP_AT(bsp_port_config, slave_fru_id, 786);
BSP_AT(bsp_port_config, nif, 788);
BSP_AT(bsp_port_config, nif_mac_idx, 789);
BSP_AT(bsp_port_config, serdes_idx, 790);
BSP_AT(bsp_port_config, last_serdes_idx, 791);
BSP_AT(bsp_port_config, qsa_nif_mac_idx, 792);
BSP_AT(bsp_port_config, qsa_serdes_idx, 793);
BSP_AT(bsp_port_config, nug_idx, 794);
BSP_AT(bsp_port_config, dev_oper_mode, 796);
BSP_AT(bsp_port_config, mac_autoneg_mode, 800);
// 804 follows mac_autoneg_mode at 800 and its three reserved bytes.
BSP_AT(bsp_port_config, tw, 804);
BSP_AT(bsp_port_config, serdes_reg_tbl, 808);
BSP_AT(bsp_port_config, serdes_asic_tx_params_tbl, 812);
BSP_AT(bsp_port_config, serdes_phy_host_tx_params_tbl, 816);
BSP_AT(bsp_port_config, serdes_phy_line_tx_params_tbl, 820);
BSP_AT(bsp_port_config, context_id, 824);
BSP_AT(bsp_port_config, bc_start_port, 825);
BSP_AT(bsp_port_config, tdr_workaround_reqd, 826);
BSP_AT(bsp_port_config, post_skipped, 827);
BSP_AT(bsp_port_config, fec_en, 828);
BSP_AT(bsp_port_config, freq, 832);
BSP_AT(bsp_port_config, static_ipg, 836);
BSP_AT(bsp_port_config, skip_timewheel_cfg_set, 840);
BSP_AT(bsp_port_config, ptp_disabled, 844);
BSP_AT(bsp_port_config, fpga_port, 848);
BSP_AT(bsp_port_config, fpga_feat, 852);
BSP_AT(bsp_port_config, red_chnl_num, 856);
BSP_AT(bsp_port_config, dual_media_supported, 857);
BSP_AT(bsp_port_config, breakout_skip_required, 858);

#undef BSP_AT
#undef BSP_SIZE
#undef BSP_LAYOUT_ASSERT
