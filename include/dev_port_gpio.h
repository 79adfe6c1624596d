// Records of the GPIO port object (type 9): a board GPIO pin through which
// external PHYs signal interrupts, with its PHY table and its interrupt
// callbacks, and the GPIO functions the port-object library exports.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Configuration record given to dev_port_init.
typedef struct dev_port_gpio_cfg {
  u8 pin;
  u8 entries;  // PHY table entries
  u8 unused[2];
  u32 kept;  // low byte kept
  u8 asic;
} dev_port_gpio_cfg;

// One PHY table entry.
typedef struct dev_port_gpio_phy {
  u8 value;
  u8 unused[3];
  void* phy;  // dev_ephy_obj
} dev_port_gpio_phy;

// PHY attach request.
typedef struct dev_port_gpio_attach_req {
  u8 value;
  u8 index;  // PHY table entry
  u8 unused[2];
  void* gpio;  // the GPIO object
} dev_port_gpio_attach_req;

// An interrupt callback, linked into the object's queue through its first word.
typedef u32 (*dev_port_gpio_cb_fn)(void* arg);
typedef struct dev_port_gpio_cb {
  struct dev_port_gpio_cb* next;
  dev_port_gpio_cb_fn fn;
  void* arg;
  u32 enable;  // the callback runs only when non-zero
} dev_port_gpio_cb;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_gpio_cfg) == 12 && offsetof(dev_port_gpio_cfg, asic) == 8,
                     "GPIO configuration");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_gpio_phy) == 8 && sizeof(dev_port_gpio_attach_req) == 8,
                     "PHY entry, attach");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_gpio_cb) == 16, "callback record");
#endif

void dev_port_gpio_attach_phy(void* phy, const dev_port_gpio_attach_req* req);
void dev_port_gpio_attach_phy_obj(void* phy, const dev_port_gpio_attach_req* req);
u32 dev_port_gpio_register_intrpt_cbfn(void* gpio, dev_port_gpio_cb_fn fn, void* arg, u32 enable);
u32 dev_port_gpio_interrupt_handler(void* gpio);

#ifdef __cplusplus
}
#endif
