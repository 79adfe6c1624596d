#include "vk_switch.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

#include "dev_asic.h"
#include "dev_asic_entry.h"
#include "dev_port.h"
#include "dev_port_cmd.h"
#include "dev_port_gpio.h"
#include "dev_port_nif.h"
#include "dev_port_stack.h"
#include "devobj.h"
#include "ephy_api.h"
#include "etp.h"
#include "fake_mdio.h"
#include "host_loader.h"
#include "kel_api.h"
#include "pellan_fw_placeholder.h"
#include "pellan_model.h"
#include "platformapi.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "rudiru_serdes.h"
#include "serdes_bridge.h"
#include "sim_answers.h"
#include "sim_clock.h"
#include "switch_judge.h"
#include "switch_models.h"
#include "switch_phys.h"
#include "switch_ports.h"
#include "switch_variants.h"
#include "tev_api.h"
#include "tolv_config.h"
#include "vtlog_capture.h"
#include "zemravk_ip.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime.h"
#include "ztime_test.h"

namespace vk_switch {
namespace {

constexpr u32 kCoreClockHz = 375000000;
constexpr u32 kInitNru = 1;
constexpr u32 kAppInterface = 1;  // the forwarding-engine process
constexpr u32 kGetLinkState = 28;
constexpr u32 kGetTxStats = 14, kGetRxStats = 15;
constexpr size_t kTxCounters = 57, kRxCounters = 38;
constexpr u32 kSifSerdesConfig = 7;
// A port whose link needs a SerDes retune reports it on a later query.
constexpr int kLinkPolls = 3;
constexpr u8 kPhysPerPackage = 8;
// Error traces a step shows before it counts the rest.
constexpr size_t kTracesShown = 4;

// A function of the loaded libraries (access layer, driver, port objects), by
// its exported name.
template <typename F>
F loaded(void* lib, const char* name) {
  void* f = lib ? dlsym(lib, name) : nullptr;
  if (!f) f = dlsym(RTLD_DEFAULT, name);
  return reinterpret_cast<F>(f);
}
#define LOADED(lib, name) loaded<decltype(&::name)>(lib, #name)

// A port mode as the port objects name it, and the SerDes lanes it takes.
struct mode_name {
  u32 code;
  const char* name;
  u32 lanes;
};
constexpr mode_name kModeNames[] = {
    {3, "CAUI", 4},  {4, "OSGMII", 1}, {5, "QSGMII", 1},  {8, "SGMII", 1},   {10, "XFI", 1},
    {11, "XFI", 1},  {13, "XLAUI", 4}, {14, "USGMII", 1}, {15, "XLAUI2", 2}, {16, "25G", 1},
    {17, "SXI2", 1}, {18, "SXI4", 1},  {19, "DXI2", 1},   {20, "DXI4", 1},
};
const mode_name* mode_of(u32 code) {
  for (const mode_name& m : kModeNames)
    if (m.code == code) return &m;
  return nullptr;
}
// "10 XFI": the code with the name, since two codes share a name.
std::string name_of_mode(u32 code) {
  const mode_name* m = mode_of(code);
  return std::to_string(code) + " " + (m ? m->name : "?");
}

// The board's port speed codes.
struct speed_name {
  u32 code;
  const char* text;
};
constexpr speed_name kSpeeds[] = {{1, "10M"}, {2, "100M"},  {4, "1G"},   {8, "10G"},  {16, "2.5G"},
                                  {32, "5G"}, {62, "mGig"}, {64, "40G"}, {128, "25G"}};
std::string speed_text(u32 code) {
  for (const speed_name& s : kSpeeds)
    if (s.code == code) return s.text;
  return std::to_string(code);
}

// Where the frame counters sit in the MAC statistics records: received
// unicast, multicast and broadcast frames, and the same three sent.
constexpr size_t kRxFrameCounters[] = {12, 13, 14};
constexpr size_t kTxFrameCounters[] = {20, 21, 22};

// The ORVEN SerDes firmware, as the board keeps it: the placeholder image in
// its hexadecimal memory-image text.
constexpr const char* kPellanFirmware = "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog";
// The kernel command line the board configuration reads for a board id
// override: this switch has none.
constexpr const char* kKernelCommandLine = "console=ttyS0,115200 root=/dev/ram0\n";

// The driver's functions the bring-up calls, looked up once the variant's
// access layer and driver are loaded.
struct driver_fns {
  decltype(&::tev_asic_driver_create) driver_create = nullptr;
  decltype(&::asic_device_create) device_create = nullptr;
  decltype(&::asic_reg_field_read) field_read = nullptr;
  decltype(&::asic_reg_get_addr) get_addr = nullptr;
  decltype(&::tev_get_asic_family) family = nullptr;
  decltype(&::tev_get_asic_family_version) family_version = nullptr;
  decltype(&::tev_pre_init) pre_init = nullptr;
  decltype(&::tev_asic_clock_freq_adjust) clock_adjust = nullptr;
  decltype(&::tev_post_init) post_init = nullptr;
  decltype(&::tev_nug_get_mac_control_txenable) nug_tx = nullptr;
  decltype(&::tev_nug_get_mac_control_rxenable) nug_rx = nullptr;
};
// The port-object library's functions the bring-up calls.
struct port_fns {
  decltype(&::dev_port_create) create = nullptr;
  decltype(&::dev_port_init) init = nullptr;
  decltype(&::dev_port_start) start = nullptr;
  decltype(&::dev_port_stop) stop = nullptr;
  decltype(&::dev_port_command) command = nullptr;
  decltype(&::dev_port_mac_serdes_link) link = nullptr;
  decltype(&::dev_port_cleanup) cleanup = nullptr;
  decltype(&::dev_port_gpio_attach_phy_obj) gpio_attach = nullptr;
  decltype(&::dev_port_gpio_interrupt_handler) gpio_interrupt = nullptr;
};

FILE* g_debug_out = stdout;
// The port-object library's debug line ends its own line (its format
// carries no line end) and sits with the step's traces.
void print_debug_line(const char* format, u32 value) {
  std::string line = "      ";
  char text[160];
  snprintf(text, sizeof text, format, value);
  line += text;
  if (line.back() != '\n') line += '\n';
  fputs(line.c_str(), g_debug_out);
}

}  // namespace

struct bring_up::state {
  options opt;
  const switch_variant* v = nullptr;
  u32 handle = PLATFORM_ASIC_HANDLE_BASE + kAsic;  // the platform's handle of the ASIC
  std::unique_ptr<host::pellan_quads> nif_quads, sif_quads;
  void* host_ops = nullptr;
  unsigned failures = 0, expected_failures = 0;
  std::unique_ptr<VirtualClock> clock;
  std::unique_ptr<ZosFakeRoot> root;
  host::variant_libs libs;
  void* serdes = nullptr;
  std::string serdes_name;
  driver_fns drv;
  port_fns ops;
  std::vector<void*> asic_ops;  // the variant's ASIC-level steps, in order
  std::unique_ptr<serdes_bridge::bridge> br;
  std::unique_ptr<phykit::FakeMdioBus> bus;
  std::vector<port_row> ports;
  std::vector<step_row> steps;
  u32 global_init = 0;
  u32 profile = 0;
  unsigned stack_lanes = 0, stack_lanes_up = 0;
  unsigned sif_objects = 0, sif_objects_configured = 0;
  bool stack_programmed = true;
  switch_judge judge;      // the rules the outcome is judged by
  std::string unresolved;  // the first register the SerDes windows could not be placed at
  void (*own_dbgtell)(const char*, u32) = nullptr;  // the hook before ours
  std::vector<void*> port_objects;                  // MAC, SerDes and GPIO objects
  std::deque<phy_port> phys;
  uint64_t words_seen = 0;
  size_t traces_seen = 0;

  explicit state(options o) : opt(std::move(o)) {}

  // A function of the loaded libraries; a missing one is printed and clears
  // `complete`.
  template <typename F>
  void need(F& f, void* lib, const char* name, bool& complete) {
    f = loaded<F>(lib, name);
    if (f) return;
    fprintf(opt.out, "missing function %s in the %s libraries\n", name, v->name.data());
    complete = false;
  }
  bool bind_driver();
  bool bind_port_objects();
  // A function or table of the port-object library, null when it lacks it
  // (or the options take it as absent).
  template <typename F>
  F found(const char* name) const {
    for (const std::string& a : opt.absent)
      if (a == name) return nullptr;
    return loaded<F>(serdes, name);
  }

  // Register words written to the simulator since the last call.
  size_t words_written() {
    const uint64_t now = zemsim_test::write_count();
    const size_t n = static_cast<size_t>(now - words_seen);
    words_seen = now;
    return n;
  }
  double now_ms() const { return static_cast<double>(zt_now_us()) / 1000.0; }

  // A bring-up step: its status, the words it wrote and the simulated time.
  // A failure counts against the switch unless the variant expects it: that
  // one is marked and counted apart.
  u32 step(std::string_view name, u32 status, bool expected_to_fail = false) {
    const bool expected = status && expected_to_fail;
    if (expected)
      ++expected_failures;
    else if (status)
      ++failures;
    fprintf(opt.out, "  %-76.*s %-4u %8zu words %10.3f ms%s\n", static_cast<int>(name.size()), name.data(),
            status, words_written(), now_ms(), expected ? "  expected" : "");
    print_error_traces();
    fflush(opt.out);
    steps.push_back({std::string(name), status});
    return status;
  }
  // The error traces written since the last step.
  void print_error_traces() {
    const std::vector<VtlogRecord> records = vtlog_records();
    if (records.size() < traces_seen) traces_seen = 0;  // the capture was cleared
    size_t shown = 0, more = 0;
    for (size_t i = traces_seen; i < records.size(); ++i) {
      if (records[i].level != VTLOG_ERROR) continue;
      if (shown == kTracesShown) {
        ++more;
        continue;
      }
      ++shown;
      std::string_view text = records[i].text;
      while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      fprintf(opt.out, "      %.*s\n", static_cast<int>(text.size()), text.data());
    }
    if (more) fprintf(opt.out, "      (%zu more error traces)\n", more);
    traces_seen = records.size();
  }
  void note(const char* text) { fprintf(opt.out, "    %s\n", text); }

  int load();
  int refuse_device_id();
  int run();
  int make_models();
  int seed_held_resets();
  void asic_steps();
  void stack_serdes();
  std::string program_stack();
  bool board_has_stack_lanes() const;
  void show_stack_lanes();
  void bring_up_port(u32 port);
  void judge_port_queries(const port_row& row);
  u32 port_object(u32 type, void* cfg, void** obj);
  u32 start_mac(void* mac, const board_port& b);
  bool mac_enabled(const board_port& b) const;
  void answer_link(const board_port& p);
  void query_link(void* mac, port_row& row);
  void read_counters(void* mac, port_row& row);
  uintptr_t user_word() { return v->handle_user_word ? reinterpret_cast<uintptr_t>(&handle) : 0; }
  void bring_up_phys();
  bool phy_of_group(const port_row& row, u32 group) const;
  void* gpio_object(u8 pin, u32& status);
  void fail_phys(u32 group, const char* path, const char* why);
  void print_table() const;
  vk_switch::verdict verdict() const;
  void print_summary() const;
  void release();
  bool released = false;
};

bool bring_up::state::bind_driver() {
  bool complete = true;
  need(drv.driver_create, nullptr, "tev_asic_driver_create", complete);
  need(drv.device_create, nullptr, "asic_device_create", complete);
  need(drv.field_read, nullptr, "asic_reg_field_read", complete);
  need(drv.get_addr, nullptr, "asic_reg_get_addr", complete);
  need(drv.family, nullptr, "tev_get_asic_family", complete);
  need(drv.family_version, nullptr, "tev_get_asic_family_version", complete);
  need(drv.pre_init, nullptr, "tev_pre_init", complete);
  need(drv.clock_adjust, nullptr, "tev_asic_clock_freq_adjust", complete);
  need(drv.post_init, nullptr, "tev_post_init", complete);
  if (v->nug_macs) {
    need(drv.nug_tx, nullptr, "tev_nug_get_mac_control_txenable", complete);
    need(drv.nug_rx, nullptr, "tev_nug_get_mac_control_rxenable", complete);
  }
  judge.field_read = drv.field_read;
  need(judge.field_size, nullptr, "asic_reg_field_get_size", complete);
  return complete;
}

bool bring_up::state::bind_port_objects() {
  bool complete = true;
  need(ops.create, serdes, "dev_port_create", complete);
  need(ops.init, serdes, "dev_port_init", complete);
  need(ops.start, serdes, "dev_port_start", complete);
  need(ops.stop, serdes, "dev_port_stop", complete);
  need(ops.command, serdes, "dev_port_command", complete);
  need(ops.link, serdes, "dev_port_mac_serdes_link", complete);
  need(ops.cleanup, serdes, "dev_port_cleanup", complete);
  need(ops.gpio_attach, serdes, "dev_port_gpio_attach_phy_obj", complete);
  need(ops.gpio_interrupt, serdes, "dev_port_gpio_interrupt_handler", complete);
  if (v->models == serdes_models::ip_core_quads)
    need(judge.lane_params, serdes, "get_vendor_lane_params", complete);
  for (const asic_step& a : v->asic_steps) {
    void* f = nullptr;
    need(f, serdes, a.op, complete);
    asic_ops.push_back(f);
  }
  return complete;
}

// The port-object library the board configuration maps the device id to
// must be the variant's: another variant's library would run on this
// variant's driver and register database. Refused before any library call.
int bring_up::state::refuse_device_id() {
  const device_id_check c = check_device_id(*v, opt.device_id, tolv_serdes_get_lib_str);
  serdes_name = c.own;
  if (!c.names_library()) {
    fprintf(opt.out, "no port-object library for device id %u: the switch cannot be brought up\n",
            opt.device_id);
    return 1;
  }
  if (!c.other_variant()) return 0;
  fprintf(opt.out, "%s\n", c.refusal(v->name).c_str());
  return 1;
}

int bring_up::state::load() {
  v = switch_variant_of(opt.variant);
  if (!v) {
    fprintf(opt.out, "no switch of variant %s\n", opt.variant.c_str());
    return 1;
  }
  judge.v = v;
  judge.profile = &profile;
  if (!opt.device_id) opt.device_id = v->device_id;
  if (!opt.board) opt.board = v->board;
  fprintf(opt.out, "%s switch bring-up: board %u, device id %u, register simulator\n", v->name.data(),
          opt.board, opt.device_id);
  if (int rc = refuse_device_id()) return rc;
  clock = std::make_unique<VirtualClock>(0);
  root = std::make_unique<ZosFakeRoot>();
  root->write_file("/proc/cmdline", kKernelCommandLine);
  if (opt.firmware) {
    root->write_file("/usr/lykos/conf/zemravk_ip.bin",
                     std::string(reinterpret_cast<const char*>(zemravk_ip), zemravk_ip_len));
    root->write_file(kPellanFirmware,
                     host::pellan_image_text(pellan_fw_placeholder, pellan_fw_placeholder_len));
  }
  root->make_dirs("/tmp/serdes_asic_key_dir");
  unsetenv("SW_TARVO_BASE");
  etpsim::clear_clock_and_output();

  bus = std::make_unique<phykit::FakeMdioBus>();
  route_phys_to(bus.get());
  bus->page_by_register();
  const std::string variant(v->name);
  if (!libs.load(opt.lib_dir, variant)) {
    fprintf(opt.out, "cannot load the %s libraries: %s\n", variant.c_str(), libs.error.c_str());
    return 1;
  }
  if (!bind_driver()) return 1;
  words_written();
  step("driver object created", drv.driver_create());
  step("device created (simulator access)",
       drv.device_create(kAsic, 0, kAsic, 0, host::sim_window(kAsic), opt.device_id, ASIC_ACCESS_SIM));
  if (const tev_status st = host::seed_device_id(kAsic, opt.device_id))
    step("SupDeviceId seeded in the simulator (asic_write_raw)", st);
  u32 device_type = 0;
  const kel_field_ref& ft = fld::SupDeviceId_deviceType;
  step("SupDeviceId.deviceType read",
       drv.field_read(kAsic, 0, 0, 0, 0, ft.reg, ft.index, ft.id, sizeof device_type, &device_type));
  const char* family = drv.family(kAsic);
  fprintf(opt.out, "    device type %u: family member %s, family version %u\n", device_type,
          family ? family : "(unknown)", drv.family_version(kAsic));
  host::answer_dff_handshakes(kAsic);
  step(opt.zero_fill ? "pre-initialisation (memories, NRU statistics)" : "pre-initialisation (no zero-fill)",
       drv.pre_init(kAsic, opt.zero_fill ? 0 : 1, kInitNru));
  step("core clock adjusted to 375 MHz", drv.clock_adjust(kAsic, kCoreClockHz));
  step("post-initialisation", drv.post_init(kAsic));

  char name[64] = "";
  if (tolv_serdes_get_lib_str(device_type, 0, 0, name, sizeof name) != 0 || serdes_name != name) {
    fprintf(opt.out, "the ASIC reads device type %u, which names no %s: the switch cannot be brought up\n",
            device_type, serdes_name.c_str());
    return 1;
  }
  if (*v->host_operations) {
    host_ops = dlopen((opt.lib_dir + "/" + v->host_operations).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!host_ops) {
      fprintf(opt.out, "cannot load the host's driver operations: %s\n", dlerror());
      return 1;
    }
  }
  serdes = dlopen((opt.lib_dir + "/" + name).c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!serdes) {
    fprintf(opt.out, "cannot load %s: %s\n", name, dlerror());
    return 1;
  }
  fprintf(opt.out, "  port-object library %s loaded for device id %u\n", name, device_type);
  if (!bind_port_objects()) return 1;
  g_debug_out = opt.out;
  own_dbgtell = dev_dbgtell;
  dev_dbgtell = print_debug_line;
  if (int rc = make_models()) return rc;
  return seed_held_resets();
}

// The SerDes models of the variant; non-zero when the simulator cannot stand
// for the SerDes as the silicon would (printed).
int bring_up::state::make_models() {
  switch (v->models) {
    case serdes_models::pellan_quads:
      nif_quads = std::make_unique<host::pellan_quads>(kAsic, host::pellan_quads::side::nif);
      sif_quads = std::make_unique<host::pellan_quads>(kAsic, host::pellan_quads::side::sif);
      judge.nif_quads = nif_quads.get();
      judge.sif_quads = sif_quads.get();
      return 0;
    case serdes_models::channel_slices:
      host::answer_channel_training(kAsic);
      return 0;
    case serdes_models::ip_core_quads:
      break;
  }
  // The bridge places its hooks at the registers' addresses as it attaches:
  // one it cannot place would hook address 0.
  br = std::make_unique<serdes_bridge::bridge>([this](u32 asic, u16 reg_id) {
    u32 address = 0;
    const tev_status st = drv.get_addr(asic, 0, 0, 0, 0, reg_id, &address);
    if (st != ERR_ASIC_SW_OK && unresolved.empty())
      unresolved =
          "asic_reg_get_addr answered " + std::to_string(st) + " for register id " + std::to_string(reg_id);
    return host::sim_address(asic, address);
  });
  br->attach(kAsic);
  judge.br = br.get();
  if (!unresolved.empty()) {
    fprintf(opt.out, "the SerDes windows cannot be placed: %s: the switch cannot be brought up\n",
            unresolved.c_str());
    return 1;
  }
  make_profile8_models(*br, kAsic);
  return 0;
}

// The resets the silicon comes out of power-on with held, seeded in the
// simulator before the bring-up: every variant's SIF PMA transmit and
// receive resets. A release that does not reach the register leaves its
// lane held. Non-zero (printed) when the simulator did not take the seed.
int bring_up::state::seed_held_resets() {
  if (const std::string why = host::hold_sif_pma_resets(kAsic); !why.empty()) {
    fprintf(opt.out,
            "the simulator did not take the held SIF PMA resets: %s: the switch cannot be brought up\n",
            why.c_str());
    return 1;
  }
  return 0;
}

int bring_up::state::run() {
  tolv_config_set_my_board_id(opt.board);
  const char* model = tolv_config_get_board_model_string(opt.board);
  const u32 num_ports = tolv_config_get_num_ports(opt.board);
  fprintf(opt.out, "  board %u: model %s, %u ports\n", opt.board, model ? model : "(none)", num_ports);
  u32* user_data = &profile;
  tolv_config_fill_dev_port_user_data(opt.board, 1, &user_data);
  fprintf(opt.out, "  SerDes profile %u (the board's class code)\n", profile);

  words_written();
  asic_steps();
  stack_serdes();

  for (u32 port = 1; port <= num_ports; ++port) bring_up_port(port);
  const auto none = [&](auto answered) {
    return !ports.empty() && std::none_of(ports.begin(), ports.end(), answered);
  };
  if (none([](const port_row& r) { return r.link >= 0; }))
    note("MAC link-state command: not answered by this library, link not shown");
  if (none([](const port_row& r) { return r.rx_frames >= 0; }))
    note("MAC statistics commands: not answered by this library, counters not shown");
  bring_up_phys();
  print_table();
  print_summary();
  return 0;
}

// The port-object library's ASIC-level steps, each printed; a failure goes on.
void bring_up::state::asic_steps() {
  dev_asic_cfg cfg{};
  cfg.asic = kAsic;
  cfg.profile = &profile;
  for (size_t i = 0; i < v->asic_steps.size(); ++i) {
    const asic_step& a = v->asic_steps[i];
    u32 st = 0;
    if (a.call == asic_call::asic_and_profile)
      st = reinterpret_cast<u32 (*)(u32, const dev_asic_cfg*)>(asic_ops[i])(kAsic, &cfg);
    else
      st = reinterpret_cast<u32 (*)(u32)>(asic_ops[i])(handle);
    // Judged right after the step, before later steps change what it left.
    const step_failure failed = st ? judge.judge_asic_failure(a, st) : step_failure{};
    char name[96];
    snprintf(name, sizeof name, "%s (%s)", a.label, a.op);
    global_init |= step(name, st, failed.expected);
    if (st) note(failed.note.c_str());
  }
}

// The stack SerDes objects, then their SerDes programmed at the stack speed,
// then the stack lanes as the models and the PMA resets hold them. A library
// that cannot program the stack of a board that has stack lanes fails the
// stack.
void bring_up::state::stack_serdes() {
  const std::string why = program_stack();
  if (!why.empty()) {
    if (!board_has_stack_lanes()) {
      fprintf(opt.out, "    %s: the board has no stack lanes, skipped\n", why.c_str());
      return;
    }
    ++failures;
    stack_programmed = false;
    fprintf(opt.out, "  stack SerDes not programmed: %s\n", why.c_str());
  }
  show_stack_lanes();
}

// The board's stack configuration enables RACs (255: it has none).
bool bring_up::state::board_has_stack_lanes() const {
  const u32 racs = tolv_config_get_stackcfg_max_racs_to_enable(opt.board);
  return racs != 0 && racs != 255;
}

// The stack SerDes objects, then their SerDes at the stack speed: by the
// sequence update over the first object, or by the SerDes configuration
// command to each object. "" when the library did it, else what it lacks.
std::string bring_up::state::program_stack() {
  using init_objects_fn = s32 (*)(u32);
  using seq_update_fn = s32 (*)(u8*, u32);
  using port_count_fn = s32 (*)();
  auto init_objects = found<init_objects_fn>("zmra_serdes_init_dev_objects");
  if (!init_objects) return "zmra_serdes_init_dev_objects is not in this library";
  step("stack SerDes objects (zmra_serdes_init_dev_objects)", static_cast<u32>(init_objects(kAppInterface)));
  u8 asic = kAsic;
  const u32 speed = tolv_config_get_sif_mode(opt.board);
  if (v->sif == sif_road::sequence_update) {
    auto seq_update = found<seq_update_fn>("zmra_sif_serdes_seq_update");
    if (!seq_update) return "zmra_sif_serdes_seq_update is not in this library";
    char name[96];
    snprintf(name, sizeof name, "stack SerDes sequence at stack speed %u (zmra_sif_serdes_seq_update)",
             speed);
    // The sequence answers 0 whatever its SIF configuration command did: the
    // lanes are judged from the models.
    step(name, static_cast<u32>(seq_update(&asic, speed)));
    return "";
  }
  auto* sif = found<void***>("dev_sif");  // the table's address
  if (!sif || !*sif) return "no SIF objects: the library has no dev_sif table";
  auto count = found<port_count_fn>("zmra_serdes_get_sif_port_ct");
  if (!count) return "no SIF objects: zmra_serdes_get_sif_port_ct is not in this library";
  const s32 objects = count();
  if (objects <= 0) return "no SIF objects: zmra_serdes_get_sif_port_ct answered " + std::to_string(objects);
  for (s32 i = 0; i < objects; ++i) {
    dev_port_sif_serdes_req in{speed, &asic};
    dev_port_cmd_req req{kSifSerdesConfig, &in, nullptr};
    char name[80];
    snprintf(name, sizeof name, "SIF object %d: SerDes configuration at stack speed %u (command 7)", i,
             speed);
    ++sif_objects;
    if (!step(name, (*sif)[i] ? ops.command((*sif)[i], &req) : u32{DEV_PORT_NO_MEMORY}))
      ++sif_objects_configured;
  }
  return "";
}

// The board's stack lanes (four per RAC it enables, as the library counts
// its SIF ports) are the last lanes behind the SIF window: SIF quads 1 and 2
// of the VK profile (quad 0 stays unloaded), both pellan SIF quads of ORVEN,
// VN's eight stack-lane slots. Each is judged as a network port's lanes
// are, from the models and the PMA resets.
void bring_up::state::show_stack_lanes() {
  using port_count_fn = s32 (*)();
  auto count = found<port_count_fn>("zmra_serdes_get_sif_port_ct");
  const s32 lanes = count ? count() : -1;
  const u32 window = static_cast<u32>(v->sif_pma_channels.size());
  if (lanes <= 0 || static_cast<u32>(lanes) > window) {
    ++failures;
    note("the board gives no stack lanes within the SIF window: the stack lanes cannot be judged");
    return;
  }
  const u32 first = window - static_cast<u32>(lanes);
  std::string down;
  for (u32 lane = first; lane < window; ++lane) {
    ++stack_lanes;
    if (judge.stack_lane_up(lane)) {
      ++stack_lanes_up;
    } else {
      ++failures;
      down += ' ';
      down += std::to_string(lane);
    }
  }
  const bool orven = v->models == serdes_models::pellan_quads;
  fprintf(opt.out, "    stack lanes %u to %u: %u of %u %s%s%s\n", first, window - 1, stack_lanes_up,
          stack_lanes, orven ? "out of reset" : "up",
          down.empty() ? ""
          : orven      ? "; in reset:"
                       : "; down:",
          down.c_str());
}

u32 bring_up::state::port_object(u32 type, void* cfg, void** obj) {
  const dev_port_create_req req{type, user_word()};
  if (u32 st = ops.create(obj, &req)) return st;
  port_objects.push_back(*obj);
  return ops.init(*obj, cfg);
}

// The MAC start, after the variant's receive preamble select 1 where the
// port's mode needs it.
u32 bring_up::state::start_mac(void* mac, const board_port& b) {
  if (needs_preamble_select(b.mode) && v->preamble_command && opt.preamble_select) {
    u32 out = 0;
    dev_port_cmd_req req{v->preamble_command, nullptr, &out};
    if (u32 st = ops.command(mac, &req)) return st;
  }
  return ops.start(mac);
}

// Whether the port's MAC is on as the link partner needs it, as the
// simulator's words say: the NUG's lane MAC of a multi-gig port where the
// variant has one, else the NIF MAC. A multi-gig port's PCS lane comes up
// with transmit and receive on; a GE port's auto-negotiation with transmit
// on (the VK libraries hold the GE receive off on some SerDes profiles until
// the host sets the negotiated speed).
bool bring_up::state::mac_enabled(const board_port& b) const {
  if (ge_mode(b.mode)) return judge.field_is(fld::NifMacControl_transmitEn, b.mac_port, 1);
  if (v->nug_macs) {
    u32 tx = 0, rx = 0;
    return drv.nug_tx(kAsic, kCore, b.nug, b.mac_port % 32, 0, &tx) == ERR_ASIC_SW_OK &&
           drv.nug_rx(kAsic, kCore, b.nug, b.mac_port % 32, 0, &rx) == ERR_ASIC_SW_OK && tx && rx;
  }
  return judge.field_is(fld::NifMacControl_transmitEn, b.mac_port, 1) &&
         judge.field_is(fld::NifMacControl_receiveEn, b.mac_port, 1);
}

// The link partner: it raises what the link-state query reads, the GE MAC's
// auto-negotiated link status and the receive PCS lane of the port's NUG
// data lane (the NUG is its TLA), only for a port the libraries brought up.
void bring_up::state::answer_link(const board_port& row) {
  if (!judge.network_lanes_up(row) || !mac_enabled(row)) return;
  constexpr u32 kUp = 1;
  // A link the partner could not raise reads down: the port fails with it.
  auto raise = [&](const char* field, std::string why) {
    if (!why.empty()) fprintf(opt.out, "    link partner: %s not raised: %s\n", field, why.c_str());
  };
  raise("NifAutoNegStatus.linkStatus",
        host::set_status_field(kAsic, fld::NifAutoNegStatus_linkStatus, 0, row.mac_port, kUp));
  // A variant without the NUG's lane MACs has no NUG status to raise.
  const u32 data_lane = row.mac_port % 32;
  constexpr auto& lane_up =
      fld::Nug_kvrn3_pcsrx_csr32_kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_status_pcsRxLane_up;
  if (v->nug_macs && data_lane < std::size(lane_up))
    raise("the NUG receive lane-up status",
          host::set_status_field(kAsic, lane_up[data_lane], static_cast<u8>(row.nug), 0, kUp));
}
// The MAC object's link state by its query command, with the command's
// status and the status word it hands back; -1 when either is non-zero or
// the command leaves the answer untouched (a library without the query).
void bring_up::state::query_link(void* mac, port_row& row) {
  constexpr u32 kUnanswered = ~0u;
  row.link = -1;
  for (int poll = 0; poll < kLinkPolls; ++poll) {
    u32 link = kUnanswered, word = 0;
    dev_port_cmd_req req{kGetLinkState, &link, &word};
    row.link_status = ops.command(mac, &req);
    row.link_word = word;
    if (row.link_status || row.link_word || link == kUnanswered) return;
    row.link = link;
    if (link == 1) return;
  }
}

// The MAC's frames received and sent by its statistics commands: the
// unicast, multicast and broadcast frame counters (the simulator carries no
// traffic: they read 0).
void bring_up::state::read_counters(void* mac, port_row& row) {
  // The command answers its read's status in the output word.
  auto read = [&](u32 code, size_t count, std::span<const size_t> frames, u32& status) -> long long {
    constexpr u64 kUnanswered = ~0ull;
    std::vector<u64> counters(count, kUnanswered);
    u32 read_status = 0;
    dev_port_cmd_req req{code, counters.data(), &read_status};
    status = ops.command(mac, &req);
    if (!status) status = read_status;
    if (status || counters.front() == kUnanswered) return -1;
    u64 sum = 0;
    for (size_t k : frames) sum += counters[k];
    return static_cast<long long>(sum);
  };
  row.tx_frames = read(kGetTxStats, kTxCounters, kTxFrameCounters, row.tx_status);
  row.rx_frames = read(kGetRxStats, kRxCounters, kRxFrameCounters, row.rx_status);
}

void bring_up::state::bring_up_port(u32 port) {
  const board_port b = board_port_of(opt.board, port);
  port_row row;
  row.lpn = port;
  row.mac_port = b.mac_port;
  row.lane = b.lane;
  row.mode = b.mode;
  row.speed = b.speed;
  dev_port_mac_cfg mcfg = mac_cfg_of(b, v->mac_lane_words);
  dev_port_serdes_cfg scfg = serdes_cfg_of(b, &profile);

  void *mac = nullptr, *sd = nullptr;
  const u32 statuses[] = {
      port_object(DEV_PORT_TYPE_MAC, &mcfg, &mac),
      port_object(DEV_PORT_TYPE_SERDES, &scfg, &sd),
  };
  for (u32 st : statuses)
    if (st && !row.status) row.status = st;
  row.has_phy = tolv_config_is_port_phy_supported(opt.board, port, 0) != 0;
  char name[160];
  if (!row.status) {
    const u32 linked = ops.link(mac, sd);
    // VN starts the SerDes first: its start brings the clock slices and
    // the lane's channel up, which the MAC start then resets around.
    u32 mac_start = 0, serdes_start = 0;
    if (v->serdes_first) {
      serdes_start = ops.start(sd);
      mac_start = start_mac(mac, b);
    } else {
      mac_start = start_mac(mac, b);
      serdes_start = ops.start(sd);
    }
    const u32 mac_stop = ops.stop(mac);
    for (u32 st : {linked, mac_start, serdes_start, mac_stop})
      if (st && !row.status) row.status = st;
    // A port whose start or stop failed has no link to earn.
    if (!row.status) answer_link(b);
    query_link(mac, row);
    read_counters(mac, row);
    const std::string mode = name_of_mode(row.mode);
    char starts[64];
    if (v->serdes_first)
      snprintf(starts, sizeof starts, "SerDes start %u, MAC start %u", serdes_start, mac_start);
    else
      snprintf(starts, sizeof starts, "MAC start %u, SerDes start %u", mac_start, serdes_start);
    snprintf(name, sizeof name, "port %u (MAC %u, lane %u, %s): objects linked %u, %s, MAC stop %u:", port,
             row.mac_port, row.lane, mode.c_str(), linked, starts, mac_stop);
  } else {
    snprintf(name, sizeof name, "port %u (MAC %u): objects not made", port, row.mac_port);
  }
  step(name, row.status);
  judge_port_queries(row);
  ports.push_back(row);
}

// The port's link-state query and statistics reads after its steps: each
// that failed is printed and counted; a link left down by steps that all
// passed is too (a port whose steps failed has no link to earn).
void bring_up::state::judge_port_queries(const port_row& row) {
  char text[160];
  auto failed = [&] {
    ++failures;
    note(text);
  };
  switch (reading_of(row)) {
    case link_reading::query_failed:
      snprintf(text, sizeof text, "link-state query failed: command %u answered %u, status word %u",
               kGetLinkState, row.link_status, row.link_word);
      failed();
      break;
    case link_reading::unanswered:
      snprintf(text, sizeof text, "link-state query not answered: the link is not known, the port is not up");
      if (!row.status) failed();
      break;
    case link_reading::down:
      snprintf(text, sizeof text, "link down: the port did not come up");
      if (!row.status) failed();
      break;
    case link_reading::other_word:
      snprintf(text, sizeof text, "link word %lld is not up (1): the port is not up", row.link);
      if (!row.status) failed();
      break;
    case link_reading::up:
      break;
  }
  for (const auto& [what, code, st] : {std::tuple{"transmit", kGetTxStats, row.tx_status},
                                       std::tuple{"receive", kGetRxStats, row.rx_status}}) {
    if (!st) continue;
    snprintf(text, sizeof text, "%s statistics read failed: command %u answered %u", what, code, st);
    failed();
  }
}

// Whether the board hangs the port's PHY on the driver group.
bool bring_up::state::phy_of_group(const port_row& row, u32 group) const {
  return row.has_phy && tolv_config_get_port_phy_driver_group_type(opt.board, row.lpn, 0) ==
                            tolv_config_get_phy_driver_group_type(opt.board, group);
}

// A PHY plug-in that cannot be used fails each port of its group.
void bring_up::state::fail_phys(u32 group, const char* path, const char* why) {
  fprintf(opt.out, "  PHY driver %s cannot be loaded: %s\n", path, why);
  for (port_row& row : ports) {
    if (!phy_of_group(row, group)) continue;
    row.phy = path;
    row.phy_status = EPHY_FAIL;
    char name[96];
    snprintf(name, sizeof name, "PHY of port %u: no driver", row.lpn);
    step(name, row.phy_status);
  }
}

namespace {
// A PHY or GPIO step's status as printed: "-" for a step not run.
std::string step_text(const std::optional<u32>& status) { return status ? std::to_string(*status) : "-"; }
}  // namespace

// The GPIO object that carries a PHY package's interrupts, created and
// initialised as a step; null when either failed (its status in `status`).
void* bring_up::state::gpio_object(u8 pin, u32& status) {
  void* gpio = nullptr;
  const dev_port_create_req req{DEV_PORT_TYPE_GPIO, user_word()};
  dev_port_gpio_cfg cfg{pin, kPhysPerPackage, {}, 0, kAsic};
  const u32 created = ops.create(&gpio, &req);
  if (created == DEV_PORT_OK && gpio) port_objects.push_back(gpio);
  std::optional<u32> init;
  if (created == DEV_PORT_OK && gpio) init = ops.init(gpio, &cfg);
  status = created != DEV_PORT_OK ? created : !gpio ? u32{DEV_PORT_NO_MEMORY} : *init;
  char name[96];
  snprintf(name, sizeof name, "GPIO %u object (PHY interrupts): create %u, init %s", pin, created,
           step_text(init).c_str());
  step(name, status);
  return status ? nullptr : gpio;
}

void bring_up::state::bring_up_phys() {
  const u32 groups = tolv_config_get_phy_driver_group_count(opt.board);
  for (u32 g = 0; g < groups && g != 255; ++g) {
    const char* path = tolv_config_get_phy_driver_path(opt.board, g, 0);
    if (!path) continue;
    void* plugin = dlopen((opt.lib_dir + "/" + path).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!plugin) {
      const char* why = dlerror();
      fail_phys(g, path, why ? why : "not loaded");
      continue;
    }
    auto create =
        reinterpret_cast<dev_ephy_obj* (*)(const dev_ephy_create_args*)>(dlsym(plugin, "dev_ephy_create"));
    if (!create) {
      fail_phys(g, path, "no dev_ephy_create");
      continue;
    }
    // One GPIO object per PHY package carries its ports' interrupts.
    struct gpio_slot {
      void* obj;
      u32 status;
    };
    std::vector<gpio_slot> gpios;
    for (port_row& row : ports) {
      if (!phy_of_group(row, g)) continue;
      const u32 package = tolv_config_get_phy_group(opt.board, row.lpn, 0);
      while (gpios.size() <= package) {
        gpio_slot& slot = gpios.emplace_back();
        slot.obj = gpio_object(static_cast<u8>(gpios.size() - 1), slot.status);
      }
      phy_port& p = phys.emplace_back();
      layout_phy(p, opt.board, row.lpn, static_cast<u8>(package), *bus);
      row.phy = path;
      const phy_steps made = bring_up_phy(p, create);
      // The attach to the GPIO object answers nothing: it refuses (traced) a
      // GPIO object whose init failed and a PHY entry outside the object's
      // table, so the host attaches only where neither holds and counts
      // either as the attach's failure.
      std::optional<u32> attached;
      if (p.obj && !made.first_failure()) {
        attached = gpios[package].status                  ? gpios[package].status
                   : p.desc.port_index >= kPhysPerPackage ? u32{DEV_PORT_BAD_ARGUMENT}
                                                          : 0;
        dev_port_gpio_attach_req attach{0, p.desc.port_index, {}, gpios[package].obj};
        if (!*attached) ops.gpio_attach(p.obj, &attach);
      }
      row.phy_status = made.first_failure();
      if (!row.phy_status) row.phy_status = attached.value_or(0);
      char name[160];
      snprintf(
          name, sizeof name, "PHY of port %u at MDIO %u.%u: create %s, attach %s, init %s, GPIO %u attach %s",
          row.lpn, p.desc.mdio_port, p.desc.phy_port, step_text(made.create).c_str(),
          step_text(made.attach).c_str(), step_text(made.init).c_str(), package, step_text(attached).c_str());
      step(name, row.phy_status);
    }
    for (size_t i = 0; i < gpios.size(); ++i) {
      char name[64];
      snprintf(name, sizeof name, "GPIO %zu interrupt handler", i);
      if (gpios[i].obj)
        step(name, ops.gpio_interrupt(gpios[i].obj));
      else
        fprintf(opt.out, "  %s: not run, the GPIO object failed\n", name);
    }
  }
  // A PHY the board gives a port but no driver group of it names.
  for (port_row& row : ports) {
    if (!row.has_phy || !row.phy.empty()) continue;
    row.phy_status = EPHY_FAIL;
    char name[96];
    snprintf(name, sizeof name, "PHY of port %u: no driver group names it", row.lpn);
    step(name, row.phy_status);
  }
}

namespace {
// A frame count, or what the command answered instead.
std::string counter_text(long long frames, u32 status) {
  if (frames >= 0) return std::to_string(frames);
  return status ? "st " + std::to_string(status) : "-";
}

// A port's link column: the MAC object's answer, up (word 1) or down (word
// 0) as it read the simulator (whose link partner raises the link only for a
// port the libraries brought up), any other word as read, "-" when the
// command was not answered, "st N" when it failed with status N or handed
// back the status word N.
std::string link_text(const port_row& r) {
  switch (reading_of(r)) {
    case link_reading::query_failed:
      return "st " + std::to_string(r.link_status ? r.link_status : r.link_word);
    case link_reading::unanswered:
      return "-";
    case link_reading::down:
      return "down";
    case link_reading::up:
      return "up";
    case link_reading::other_word:
      break;
  }
  return std::to_string(r.link);
}
}  // namespace

void bring_up::state::print_table() const {
  fprintf(opt.out, "\n  %-5s %-9s %-6s %-6s %-6s %-9s %-9s %-6s %-6s %s\n", "port", "mode", "lanes", "speed",
          "link", "rx frames", "tx frames", "status", "result", "PHY");
  for (const port_row& r : ports) {
    const std::string link = link_text(r);
    char phy[64] = "-";
    if (!r.phy.empty())
      snprintf(phy, sizeof phy, "%s %s", r.phy.c_str(), r.phy_status ? "failed" : "ready");
    else if (r.has_phy)
      snprintf(phy, sizeof phy, "no driver");
    const mode_name* m = mode_of(r.mode);
    fprintf(opt.out, "  %-5u %-9s %-6u %-6s %-6s %-9s %-9s %-6u %-6s %s\n", r.lpn,
            name_of_mode(r.mode).c_str(), m ? m->lanes : 0u, speed_text(r.speed).c_str(), link.c_str(),
            counter_text(r.rx_frames, r.rx_status).c_str(), counter_text(r.tx_frames, r.tx_status).c_str(),
            r.status, port_up(r) ? "up" : "failed", phy);
  }
  fprintf(
      opt.out,
      "  status: 0 every step passed, else the first failing step's port status (2 bad argument or "
      "refused, 7 a failed register access);\n"
      "  frames: unicast, multicast and broadcast frames by the statistics commands; \"st N\": the command "
      "failed with N;\n"
      "  result: up when the port's steps, its link, its statistics reads and its PHY (where it has one) all "
      "passed, else failed\n");
}

vk_switch::verdict bring_up::state::verdict() const {
  vk_switch::verdict out;
  out.ports = ports.size();
  for (const port_row& r : ports) {
    out.ports_up += port_up(r);
    out.phys_failed += !phy_ready(r);
  }
  out.stack_lanes = stack_lanes;
  out.stack_lanes_up = stack_lanes_up;
  out.sif_objects = sif_objects;
  out.sif_objects_configured = sif_objects_configured;
  out.stack_programmed = stack_programmed;
  out.failed_steps = failures;
  out.expected_failures = expected_failures;
  return out;
}

void bring_up::state::print_summary() const {
  const vk_switch::verdict judged = verdict();
  std::string stack;
  if (judged.stack_lanes)
    stack += std::to_string(judged.stack_lanes_up) + " of " + std::to_string(judged.stack_lanes) +
             " stack lanes up, ";
  if (judged.sif_objects)
    stack += std::to_string(judged.sif_objects_configured) + " of " + std::to_string(judged.sif_objects) +
             " SIF objects configured, ";
  if (!judged.stack_programmed) stack += "stack SerDes not programmed, ";
  fprintf(opt.out,
          "summary: %zu of %zu ports up, %zu ports failed, %u PHYs failed, %s%u step(s) failed, %u expected "
          "failure(s)\n",
          judged.ports_up, judged.ports, judged.ports - judged.ports_up, judged.phys_failed, stack.c_str(),
          judged.failed_steps, judged.expected_failures);
}

void bring_up::state::release() {
  if (released) return;
  released = true;
  for (phy_port& p : phys) release_phy(p);
  if (ops.cleanup) {
    unsigned failed = 0;
    u32 first = 0;
    for (void* obj : port_objects)
      if (const u32 st = ops.cleanup(&obj); st && !failed++) first = st;
    if (failed) {
      failures += failed;
      fprintf(opt.out, "  port object clean-up (dev_port_cleanup): %u of %zu failed, the first with %u\n",
              failed, port_objects.size(), first);
    }
  }
  port_objects.clear();
  if (own_dbgtell) dev_dbgtell = own_dbgtell;
  route_phys_to(nullptr);
  judge = switch_judge{};
  bus.reset();
  br.reset();
  nif_quads.reset();
  sif_quads.reset();
}

bring_up::bring_up(options opt) : s_(std::make_unique<state>(std::move(opt))) {}
bring_up::~bring_up() { s_->release(); }
int bring_up::load() { return s_->load(); }
int bring_up::run() { return s_->run(); }
serdes_bridge::bridge& bring_up::bridge() { return *s_->br; }
host::pellan_quads& bring_up::pellan(bool sif) { return sif ? *s_->sif_quads : *s_->nif_quads; }
unsigned bring_up::failures() const { return s_->failures; }
verdict bring_up::verdict() const { return s_->verdict(); }
int bring_up::exit_status() const { return s_->verdict().passed() ? 0 : 1; }
void bring_up::release() { s_->release(); }
unsigned bring_up::expected_failures() const { return s_->expected_failures; }
unsigned bring_up::stack_lanes_up() const { return s_->stack_lanes_up; }
phykit::FakeMdioBus& bring_up::mdio() { return *s_->bus; }
void* bring_up::serdes_library() const { return s_->serdes; }
const std::vector<port_row>& bring_up::ports() const { return s_->ports; }
const std::vector<void*>& bring_up::port_objects() const { return s_->port_objects; }
u32 bring_up::global_init_status() const { return s_->global_init; }
const std::vector<bring_up::step_row>& bring_up::steps() const { return s_->steps; }

}  // namespace vk_switch
