#include "vk_switch.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>

#include "dev_asic.h"
#include "dev_asic_entry.h"
#include "dev_port.h"
#include "dev_port_cmd.h"
#include "dev_port_gpio.h"
#include "dev_port_nif.h"
#include "dev_port_stack.h"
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
#include "serdes_bridge.h"
#include "sim_answers.h"
#include "sim_clock.h"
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

constexpr u32 kAsic = 0;
constexpr u32 kCore = 0;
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

struct mode_name {
  u32 code;
  const char* name;
};
constexpr mode_name kModeNames[] = {{4, "OSGMII"}, {5, "QSGMII"}, {8, "SGMII"},  {10, "XFI"},
                                    {11, "XFI"},   {13, "XLAUI"}, {14, "USGMII"}};

// The ORVEN SerDes firmware, as the board keeps it: the placeholder image in
// its hexadecimal memory-image text.
constexpr const char* kPellanFirmware = "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog";
const char* name_of_mode(u32 code) {
  for (const mode_name& m : kModeNames)
    if (m.code == code) return m.name;
  return "?";
}

}  // namespace

struct bring_up::state {
  options opt;
  const switch_variant* v = nullptr;
  u32 handle = PLATFORM_ASIC_HANDLE_BASE + kAsic;  // the platform's handle of the ASIC
  std::unique_ptr<host::pellan_quads> nif_quads, sif_quads;
  void* host_ops = nullptr;
  unsigned failures = 0;
  std::unique_ptr<VirtualClock> clock;
  std::unique_ptr<ZosFakeRoot> root;
  host::variant_libs libs;
  void* serdes = nullptr;
  std::unique_ptr<serdes_bridge::bridge> br;
  std::unique_ptr<phykit::FakeMdioBus> bus;
  std::vector<port_row> ports;
  std::vector<step_row> steps;
  u32 global_init = 0;
  u32 profile = 0;
  std::vector<void*> port_objects;  // MAC, SerDes and GPIO objects
  std::deque<phy_port> phys;
  uint64_t words_seen = 0;
  size_t traces_seen = 0;

  explicit state(options o) : opt(std::move(o)) {}

  template <typename F>
  F fn(const char* name) const {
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
  // A failure counts against the switch unless the variant expects it.
  u32 step(std::string_view name, u32 status, bool expected_to_fail = false) {
    if (status && !expected_to_fail) ++failures;
    fprintf(opt.out, "  %-76.*s %-4u %8zu words %10.3f ms\n", static_cast<int>(name.size()), name.data(),
            status, words_written(), now_ms());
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
      fprintf(opt.out, "      %s\n", records[i].text.c_str());
    }
    if (more) fprintf(opt.out, "      (%zu more error traces)\n", more);
    traces_seen = records.size();
  }
  void note(const char* text) { fprintf(opt.out, "    %s\n", text); }

  int load();
  int run();
  void make_models();
  void asic_steps();
  void stack_serdes();
  void bring_up_port(u32 port);
  u32 port_object(u32 type, void* cfg, void** obj);
  void answer_link(const board_port& p);
  void query_link(void* mac, port_row& row);
  void read_counters(void* mac, port_row& row);
  uintptr_t user_word() { return v->handle_user_word ? reinterpret_cast<uintptr_t>(&handle) : 0; }
  void bring_up_phys();
  void print_table() const;
  void release();
};

int bring_up::state::load() {
  v = switch_variant_of(opt.variant);
  if (!v) {
    fprintf(opt.out, "no switch of variant %s\n", opt.variant.c_str());
    return 1;
  }
  if (!opt.device_id) opt.device_id = v->device_id;
  if (!opt.board) opt.board = v->board;
  clock = std::make_unique<VirtualClock>(0);
  root = std::make_unique<ZosFakeRoot>();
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
  fprintf(opt.out, "%s switch bring-up: board %u, device id %u, register simulator\n", variant.c_str(),
          opt.board, opt.device_id);
  if (!libs.load(opt.lib_dir, variant)) {
    fprintf(opt.out, "cannot load the %s libraries: %s\n", variant.c_str(), libs.error.c_str());
    return 1;
  }
  words_written();
  step("driver object created", LOADED(nullptr, tev_asic_driver_create)());
  step("device created (simulator access)",
       LOADED(nullptr, asic_device_create)(kAsic, 0, kAsic, 0, host::sim_window(kAsic), opt.device_id,
                                           ASIC_ACCESS_SIM));
  host::seed_device_id(kAsic, opt.device_id);
  u32 device_type = 0;
  const kel_field_ref& ft = fld::SupDeviceId_deviceType;
  step("SupDeviceId.deviceType read",
       LOADED(nullptr, asic_reg_field_read)(kAsic, 0, 0, 0, 0, ft.reg, ft.index, ft.id, sizeof device_type,
                                            &device_type));
  const char* family = LOADED(nullptr, tev_get_asic_family)(kAsic);
  fprintf(opt.out, "    device type %u: family member %s, family version %u\n", device_type,
          family ? family : "(unknown)", LOADED(nullptr, tev_get_asic_family_version)(kAsic));
  host::answer_dff_handshakes(kAsic);
  step(opt.zero_fill ? "pre-initialisation (memories, NRU statistics)" : "pre-initialisation (no zero-fill)",
       LOADED(nullptr, tev_pre_init)(kAsic, opt.zero_fill ? 0 : 1, kInitNru));
  step("core clock adjusted to 375 MHz", LOADED(nullptr, tev_asic_clock_freq_adjust)(kAsic, kCoreClockHz));
  step("post-initialisation", LOADED(nullptr, tev_post_init)(kAsic));

  char name[64] = "";
  if (tolv_serdes_get_lib_str(device_type, 0, 0, name, sizeof name) != 0) {
    fprintf(opt.out, "no port-object library for device id %u: the switch cannot be brought up\n",
            device_type);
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
  make_models();
  return 0;
}

void bring_up::state::make_models() {
  switch (v->models) {
    case serdes_models::pellan_quads:
      nif_quads = std::make_unique<host::pellan_quads>(kAsic, host::pellan_quads::side::nif);
      sif_quads = std::make_unique<host::pellan_quads>(kAsic, host::pellan_quads::side::sif);
      return;
    case serdes_models::channel_slices:
      host::answer_channel_training(kAsic);
      return;
    case serdes_models::ip_core_quads:
      break;
  }
  auto get_addr = LOADED(nullptr, asic_reg_get_addr);
  br = std::make_unique<serdes_bridge::bridge>([get_addr](u32 asic, u16 reg_id) {
    u32 address = 0;
    get_addr(asic, 0, 0, 0, 0, reg_id, &address);
    return host::sim_address(asic, address);
  });
  br->attach(kAsic);
  make_profile8_models(*br, kAsic);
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
  if (!ports.empty() && ports.front().link < 0)
    note("MAC link-state command: not answered by this library, link not shown");
  if (!ports.empty() && ports.front().tx_counters < 0)
    note("MAC statistics commands: not answered by this library, counters not shown");
  bring_up_phys();
  print_table();
  return 0;
}

// The port-object library's ASIC-level steps, each printed; a failure goes on.
void bring_up::state::asic_steps() {
  dev_asic_cfg cfg{};
  cfg.asic = kAsic;
  cfg.profile = &profile;
  for (const asic_step& a : v->asic_steps) {
    u32 st = 0;
    if (a.call == asic_call::asic_and_profile)
      st = fn<u32 (*)(u32, const dev_asic_cfg*)>(a.op)(kAsic, &cfg);
    else
      st = fn<u32 (*)(u32)>(a.op)(handle);
    char name[96];
    snprintf(name, sizeof name, "%s (%s)", a.label, a.op);
    global_init |= step(name, st, a.expected_to_fail);
    if (st) note("a step of the ASIC initialisation failed (traced): the bring-up goes on");
  }
}

// The stack SerDes objects, then their SerDes programmed: by the sequence
// update over the first object, or by the SerDes configuration command to
// each object.
void bring_up::state::stack_serdes() {
  using init_objects_fn = s32 (*)(u32);
  using seq_update_fn = s32 (*)(u8*, u32);
  using port_count_fn = s32 (*)();
  auto init_objects = fn<init_objects_fn>("zmra_serdes_init_dev_objects");
  if (!init_objects) {
    note("zmra_serdes_init_dev_objects: not in this library, skipped");
    return;
  }
  step("stack SerDes objects (zmra_serdes_init_dev_objects)", static_cast<u32>(init_objects(kAppInterface)));
  u8 asic = kAsic;
  const u32 mode = tolv_config_get_sif_mode(opt.board);
  if (v->sif == sif_road::sequence_update) {
    if (auto seq_update = fn<seq_update_fn>("zmra_sif_serdes_seq_update"))
      step("stack SerDes sequence (zmra_sif_serdes_seq_update)", static_cast<u32>(seq_update(&asic, mode)));
    else
      note("zmra_sif_serdes_seq_update: not in this library, skipped");
    return;
  }
  auto* sif = static_cast<void***>(dlsym(serdes, "dev_sif"));  // the table's address
  auto count = fn<port_count_fn>("zmra_serdes_get_sif_port_ct");
  const s32 objects = count ? count() : -1;
  if (!sif || !*sif || objects <= 0) {
    note("no SIF objects: the stack SerDes is not programmed");
    return;
  }
  auto command = fn<decltype(&dev_port_command)>("dev_port_command");
  for (s32 i = 0; i < objects; ++i) {
    dev_port_sif_serdes_req in{mode, &asic};
    dev_port_cmd_req req{kSifSerdesConfig, &in, nullptr};
    char name[64];
    snprintf(name, sizeof name, "SIF object %d: SerDes configuration (command 7)", i);
    step(name, (*sif)[i] ? command((*sif)[i], &req) : u32{DEV_PORT_NO_MEMORY});
  }
}

u32 bring_up::state::port_object(u32 type, void* cfg, void** obj) {
  const dev_port_create_req req{type, user_word()};
  if (u32 st = fn<decltype(&dev_port_create)>("dev_port_create")(obj, &req)) return st;
  port_objects.push_back(*obj);
  return fn<decltype(&dev_port_init)>("dev_port_init")(*obj, cfg);
}

// The simulator answers what the link-state query reads as the silicon does
// for a port whose partner is up: the GE MAC's auto-negotiated link status
// and the receive PCS lane of the port's NUG data lane (the NUG is its TLA).
void bring_up::state::answer_link(const board_port& row) {
  constexpr u32 kUp = 1;
  host::set_status_field(kAsic, fld::NifAutoNegStatus_linkStatus, 0, row.mac_port, kUp);
  const u32 data_lane = row.mac_port % 32;
  constexpr auto& lane_up =
      fld::Nug_kvrn3_pcsrx_csr32_kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_status_pcsRxLane_up;
  if (data_lane < std::size(lane_up))
    host::set_status_field(kAsic, lane_up[data_lane], static_cast<u8>(row.nug), 0, kUp);
}

// The MAC object's link state by its query command; -1 when the object's
// command fails or leaves the answer untouched (a library without the query).
void bring_up::state::query_link(void* mac, port_row& row) {
  constexpr u32 kUnanswered = ~0u;
  auto command = fn<decltype(&dev_port_command)>("dev_port_command");
  u32 link = kUnanswered, raw = 0;
  row.link = -1;
  for (int poll = 0; poll < kLinkPolls; ++poll) {
    dev_port_cmd_req req{kGetLinkState, &link, &raw};
    row.link_status = command(mac, &req);
    if (row.link_status || link == kUnanswered) return;
    row.link = static_cast<int>(link);
    if (link == 1) return;
  }
}

// The sums of the MAC's transmit and receive counters by its statistics
// commands (the simulator counts no traffic: a sum read is 0).
void bring_up::state::read_counters(void* mac, port_row& row) {
  auto command = fn<decltype(&dev_port_command)>("dev_port_command");
  // The command answers its read's status in the output word.
  auto read = [&](u32 code, size_t count, u32& status) -> long long {
    constexpr u64 kUnanswered = ~0ull;
    std::vector<u64> counters(count, kUnanswered);
    u32 read_status = 0;
    dev_port_cmd_req req{code, counters.data(), &read_status};
    status = command(mac, &req);
    if (!status) status = read_status;
    if (status || counters.front() == kUnanswered) return -1;
    u64 sum = 0;
    for (u64 c : counters) sum += c;
    return static_cast<long long>(sum);
  };
  row.tx_counters = read(kGetTxStats, kTxCounters, row.tx_status);
  row.rx_counters = read(kGetRxStats, kRxCounters, row.rx_status);
}

void bring_up::state::bring_up_port(u32 port) {
  const board_port b = board_port_of(opt.board, port);
  port_row row;
  row.lpn = port;
  row.mac_port = b.mac_port;
  row.lane = b.lane;
  row.mode = b.mode;
  dev_port_mac_cfg mcfg = mac_cfg_of(b, v->mac_lane_words);
  dev_port_serdes_cfg scfg = serdes_cfg_of(b, &profile);

  void *mac = nullptr, *sd = nullptr;
  auto start = fn<decltype(&dev_port_start)>("dev_port_start");
  auto stop = fn<decltype(&dev_port_stop)>("dev_port_stop");
  const u32 statuses[] = {
      port_object(DEV_PORT_TYPE_MAC, &mcfg, &mac),
      port_object(DEV_PORT_TYPE_SERDES, &scfg, &sd),
  };
  for (u32 st : statuses)
    if (st && !row.status) row.status = st;
  if (!row.status) {
    fn<decltype(&dev_port_mac_serdes_link)>("dev_port_mac_serdes_link")(mac, sd);
    // VN starts the SerDes first: its start brings the clock slices and
    // the lane's channel up, which the MAC start then resets around.
    u32 mac_start = 0, serdes_start = 0;
    if (v->serdes_first) {
      serdes_start = start(sd);
      mac_start = start(mac);
    } else {
      mac_start = start(mac);
      serdes_start = start(sd);
    }
    const u32 steps_of_port[] = {mac_start, serdes_start, stop(mac)};
    for (u32 st : steps_of_port)
      if (st && !row.status) row.status = st;
    answer_link(b);
    query_link(mac, row);
    read_counters(mac, row);
    char name[96];
    snprintf(name, sizeof name,
             "port %u (MAC %u, lane %u, %s): MAC start %u, SerDes start %u, MAC stop %u:", port, row.mac_port,
             row.lane, name_of_mode(row.mode), steps_of_port[0], steps_of_port[1], steps_of_port[2]);
    step(name, row.status);
  } else {
    char name[64];
    snprintf(name, sizeof name, "port %u (MAC %u): objects not made", port, row.mac_port);
    step(name, row.status);
  }
  ports.push_back(row);
}

void bring_up::state::bring_up_phys() {
  const u32 groups = tolv_config_get_phy_driver_group_count(opt.board);
  for (u32 g = 0; g < groups && g != 255; ++g) {
    const char* path = tolv_config_get_phy_driver_path(opt.board, g, 0);
    if (!path) continue;
    void* plugin = dlopen((opt.lib_dir + "/" + path).c_str(), RTLD_NOW | RTLD_GLOBAL);
    auto create = plugin ? reinterpret_cast<dev_ephy_obj* (*)(const dev_ephy_create_args*)>(
                               dlsym(plugin, "dev_ephy_create"))
                         : nullptr;
    if (!create) {
      fprintf(opt.out, "  PHY driver %s cannot be loaded: %s\n", path,
              plugin ? "no dev_ephy_create" : dlerror());
      continue;
    }
    // One GPIO object per PHY package carries its ports' interrupts.
    std::vector<void*> gpios;
    for (port_row& row : ports) {
      if (!tolv_config_is_port_phy_supported(opt.board, row.lpn, 0) ||
          tolv_config_get_port_phy_driver_group_type(opt.board, row.lpn, 0) !=
              tolv_config_get_phy_driver_group_type(opt.board, g))
        continue;
      const u32 package = tolv_config_get_phy_group(opt.board, row.lpn, 0);
      while (gpios.size() <= package) {
        void* gpio = nullptr;
        const dev_port_create_req req{DEV_PORT_TYPE_GPIO, user_word()};
        dev_port_gpio_cfg cfg{static_cast<u8>(gpios.size()), kPhysPerPackage, {}, 0, kAsic};
        if (fn<decltype(&dev_port_create)>("dev_port_create")(&gpio, &req) == DEV_PORT_OK) {
          port_objects.push_back(gpio);
          fn<decltype(&dev_port_init)>("dev_port_init")(gpio, &cfg);
        }
        gpios.push_back(gpio);
      }
      phy_port& p = phys.emplace_back();
      layout_phy(p, opt.board, row.lpn, static_cast<u8>(package), *bus);
      row.phy = path;
      row.phy_status = bring_up_phy(p, create);
      if (!p.obj) continue;
      dev_port_gpio_attach_req attach{0, p.desc.port_index, {}, gpios[package]};
      fn<decltype(&dev_port_gpio_attach_phy_obj)>("dev_port_gpio_attach_phy_obj")(p.obj, &attach);
      char name[64];
      snprintf(name, sizeof name, "PHY of port %u at MDIO %u.%u: created, attached, init", row.lpn,
               p.desc.mdio_port, p.desc.phy_port);
      step(name, row.phy_status);
    }
    for (size_t i = 0; i < gpios.size(); ++i) {
      char name[64];
      snprintf(name, sizeof name, "GPIO %zu interrupt handler", i);
      step(name, gpios[i] ? fn<decltype(&dev_port_gpio_interrupt_handler)>("dev_port_gpio_interrupt_handler")(
                                gpios[i])
                          : u32{DEV_PORT_NO_MEMORY});
    }
  }
}

namespace {
// A counter sum, or what the command answered instead.
std::string counter_text(long long sum, u32 status) {
  if (sum >= 0) return std::to_string(sum);
  return status ? "st " + std::to_string(status) : "-";
}
}  // namespace

// The link column shows the MAC object's answer: up or down as it read the
// simulator (which raises no link it does not model), "-" when the command
// was not answered, "st N" when it failed with status N.
void bring_up::state::print_table() const {
  fprintf(opt.out, "\n  %-5s %-8s %-6s %-7s %-9s %-9s %-6s %s\n", "port", "mode", "lanes", "link", "tx count",
          "rx count", "status", "PHY");
  for (const port_row& r : ports) {
    std::string link = r.link < 0 ? (r.link_status ? "st " + std::to_string(r.link_status) : "-")
                       : r.link   ? "up"
                                  : "down";
    char phy[64] = "-";
    if (!r.phy.empty()) snprintf(phy, sizeof phy, "%s %s", r.phy.c_str(), r.phy_status ? "failed" : "ready");
    fprintf(opt.out, "  %-5u %-8s %-6u %-7s %-9s %-9s %-6u %s\n", r.lpn, name_of_mode(r.mode), r.lane,
            link.c_str(), counter_text(r.tx_counters, r.tx_status).c_str(),
            counter_text(r.rx_counters, r.rx_status).c_str(), r.status, phy);
  }
}

void bring_up::state::release() {
  for (phy_port& p : phys) release_phy(p);
  if (serdes) {
    auto cleanup = fn<decltype(&dev_port_cleanup)>("dev_port_cleanup");
    for (void* obj : port_objects) cleanup(&obj);
  }
  port_objects.clear();
  route_phys_to(nullptr);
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
phykit::FakeMdioBus& bring_up::mdio() { return *s_->bus; }
void* bring_up::serdes_library() const { return s_->serdes; }
const std::vector<port_row>& bring_up::ports() const { return s_->ports; }
u32 bring_up::global_init_status() const { return s_->global_init; }
const std::vector<bring_up::step_row>& bring_up::steps() const { return s_->steps; }

}  // namespace vk_switch
