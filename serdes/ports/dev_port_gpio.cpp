// GPIO port object (type 9): a board GPIO pin of an ASIC carrying external
// PHYs' interrupts, with the PHYs attached to it and the interrupt callbacks
// its handler runs before clearing the pin's interrupt status.
#include "dev_port_gpio.h"

#include "dp_kit.h"
#include "pardo.h"
#include "selva.h"
#include "tev/core.h"

namespace {

// Each row pairs a message id with its format. The arguments of each trace call below follow the
// format's conversions in order; for example, MSG_HANDLED and MSG_CB_FAILED take the pin first and
// then the ASIC, both widened to u32.
#define GPIO_MSGS(X)                                                                                \
  X(MSG_CREATED, "DBG:SUCCESS: dev port gpio create")                                               \
  X(MSG_NO_DP, "Error:dev port gpio create, no dp.")                                                \
  X(MSG_CLEANUP, "Error:dev port gpio cleanup: status %d.")                                         \
  X(MSG_REG_NULL, "Error:dev port gpio reg cb failed! dev_gpio NULL!")                              \
  X(MSG_REG_NO_NODE, "Error:dev port gpio reg cb failed!, node malloc failed!")                     \
  X(MSG_REG_NOT_READY, "Error:dev port gpio reg cb failed! dev_gpio not initialised!")              \
  X(MSG_REG_QUEUE_FULL, "Error:dev port gpio reg cb failed!, queue full!")                          \
  X(MSG_INTR_NULL, "Error:dev port gpio intrpt handler failed! dev_gpio NULL!")                     \
  X(MSG_INTR_NOT_READY, "Error:dev port gpio intrpt handler failed! dev_gpio not initialised!")     \
  X(MSG_HANDLED, "INFO:Handled callback function for GPIO %d ASIC %d")                              \
  X(MSG_CB_FAILED,                                                                                  \
    "Error:dev port gpio intrpt handler failed!Callback fn returned non-zero for GPIO %d ASIC %d!") \
  X(MSG_ATTACH_RANGE, "Error:dev port gpio attach phy failed! index %d, table of %d entries")
VTLOG_MESSAGES(gpio_msgs, GPIO_MSGS)

constexpr int kQueueLimit = 100;
// Every __selva_malloc and __selva_free of this object passes this same module tag.
constexpr const char kModuleTag[] = "serdes";

struct gpio_obj {
  dev_port_obj hdr;  // ident[0]: the pin
  u8 pin;
  u8 kept;
  u8 asic;
  u8 entries;
  // The dev_port_gpio_cb records are linked through their next field, with at most kQueueLimit of
  // them. Both the interrupt handler and release_owned walk them from the head.
  pardo_queue callbacks;
  // Holds `entries` PHY slots, zeroed by init. It is null before the first successful init and
  // after release.
  dev_port_gpio_phy* phys;
  // Set once init has allocated the PHY table and set up the queue: an object
  // whose init failed takes no callbacks and handles no interrupt.
  bool ready;
};

// The PHY table and the callback records the object allocated.
void release_owned(void* obj) {
  gpio_obj& g = dp::as<gpio_obj>(obj);
  // The queue is walked only when ready is set. Before a successful init, pardo_queue_init has not
  // run, so its head must not be read.
  for (void* rec = g.ready ? pardo_peekqueuehead(&g.callbacks) : nullptr; rec;) {
    // next is read before the record is freed, because the record that holds it is gone after
    // __selva_free.
    void* next = static_cast<dev_port_gpio_cb*>(rec)->next;
    __selva_free(rec, kModuleTag);
    rec = next;
  }
  // Clearing phys and ready means a later release, or a repeated init, frees nothing a second
  // time.
  if (g.phys) __selva_free(g.phys, kModuleTag);
  g.phys = nullptr;
  g.ready = false;
}

struct gpio_kind : dp::kind_base {
  using record = gpio_obj;
  static constexpr const dev_port_ft* table = &dev_port_gpio_ft;
  static constexpr u32 type_code = DEV_PORT_TYPE_GPIO;
  static void no_memory() { dp::trace(gpio_msgs, MSG_NO_DP); }
  static void created() { dp::trace(gpio_msgs, MSG_CREATED); }
  static void cleanup_refused() { dp::trace(gpio_msgs, MSG_CLEANUP, DEV_PORT_BAD_ARGUMENT); }
  static void release_owned(void* obj) { ::release_owned(obj); }
};

// cfg_ptr must point to a dev_port_gpio_cfg, because it is dereferenced without a check.
u32 gpio_init(void* obj, void* cfg_ptr) {
  gpio_obj& g = dp::as<gpio_obj>(obj);
  const dev_port_gpio_cfg& cfg = *static_cast<const dev_port_gpio_cfg*>(cfg_ptr);
  // A second init starts over: what the first one allocated is released.
  release_owned(obj);
  // The table has one slot per configured entry. For example, 4 entries give slots 0 to 3, and
  // attach refuses index 4.
  const size_t bytes = sizeof(dev_port_gpio_phy) * cfg.entries;
  g.phys = static_cast<dev_port_gpio_phy*>(__selva_malloc(bytes, "BYTE*", kModuleTag));
  // On failure, ready stays false because release_owned cleared it. The object then refuses
  // callbacks and interrupts until a later init succeeds.
  if (!g.phys) return DEV_PORT_NO_MEMORY;
  g.hdr.ident[0] = cfg.pin;
  g.pin = cfg.pin;
  g.kept = static_cast<u8>(cfg.kept);
  g.asic = cfg.asic;
  g.entries = cfg.entries;
  dev_memset(g.phys, 0, bytes);
  // Callbacks registered before a re-init were freed above, so the queue starts empty. Ready is
  // raised only after the queue is set up.
  pardo_queue_init(&g.callbacks, kQueueLimit);
  g.ready = true;
  return DEV_PORT_OK;
}

u32 gpio_cleanup(void* obj) { return dp::release<gpio_kind>(obj); }

}  // namespace

extern "C" {

// Only init and cleanup are this object's own slots. start, stop, register_callback, command and
// the interrupt enables are dp's done variants. show is null, and dev_port_show treats a null slot
// as empty.
const dev_port_ft dev_port_gpio_ft = {gpio_init,    gpio_cleanup, dp::done, dp::done, dp::done_cb,
                                      dp::done_cmd, dp::done,     dp::done, nullptr};

u32 dev_port_gpio_create(void** handle, uintptr_t user) { return dp::create<gpio_kind>(handle, user); }
u32 dev_port_gpio_init(void* obj, void* cfg) { return gpio_init(obj, cfg); }
u32 dev_port_gpio_cleanup(void* obj) { return gpio_cleanup(obj); }

// A null request or null GPIO returns silently. A GPIO whose init has not succeeded is traced with
// a table size of 0. Attaching twice to the same index overwrites that slot.
void dev_port_gpio_attach_phy(void* phy, const dev_port_gpio_attach_req* req) {
  if (!req || !req->gpio) return;
  gpio_obj& g = dp::as<gpio_obj>(req->gpio);
  if (!g.ready || req->index >= g.entries) {
    dp::trace(gpio_msgs, MSG_ATTACH_RANGE, req->index, g.ready ? g.entries : 0);
    return;
  }
  g.phys[req->index].value = req->value;
  g.phys[req->index].phy = phy;
}

u32 dev_port_gpio_register_intrpt_cbfn(void* gpio, dev_port_gpio_cb_fn fn, void* arg, u32 enable) {
  if (!gpio) {
    dp::trace(gpio_msgs, MSG_REG_NULL);
    return DEV_PORT_NOTHING_DONE;
  }
  gpio_obj& g = dp::as<gpio_obj>(gpio);
  if (!g.ready) {
    dp::trace(gpio_msgs, MSG_REG_NOT_READY);
    return DEV_PORT_NOTHING_DONE;
  }
  // A record registered with enable 0 is still queued and counts toward kQueueLimit, but the
  // handler skips it.
  auto* rec = static_cast<dev_port_gpio_cb*>(__selva_malloc(sizeof(dev_port_gpio_cb), "BYTE", kModuleTag));
  if (!rec) {
    dp::trace(gpio_msgs, MSG_REG_NO_NODE);
    return DEV_PORT_NO_MEMORY;
  }
  *rec = {nullptr, fn, arg, enable};
  // When the queue is full, the record is refused and freed here, since nothing else holds it.
  if (!pardo_m_enqueue(&g.callbacks, rec)) {
    __selva_free(rec, kModuleTag);
    dp::trace(gpio_msgs, MSG_REG_QUEUE_FULL);
    return DEV_PORT_NO_MEMORY;
  }
  return DEV_PORT_OK;
}

// The result reflects only the clearing of the pin's interrupt status.
u32 dev_port_gpio_interrupt_handler(void* gpio) {
  if (!gpio) {
    dp::trace(gpio_msgs, MSG_INTR_NULL);
    return DEV_PORT_BAD_ARGUMENT;
  }
  gpio_obj& g = dp::as<gpio_obj>(gpio);
  if (!g.ready) {
    dp::trace(gpio_msgs, MSG_INTR_NOT_READY);
    return DEV_PORT_BAD_ARGUMENT;
  }
  for (auto* rec = static_cast<dev_port_gpio_cb*>(pardo_peekqueuehead(&g.callbacks)); rec; rec = rec->next) {
    if (!rec->enable) continue;
    // Every enabled callback runs, whatever the earlier ones returned. A nonzero result is only
    // traced, and the status clear below still happens.
    const u32 st = rec->fn(rec->arg);
    dp::trace(gpio_msgs, st == 0 ? MSG_HANDLED : MSG_CB_FAILED, u32{g.pin}, u32{g.asic});
  }
  const tev_status st = tev_bsp_gpio_clear_int_status(g.asic, g.pin);
  return dev_port_ret_code(st);
}

}  // extern "C"
