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
#include "ephy_api.h"
#include "etp.h"
#include "fake_mdio.h"
#include "host_loader.h"
#include "kel_api.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "serdes_bridge.h"
#include "sim_answers.h"
#include "sim_clock.h"
#include "switch_models.h"
#include "switch_phys.h"
#include "switch_ports.h"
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
const char* name_of_mode(u32 code) {
  for (const mode_name& m : kModeNames)
    if (m.code == code) return m.name;
  return "?";
}

}  // namespace

struct bring_up::state {
  options opt;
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
  u32 step(std::string_view name, u32 status) {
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
  void bring_up_port(u32 port);
  u32 port_object(u32 type, void* cfg, void** obj);
  void answer_link(const board_port& p);
  int query_link(void* mac);
  void bring_up_phys();
  void print_table() const;
  void release();
};

int bring_up::state::load() {
  clock = std::make_unique<VirtualClock>(0);
  root = std::make_unique<ZosFakeRoot>();
  root->write_file("/usr/lykos/conf/zemravk_ip.bin",
                   std::string(reinterpret_cast<const char*>(zemravk_ip), zemravk_ip_len));
  root->make_dirs("/tmp/serdes_asic_key_dir");
  unsetenv("SW_TARVO_BASE");
  etpsim::clear_clock_and_output();

  bus = std::make_unique<phykit::FakeMdioBus>();
  route_phys_to(bus.get());
  bus->page_by_register();
  fprintf(opt.out, "VK switch bring-up: board %u, device id %u, register simulator\n", opt.board,
          opt.device_id);
  if (!libs.load(opt.lib_dir, "VK")) {
    fprintf(opt.out, "cannot load the VK libraries: %s\n", libs.error.c_str());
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
  dev_asic_cfg cfg{};
  cfg.asic = kAsic;
  cfg.profile = &profile;
  global_init = step("ASIC SerDes and clock initialisation",
                     fn<decltype(&dev_asic_global_init)>("dev_asic_global_init")(kAsic, &cfg));
  if (global_init != 0) note("a step of the ASIC initialisation failed (traced): the bring-up goes on");

  using init_objects_fn = s32 (*)(u32);
  using seq_update_fn = s32 (*)(u8*, u32);
  if (auto init_objects = fn<init_objects_fn>("zmra_serdes_init_dev_objects")) {
    step("stack SerDes objects (zmra_serdes_init_dev_objects)",
         static_cast<u32>(init_objects(kAppInterface)));
  } else {
    note("zmra_serdes_init_dev_objects: not in this library, skipped");
  }
  if (auto seq_update = fn<seq_update_fn>("zmra_sif_serdes_seq_update")) {
    u8 asic = kAsic;
    step("stack SerDes sequence (zmra_sif_serdes_seq_update)",
         static_cast<u32>(seq_update(&asic, tolv_config_get_sif_mode(opt.board))));
  } else {
    note("zmra_sif_serdes_seq_update: not in this library, skipped");
  }

  for (u32 port = 1; port <= num_ports; ++port) bring_up_port(port);
  if (!ports.empty() && ports.front().link < 0)
    note("MAC link-state command: not in this library, link not shown");
  bring_up_phys();
  print_table();
  return 0;
}

u32 bring_up::state::port_object(u32 type, void* cfg, void** obj) {
  const dev_port_create_req req{type, 0};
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
// command leaves the answer untouched (a library without the query).
int bring_up::state::query_link(void* mac) {
  constexpr u32 kUnanswered = ~0u;
  auto command = fn<decltype(&dev_port_command)>("dev_port_command");
  u32 link = kUnanswered, raw = 0;
  for (int poll = 0; poll < kLinkPolls; ++poll) {
    dev_port_cmd_req req{kGetLinkState, &link, &raw};
    command(mac, &req);
    if (link == kUnanswered) return -1;
    if (link == 1) break;
  }
  return static_cast<int>(link);
}

void bring_up::state::bring_up_port(u32 port) {
  const board_port b = board_port_of(opt.board, port);
  port_row row;
  row.lpn = port;
  row.mac_port = b.mac_port;
  row.lane = b.lane;
  row.mode = b.mode;
  dev_port_mac_cfg mcfg = mac_cfg_of(b);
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
    const u32 steps_of_port[] = {start(mac), start(sd), stop(mac)};
    for (u32 st : steps_of_port)
      if (st && !row.status) row.status = st;
    answer_link(b);
    row.link = query_link(mac);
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
        const dev_port_create_req req{DEV_PORT_TYPE_GPIO, 0};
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

void bring_up::state::print_table() const {
  fprintf(opt.out, "\n  %-5s %-8s %-6s %-5s %-6s %s\n", "port", "mode", "lanes", "link", "status", "PHY");
  for (const port_row& r : ports) {
    char link[8];
    snprintf(link, sizeof link, "%s", r.link < 0 ? "-" : r.link ? "up" : "down");
    char phy[64] = "-";
    if (!r.phy.empty()) snprintf(phy, sizeof phy, "%s %s", r.phy.c_str(), r.phy_status ? "failed" : "ready");
    fprintf(opt.out, "  %-5u %-8s %-6u %-5s %-6u %s\n", r.lpn, name_of_mode(r.mode), r.lane, link, r.status,
            phy);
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
}

bring_up::bring_up(options opt) : s_(std::make_unique<state>(std::move(opt))) {}
bring_up::~bring_up() { s_->release(); }
int bring_up::load() { return s_->load(); }
int bring_up::run() { return s_->run(); }
serdes_bridge::bridge& bring_up::bridge() { return *s_->br; }
phykit::FakeMdioBus& bring_up::mdio() { return *s_->bus; }
void* bring_up::serdes_library() const { return s_->serdes; }
const std::vector<port_row>& bring_up::ports() const { return s_->ports; }
u32 bring_up::global_init_status() const { return s_->global_init; }
const std::vector<bring_up::step_row>& bring_up::steps() const { return s_->steps; }

}  // namespace vk_switch
