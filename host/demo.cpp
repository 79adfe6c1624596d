// Demo host: does what the forwarding-engine process does at start-up, on the
// register simulator, and prints each step with its status and the number of
// register words it wrote.
#include <libgen.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "abort_traces.h"
#include "host_loader.h"
#include "kel_api.h"
#include "regdb_ids.h"
#include "regdb_summary.h"
#include "sim_answers.h"
#include "switch_judge.h"
#include "switch_variants.h"
#include "tev_api.h"
#include "tolv_config.h"
#include "vtlog.h"
#include "zemsim_test.h"
#ifdef ZEMRA_SWITCH
#include <sys/resource.h>

#include <chrono>

#include "vk_switch.h"
#endif

// The trace module under which the libraries of this process trace.
extern "C" int VT_APPID;
int VT_APPID = 0;

namespace {

std::string lib_dir_of_executable() {
  char path[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "lib";
  return std::string(dirname(dirname(path))) + "/lib";
}

constexpr unsigned kMaxAsics = 4;
constexpr unsigned kMaxDeviceId = 0xFFFF;  // the identity register's device-type field
// A function looked up by name, or null after printing that it is missing
// (and clearing `complete`).
template <typename F>
F bound(void* f, const char* name, bool& complete) {
  if (!f) {
    fprintf(stderr, "missing function %s in the loaded libraries\n", name);
    complete = false;
  }
  return reinterpret_cast<F>(f);
}

struct options {
  std::string variant = "VK";
  bool asics_given = false;
  unsigned asics = 1;
  bool whole_switch = false;
  unsigned device_id = 0;  // 0: the switch's own
  bool help = false;       // --help or -h: the usage, nothing run
};

// A whole decimal number from 1 to max ("2x", "0" and "" are refused).
bool whole_number(const char* text, unsigned max, unsigned* out) {
  if (!*text || std::strlen(text) > 9) return false;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  const unsigned long n = std::strtoul(text, nullptr, 10);
  if (n < 1 || n > max) return false;
  *out = static_cast<unsigned>(n);
  return true;
}

// Reads the options; an unknown, malformed or repeated one is printed and
// refused.
bool parse(int argc, char** argv, options* o) {
  std::set<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o->help = true;
      return true;
    }
    const bool takes_value = a == "--variant" || a == "--asics" || a == "--device-id";
    if (!takes_value && a != "--switch") {
      fprintf(stderr, "unknown option %s\n", a.c_str());
      return false;
    }
    if (!seen.insert(a).second) {
      fprintf(stderr, "option %s given twice\n", a.c_str());
      return false;
    }
    if (!takes_value) {
      o->whole_switch = true;
      continue;
    }
    if (i + 1 == argc) {
      fprintf(stderr, "option %s needs a value\n", a.c_str());
      return false;
    }
    const char* value = argv[++i];
    bool good = true;
    if (a == "--variant") {
      o->variant = value;
      good = vk_switch::switch_variant_of(o->variant) != nullptr;
    } else if (a == "--asics") {
      good = whole_number(value, kMaxAsics, &o->asics);
      o->asics_given = true;
    } else {
      good = whole_number(value, kMaxDeviceId, &o->device_id);
    }
    if (!good) {
      fprintf(stderr, "option %s: %s is not %s\n", a.c_str(), value,
              a == "--variant" ? "VK, ORVEN or VN"
              : a == "--asics" ? "a number from 1 to 4"
                               : "a device id (a number from 1 to 65535)");
      return false;
    }
  }
  if (o->whole_switch && o->asics_given) {
    fprintf(stderr, "--switch and --asics exclude each other\n");
    return false;
  }
  // Without --asics the variant's whole switch comes up.
  if (!o->asics_given) o->whole_switch = true;
  return true;
}

// Register words written to the simulator since the last call.
size_t words_written() {
  static uint64_t seen = 0;
  const uint64_t now = zemsim_test::write_count();
  const size_t n = static_cast<size_t>(now - seen);
  seen = now;
  return n;
}

}  // namespace

// The board the demo runs on, from the board configuration (which loads the
// board-support library on its first lookup). False when an accessor is
// missing.
bool print_board(const std::string& lib_dir, u16 board) {
  void* lib = dlopen((lib_dir + "/libtolv_config.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    printf("  board configuration not available: %s\n", dlerror());
    return false;
  }
  bool complete = true;
#define BIND(name) auto name = bound<decltype(&::name)>(dlsym(lib, #name), #name, complete)
  BIND(tolv_config_set_my_board_id);
  BIND(tolv_config_get_board_model_string);
  BIND(tolv_config_get_num_ports);
  BIND(tolv_config_get_num_asics);
  BIND(tolv_get_asic_type);
  BIND(tolv_config_get_stack_name);
#undef BIND
  if (!complete) return false;
  tolv_config_set_my_board_id(board);
  const char* model = tolv_config_get_board_model_string(board);
  const char* stack = tolv_config_get_stack_name(board);
  printf("  board %u: model %s, %u ports, %u ASIC(s) of type %u on the board, stack %s\n", board,
         model ? model : "(none)", static_cast<unsigned>(tolv_config_get_num_ports(board)),
         static_cast<unsigned>(tolv_config_get_num_asics(board)), static_cast<unsigned>(tolv_get_asic_type()),
         stack ? stack : "(none)");
  return true;
}

// A device id whose port-object library is another variant's is refused as
// the whole switch refuses it (the ASICs alone need no port-object library,
// so an id that names none runs on). Before any library is loaded.
bool refused_device_id(const std::string& lib_dir, const vk_switch::switch_variant& v, unsigned device_id) {
  void* lib = dlopen((lib_dir + "/libtolv_config.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
  bool complete = true;
  auto library_of = bound<vk_switch::library_of_device_fn>(
      lib ? dlsym(lib, "tolv_serdes_get_lib_str") : nullptr, "tolv_serdes_get_lib_str", complete);
  if (!complete) return true;
  const vk_switch::device_id_check c = vk_switch::check_device_id(v, device_id, library_of);
  if (!c.other_variant()) return false;
  printf("%s\n", c.refusal(v.name).c_str());
  return true;
}

#ifdef ZEMRA_SWITCH
// The whole switch of the variant, with the bring-up's wall time and the
// process's peak resident memory. Non-zero when the bring-up stopped or a
// step failed.
int run_switch(const options& opt) {
  vk_switch::options o;
  o.lib_dir = lib_dir_of_executable();
  o.variant = opt.variant;
  if (opt.device_id) o.device_id = opt.device_id;
  VT_APPID = vtlog_register_module("zemra_demo");
  const auto start = std::chrono::steady_clock::now();
  vk_switch::bring_up sw(o);
  int rc = sw.load();
  if (rc == 0) rc = sw.run();
  sw.release();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  printf("bring-up wall time %.3f s, peak resident memory %ld KiB\n", seconds, usage.ru_maxrss);
  if (rc == 0 && sw.exit_status()) {
    printf("%u step(s) failed\n", sw.failures());
    rc = sw.exit_status();
  }
  return rc;
}
#endif

// The variant's ASICs alone: driver, devices, identity, a register round
// trip, pre-initialisation, clock and post-initialisation. Non-zero when a
// step failed.
int run_asics(const options& opt) {
  const vk_switch::switch_variant& v = *vk_switch::switch_variant_of(opt.variant);
  const unsigned device_id = opt.device_id ? opt.device_id : v.device_id;
  if (refused_device_id(lib_dir_of_executable(), v, device_id)) return 1;
  host::variant_libs libs;
  if (!libs.load(lib_dir_of_executable(), opt.variant)) {
    fprintf(stderr, "cannot load the %s libraries: %s\n", opt.variant.c_str(), libs.error.c_str());
    return 1;
  }
  bool complete = true;
#define BIND(name) auto name = bound<decltype(&::name)>(libs.fn<void*>(#name), #name, complete)
  BIND(tev_asic_driver_create);
  BIND(tev_err_string);
  BIND(tev_get_num_asics);
  BIND(tev_read_raw);
  BIND(asic_device_create);
  BIND(asic_get_dev_type);
  BIND(asic_reg_get_reg_name);
  BIND(asic_get_reg_num_entries);
  BIND(asic_reg_field_read);
  BIND(asic_reg_field_write);
  BIND(asic_reg_read);
  BIND(tev_pre_init);
  BIND(tev_asic_clock_freq_adjust);
  BIND(tev_post_init);
  BIND(tev_get_asic_family);
  BIND(tev_get_asic_family_version);
  BIND(tev_get_flex_tev_lib_name);
#undef BIND
  if (!complete) return 1;
  VT_APPID = vtlog_register_module("zemra_demo");
  unsigned failed = 0;
  auto count = [&](tev_status st) {
    if (st != ERR_ASIC_SW_OK) ++failed;
  };
  auto print = [&](const char* step, tev_status st) { printf("  %-46s %s\n", step, tev_err_string(st)); };
  auto show = [&](const char* step, tev_status st) {
    count(st);
    print(step, st);
  };
  // A bring-up step: its status and the register words it wrote.
  auto step = [&](const char* name, tev_status st) {
    count(st);
    printf("  %-46s %-32s %9zu words written\n", name, tev_err_string(st), words_written());
  };

  printf("zemra demo host: variant %s, bringing up %u ASIC(s) with device id %u, register simulator\n",
         opt.variant.c_str(), opt.asics, device_id);
  if (!print_board(lib_dir_of_executable(), v.board)) return 1;
  show("driver object created", tev_asic_driver_create());

  unsigned regs = 0, tables = 0;
  for (u32 id = 1; id < REG_ID_END; ++id) {
    const char* name = nullptr;
    if (asic_reg_get_reg_name(0, static_cast<u16>(id), &name) != ERR_ASIC_SW_OK) continue;
    ++regs;
    u32 entries = 0;
    if (const tev_status st = asic_get_reg_num_entries(0, static_cast<u16>(id), &entries)) {
      ++failed;
      printf("  entries of register %s: asic_get_reg_num_entries answered %s\n", name, tev_err_string(st));
    }
    if (entries > 1) ++tables;
  }
  printf("  register database: %u of the family's %u register names present, %u with more than one entry\n",
         regs, REG_NAME_COUNT, tables);
  for (const auto& db : REGDB_SUMMARY) {
    printf("  %-6s database: %u registers and memories (%u memories), %u fields%s\n", db.variant, db.records,
           db.memories, db.fields, opt.variant == db.variant ? "  <- loaded" : "");
  }

  for (unsigned asic = 0; asic < opt.asics; ++asic) {
    printf("ASIC %u\n", asic);
    show("device created (simulator access)",
         asic_device_create(asic, 0, asic, 0, host::sim_window(asic), device_id, ASIC_ACCESS_SIM));
    u32 type = 0;
    show("device type", asic_get_dev_type(asic, &type));
    printf("    device type %u\n", type);

    // The simulator answers the identity register as the silicon would.
    // deviceVersion 1 of the variant's device type.
    if (const tev_status st = host::seed_device_id(asic, device_id))
      show("SupDeviceId seeded in the simulator (asic_write_raw)", st);
    u32 dev_type = 0, dev_version = 0;
    const auto& ft = fld::SupDeviceId_deviceType;
    const auto& fv = fld::SupDeviceId_deviceVersion;
    show("SupDeviceId.deviceType read",
         asic_reg_field_read(asic, 0, 0, 0, 0, ft.reg, ft.index, ft.id, 4, &dev_type));
    show("SupDeviceId.deviceVersion read",
         asic_reg_field_read(asic, 0, 0, 0, 0, fv.reg, fv.index, fv.id, 4, &dev_version));
    printf("    deviceType %u, deviceVersion %u, raw word 0x%08x\n", dev_type, dev_version,
           tev_read_raw(asic, 0x2E000000));

    const auto& fb = fld::AqmAfdDropStats_dropByteCnt;
    const u64 bytes = 0xF00000001ull;
    u64 back = 0;
    u32 image[4] = {};
    show("AqmAfdDropStats[3].dropByteCnt written",
         asic_reg_field_write(asic, 0, 0, 0, 3, fb.reg, fb.index, fb.id, 8, &bytes));
    show("AqmAfdDropStats[3].dropByteCnt read",
         asic_reg_field_read(asic, 0, 0, 0, 3, fb.reg, fb.index, fb.id, 8, &back));
    show("AqmAfdDropStats[3] entry read", asic_reg_read(asic, 0, 0, 0, 3, fb.reg, image));
    printf("    dropByteCnt 0x%llx, entry words %08x %08x %08x %08x\n", static_cast<unsigned long long>(back),
           image[0], image[1], image[2], image[3]);
    const tev_status zero = asic_reg_read(asic, 0, 0, 0, 0, 0, image);
    print("read of register id 0 (refused, expected)", zero);
    if (!vk_switch::register_zero_refused(zero)) {
      ++failed;
      printf("    not the invalid-register refusal (%s): the step failed\n",
             tev_err_string(vk_switch::kRegisterZeroRefusal));
    }

    const char* family = tev_get_asic_family(asic);
    printf("    family member %s, family version %u\n", family ? family : "(unknown)",
           tev_get_asic_family_version(asic));
    char flex_tev[64] = "";
    show("flex library name from the instance library", tev_get_flex_tev_lib_name(flex_tev));
    printf("    \"%s\"\n", flex_tev);

    // The bring-up, counting the register words each step writes.
    host::answer_dff_handshakes(asic);
    words_written();
    step("pre-initialisation (memories, NRU statistics)", tev_pre_init(asic, 0, 1));
    step("core clock adjusted to 375 MHz", tev_asic_clock_freq_adjust(asic, 375000000));
    step("post-initialisation", tev_post_init(asic));
    printf("    simulator holds %zu non-zero words\n", zemsim_test::word_count());
  }
  printf("ASICs known to the driver: %u\n", tev_get_num_asics(0));
  if (!failed) return 0;
  printf("%u step(s) failed\n", failed);
  return 1;
}

void print_usage(FILE* to, const char* program) {
  fprintf(to,
          "usage: %s [--switch] [--variant VK|ORVEN|VN] [--device-id N] | [--variant VK|ORVEN|VN] "
          "[--device-id N] "
          "--asics 1..4 | --help\n",
          program);
}

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);  // an abort's handler cannot flush: lines go out as completed
  options opt;
  if (!parse(argc, argv, &opt)) {
    print_usage(stderr, argv[0]);
    return 2;
  }
  if (opt.help) {
    print_usage(stdout, argv[0]);
    return 0;
  }
  host::show_traces_on_abort();
#ifdef ZEMRA_SWITCH
  if (opt.whole_switch) return run_switch(opt);
#endif
  return run_asics(opt);
}
