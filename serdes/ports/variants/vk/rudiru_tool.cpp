// The SerDes debug-tool server: an outside tool writes one short text request
// on the request FIFO and reads one NUL-terminated reply from the reply FIFO.
// Requests read and write quad registers, dump a lane's state into a file on
// the boot flash and drive the lane test features of the SerDes IP core.
//
// The server's thread holds etp_lock around each request and, inside it, the
// ASIC lock of the SerDes set-up around the request's handle and kit work:
// the module-handle slots and their device context are process-wide, so a
// request beside a set-up thread could otherwise send kit accesses to the
// wrong quad or interleave two mailbox exchanges on one quad. Only the
// unlocked glue runs under it (the ASIC mutex is not recursive).
#include "rudiru_tool.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rudiru_dump.h"
#include "zos.h"

namespace {

#define TOOL_MSGS(X)                                                             \
  X(MSG_CREATE, "RUDIRU_TOOL: test app thread create")                           \
  X(MSG_BAD_SLOT, "RUDIRU_TOOL: Invalid slot number")                            \
  X(MSG_SUPPORTED, "RUDIRU_TOOL: profile_supported: %d profile: %d process: %s") \
  X(MSG_NOT_SUPPORTED, "RUDIRU_TOOL: Not supported profile")                     \
  X(MSG_SLOT, "RUDIRU_TOOL: test app thread create for slot_number: %d")         \
  X(MSG_DIR_FAILED, "RUDIRU_TOOL: failed to create etp dir!")                    \
  X(MSG_TSTATUS, "RUDIRU_TOOL: tstatus: %d")                                     \
  X(MSG_COPY_OPEN, "RUDIRU_TOOL: Failed to open src_file in copy")               \
  X(MSG_COPY_READ, "RUDIRU_TOOL: Failed to read data, due to '%s'")              \
  X(MSG_COPY_WRITE, "RUDIRU_TOOL: Failed to write data, due to '%s'")
VTLOG_MESSAGES(tool_msgs, TOOL_MSGS)

template <typename... Args>
void trace(sd::level lv, unsigned id, Args... args) {
  sd::trace(lv, tool_msgs, id, args...);
}

constexpr u32 kToolProfiles = 0x185E;  // 1-4, 6, 11, 12
constexpr u32 kSlotModulo = 65536;
constexpr char kProcess[] = "linqd";
constexpr char kScratchDir[] = "/tmp/test_etp";
constexpr char kScratch[] = "/tmp/test_etp/temp";
constexpr char kDumpDir[] = "/bootflash/";
constexpr size_t kDumpPath = 50;      // dump files of the file-writing requests
constexpr size_t kRegDumpPath = 128;  // GetRegDump's file
constexpr size_t kCopyChunk = 255;
constexpr ssize_t kRequestBytes = 128;  // a request and its terminator
constexpr u32 kSdkVersion[3] = {0, 9, 43};
constexpr u32 kPrbsSeed = 0xA55;
constexpr u32 kSerial = 1;

sd::state_printers bound_printers() {
  return {rudiru_dbg_print_rx_tune_info,
          rudiru_dbg_print_si_param,
          rudiru_dbg_print_prbs_info,
          rudiru_dbg_print_rx_info,
          rudiru_dbg_print_tx_info,
          rudiru_dbg_print_quad_top_level_info,
          rudiru_dbg_print_mcu_top_level_info,
          rudiru_dbg_print_serdes_top_level_info};
}

[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  // A server thread a test started keeps its descriptors: it stays blocked
  // on its request FIFO, and a later start makes a new one.
  etp2tool_fd = -1;
  tool2etp_fd = -1;
  serdes_profile = 0;
  rudiru_dbg_stream = nullptr;
  sd::tool_printers = bound_printers();
});

// ---------------------------------------------------------------------------
// Names

const char* class_name(u32 cls) {
  static const char kNames[][8] = {"NWK", "STK", "OCI"};
  return cls < 3 ? kNames[cls] : "NONE";
}

// PRBS pattern words to codes 0 to 13 (the dump's pattern names); any other
// word is 14.
constexpr u32 kUnknownPattern = 14;
u32 pattern_code(const char* word) {
  for (u32 i = 0; i < kUnknownPattern; ++i)
    if (strcmp(word, rudiru_prbs_pattern_names[i]) == 0) return i;
  return kUnknownPattern;
}

// ---------------------------------------------------------------------------
// Numbers of a request

// Decimal: an optional sign, then digits up to the first other character
// (none: 0); the value wraps at 32 bits.
s32 dec(const char* w) {
  const bool negative = *w == '-';
  if (*w == '-' || *w == '+') ++w;
  u32 v = 0;
  for (; *w >= '0' && *w <= '9'; ++w) v = v * 10u + static_cast<u32>(*w - '0');
  return static_cast<s32>(negative ? 0u - v : v);
}

// Hexadecimal with or without "0x", up to the first other character.
u32 hex(const char* w) {
  if (w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) w += 2;
  u32 v = 0;
  for (;; ++w) {
    const char c = *w;
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return v;
    v = v * 16u + static_cast<u32>(d);
  }
}

u8 low(const char* w) { return static_cast<u8>(dec(w)); }

// The words of a request, split in place on spaces.
class request {
 public:
  explicit request(char* text) {
    for (char* p = text; *p && count_ < kMaxWords;) {
      while (*p == ' ') ++p;
      if (!*p) break;
      words_[count_++] = p;
      while (*p && *p != ' ') ++p;
      if (*p) *p++ = '\0';
    }
  }
  // The words after the command word.
  unsigned args() const { return count_ ? count_ - 1 : 0; }
  const char* word(unsigned i) const { return i < count_ ? words_[i] : ""; }

 private:
  static constexpr unsigned kMaxWords = kRequestBytes / 2;
  const char* words_[kMaxWords] = {};
  unsigned count_ = 0;
};

// The reply of a request, or its error text.
struct reply {
  char text[128] = "";
  char error[100] = "";
  bool failed = false;

  __attribute__((format(printf, 2, 3))) void ok(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
  }
  __attribute__((format(printf, 2, 3))) void fail(const char* format, ...) {
    failed = true;
    va_list ap;
    va_start(ap, format);
    vsnprintf(error, sizeof error, format, ap);
    va_end(ap);
  }
  void missing_argument() { failed = true; }
};

// One text on the reply FIFO, with its NUL, in one write.
void send(const char* text) { zos_write(etp2tool_fd, text, strlen(text) + 1); }

// ---------------------------------------------------------------------------
// Lanes, quads and the ASIC lock

struct lane {
  u8 asic, core, lane, kind;
};
lane lane_at(const request& q, unsigned first) {
  return {low(q.word(first)), low(q.word(first + 1)), low(q.word(first + 2)), low(q.word(first + 3))};
}

struct quad_map {
  u8 quad = 0, quad_lane = 0, pll = 0;
  u32 result = 1;
};

// The set-up's ASIC lock while it lives; refused (nothing taken) for an ASIC
// outside its table, whose lanes then count as unmapped.
class asic_guard {
 public:
  explicit asic_guard(u32 asic) : asic_(asic), held_(sd::asic_lock(asic)) {}
  ~asic_guard() {
    if (held_) sd::asic_unlock(asic_);
  }
  asic_guard(const asic_guard&) = delete;
  asic_guard& operator=(const asic_guard&) = delete;
  bool held() const { return held_; }

 private:
  u32 asic_;
  bool held_;
};

quad_map map_lane(const lane& l, const asic_guard& g) {
  quad_map m;
  if (g.held())
    m.result = rudiru_get_quad_portmap(l.asic, l.core, l.lane, l.kind, &m.quad, &m.quad_lane, &m.pll);
  return m;
}

etp_module_handle* quad_handle(const lane& l, u8 quad) {
  return norvane_rudiru_get_module_handle(l.kind, RUDIRU_MOD_QUAD, quad, l.asic, l.core);
}

// Maps the lane under the ASIC lock and runs work(map) there; an unmapped
// lane ends the request with its mapping message.
template <typename Work>
void on_lane(const char* name, const lane& l, reply& r, Work work) {
  asic_guard g(l.asic);
  const quad_map m = map_lane(l, g);
  if (m.result != 0)
    return r.fail("%s : Couldn't get map for %s asic %d core %d lane %d", name, sd::kind_name(l.kind), l.asic,
                  l.core, l.lane);
  work(m);
}

// A lane command whose reply is the status of op(handle of the quad, quad lane).
template <typename Op>
void kit_command(const request& q, reply& r, unsigned first, Op op) {
  const lane l = lane_at(q, first);
  on_lane(q.word(0), l, r, [&](const quad_map& m) {
    r.ok("%s : status (%d)", q.word(0), static_cast<int>(op(quad_handle(l, m.quad), m.quad_lane)));
  });
}

// ---------------------------------------------------------------------------
// Files

// Our own directory: made 0700 when missing; an existing entry must be a
// directory, not a link, of our user with no access for anyone else.
bool own_dir(const char* path) {
  struct stat st;
  if (zos_stat(path, &st) != 0 && zos_mkdir(path, 0700) != 0) return false;
  const int fd = zos_open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ours =
      fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
  zos_close(fd);
  return ours;
}

// Creates (or truncates) "/bootflash/<name>", the path cut to the buffer.
// Null for a name that would leave the folder, by itself or through a link.
FILE* create_dump(const char* name, char* path, size_t size) {
  if (strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return nullptr;
  snprintf(path, size, "%s%s", kDumpDir, name);
  return zos_fopen_nofollow(path, "w");
}

// Creates the dump file as the dump stream, writes body's lines and the
// status line with body's status, and closes it. 1 when it cannot be made.
template <typename Body>
u32 with_dump_file(const char* name, Body body) {
  char path[kDumpPath];
  FILE* f = create_dump(name, path, sizeof path);
  if (!f) {
    dev_dbgtell("Fstream coundn't be openened!", 0);
    return 1;
  }
  rudiru_dbg_stream = f;
  const u32 st = body(f);
  fprintf(f, "Status: %#x\n", st);
  fflush(f);
  fclose(f);
  rudiru_dbg_stream = nullptr;
  return st;
}

// The lane's header lines, or its mapping message after `name`; false then.
bool lane_header(FILE* f, const char* name, const lane& l, const quad_map& m) {
  const char* kind = sd::kind_name(l.kind);
  if (m.result != 0) {
    fprintf(f, "%s : Couldn't get map for %s asic %d core %d lane %d\n", name, kind, l.asic, l.core, l.lane);
    return false;
  }
  fprintf(f, "\nasic : %d core : %d lane : %d etp_id_type %d (%s) \n", l.asic, l.core, l.lane, l.kind, kind);
  fprintf(f, "Serdes Map : quad_id : %d  quad_lane : %d \n", m.quad, m.quad_lane);
  return true;
}

// A file-writing lane command (the file name in word `file`): body(file,
// lane, map) runs on a mapped lane under the ASIC lock; an unmapped one gets
// its message after `name` and 1.
template <typename Body>
u32 lane_dump(const request& q, unsigned file, const char* name, Body body) {
  const lane l = lane_at(q, 1);
  return with_dump_file(q.word(file), [&](FILE* f) -> u32 {
    asic_guard g(l.asic);
    const quad_map m = map_lane(l, g);
    if (!lane_header(f, name, l, m)) return 1;
    return body(f, l, m);
  });
}

// ---------------------------------------------------------------------------
// Commands

void get_etp_version(const request&, reply& r) { test_rudiru_get_etp_version(r.text); }

void get_sdk_version(const request&, reply& r) {
  r.ok("SDK version major:%d, minor:%d, patch:%d", kSdkVersion[0], kSdkVersion[1], kSdkVersion[2]);
}

// A quad's register space: the microcontroller's memory from offset 0 up
// to the end of its four lane blocks (0x15000 + 4 x 0x400).
constexpr s32 kQuadRegisters = 0x16000 / 4;

void quad_reg_read(const request& q, reply& r) {
  const u32 address = hex(q.word(5));
  const s32 count = dec(q.word(6));
  const u32 st = lane_dump(q, 7, "PrintQuadReg", [&](FILE* f, const lane& l, const quad_map& m) -> u32 {
    if (address % 4 != 0) {
      fprintf(f, "Print Quad reg Register address %#x is not 32 bit aligned \n", address);
      return 1;
    }
    if (count < 0) {
      fprintf(f, "Print Quad reg Register count %d is negative \n", count);
      return 1;
    }
    // Every read goes through the quad's microcontroller while the ASIC's
    // SerDes lock is held: no more than the quad has registers.
    if (count > kQuadRegisters) {
      fprintf(f, "Print Quad reg Register count %d is above the quad's %d registers \n", count,
              kQuadRegisters);
      return 1;
    }
    etp_module_handle* h = quad_handle(l, m.quad);
    u32 last_failure = 0;
    for (s32 i = 0; i < count; ++i) {
      const u32 reg = address + 4u * static_cast<u32>(i);
      u32 value = 0;
      const u32 rc = etp_quad_read_serdes_reg(h, reg, &value);
      if (rc == 0) {
        fprintf(f, "Address : 0x%08x  value: 0x%08x \n", reg, value);
      } else {
        fprintf(f, "Address : 0x%08x  value: 0x%08x (Read Failed rc %#x)\n", reg, value, rc);
        last_failure = rc;
      }
    }
    return last_failure;
  });
  r.ok("QuadRegRead : reg %#x num_reg %d status (%#x)", address, count, st);
}

void quad_reg_write(const request& q, reply& r) {
  const u32 address = hex(q.word(5));
  const u32 value = hex(q.word(6));
  const lane l = lane_at(q, 1);
  on_lane(q.word(0), l, r, [&](const quad_map& m) {
    etp_module_handle* h = quad_handle(l, m.quad);
    if (address % 4 != 0)
      return r.fail("QuadRegWrite : Reg Address %#x is not 32 bit aligned address", address);
    const u32 st = etp_quad_write_serdes_reg(h, address, value);
    r.ok("QuadRegRead: Reg : %#x Value %#x  status (%#x)\n", address, value, st);
  });
}

void reg_dump(const request& q, reply& r) {
  const lane l = lane_at(q, 1);  // the third number is the quad itself
  u32 st = 1;
  {
    asic_guard g(l.asic);
    // The scratch file is made afresh in our own directory, so that nothing
    // planted there in its place is written or sent.
    const bool scratch = own_dir(kScratchDir) && (zos_unlink(kScratch) == 0 || errno == ENOENT);
    if (g.held() && scratch) st = norvane_rudiru_serdes_lane_show(l.asic, l.core, l.lane, l.kind, kScratch);
  }
  if (st != 0) return r.fail("RegDump: Failed to get RegDump. status (%#x)", st);
  r.ok("rc = %d", static_cast<int>(copy_file(kScratch)));
}

void get_reg_dump(const request& q, reply& r) {
  const lane l = lane_at(q, 1);
  on_lane(q.word(0), l, r, [&](const quad_map& m) {
    char path[kRegDumpPath];
    FILE* made = create_dump(q.word(5), path, sizeof path);
    if (made) fclose(made);
    const u32 st = made ? norvane_rudiru_serdes_lane_show(l.asic, l.core, m.quad, l.kind, path) : 1;
    if (st != 0) return r.fail("GetRegDump: Failed to get RegDump. status (%#x)", st);
    r.ok("GetRegDump: status(%#x)", 0);
  });
}

void get_port_map(const request& q, reply& r) {
  const lane l = lane_at(q, 1);
  const u32 st = with_dump_file(q.word(5), [&](FILE* f) -> u32 {
    asic_guard g(l.asic);
    const quad_map m = map_lane(l, g);
    const u32 cls = rudiru_asic_get_asic_intf_type(l.kind) & 0xFF;
    fprintf(f, "\nasic : %d core : %d lane : %d etp_id_type %d (%s) asic_if_type %d (%s) \n", l.asic, l.core,
            l.lane, l.kind, sd::kind_name(l.kind), cls, class_name(cls));
    fprintf(f, "Serdes Quad Map Results : quad_id : %d  quad_lane : %d pll_inst %d\n", m.quad, m.quad_lane,
            m.pll);
    return m.result;
  });
  r.ok("GetPortMap : status (%d)", st);
}

// The lane's SI-parameter record, as the dump shows it.
u32 lane_si_record(const lane& l, const quad_map& m, rudiru_si_param_rec* rec) {
  return norvane_rudiru_serdes_lane_display(l.asic, l.core, m.quad, m.quad_lane, l.kind, rec);
}

void get_si_params(const request& q, reply& r) {
  const u32 st = lane_dump(q, 5, "GetSiPrams", [&](FILE*, const lane& l, const quad_map& m) -> u32 {
    rudiru_si_param_rec rec{};
    lane_si_record(l, m, &rec);
    if (sd::tool_printers.si_param) sd::tool_printers.si_param(&rec);
    return 0;
  });
  r.ok("GetSIParams : status (%d)", st);
}

void get_status(const request& q, reply& r) {
  const u32 st = lane_dump(q, 5, "SerdesStatus", [&](FILE*, const lane& l, const quad_map& m) -> u32 {
    rudiru_si_param_rec rec{};
    const u32 status = lane_si_record(l, m, &rec);
    etp_module_handle* h = quad_handle(l, m.quad);
    const sd::state_printers& p = sd::tool_printers;
    if (p.rx_tune) p.rx_tune(h, m.quad_lane);
    if (p.si_param) p.si_param(&rec);
    for (sd::lane_printer print : {p.prbs, p.rx, p.tx, p.quad_top, p.mcu_top, p.serdes_top})
      if (print) print(h, m.quad_lane);
    return status;
  });
  r.ok("Status : status (%d)", st);
}

void rx_retune(const request& q, reply& r) { kit_command(q, r, 1, etp_rx_enable_receiver_tuning); }

void restart_easylink(const request& q, reply& r) { kit_command(q, r, 1, etp_rx_restart_easylink); }

// "enable" 1, "disable" 0; false for any other word.
bool enable_word(const char* w, u32* enable) {
  *enable = strcmp(w, "enable") == 0;
  return *enable || strcmp(w, "disable") == 0;
}

// PrbsGenerator and PrbsChecker: the enable word, the lane, the pattern word;
// the reply is the status of op(handle, quad lane, enable, pattern code).
template <typename Op>
void prbs_command(const request& q, reply& r, Op op) {
  u32 enable = 0;
  if (!enable_word(q.word(1), &enable)) return r.fail("%s : enable or disable expected", q.word(0));
  const u32 code = pattern_code(q.word(6));
  kit_command(q, r, 2, [&](etp_module_handle* h, u32 quad_lane) { return op(h, quad_lane, enable, code); });
}

void prbs_generator(const request& q, reply& r) {
  prbs_command(q, r, [](etp_module_handle* h, u32 quad_lane, u32 enable, u32 code) {
    return etp_tx_send_prbs_pattern(h, quad_lane, enable, code, kSerial, kPrbsSeed);
  });
}

void prbs_checker(const request& q, reply& r) {
  prbs_command(q, r, [](etp_module_handle* h, u32 quad_lane, u32 enable, u32 code) {
    return etp_rx_enable_prbs_checker(h, quad_lane, enable, code, kSerial);
  });
}

void prbs_counter_reset(const request& q, reply& r) { kit_command(q, r, 1, etp_rx_reset_ber_counter); }

void prbs_counter_read(const request& q, reply& r) {
  const lane l = lane_at(q, 1);
  on_lane(q.word(0), l, r, [&](const quad_map& m) {
    u32 errors[2] = {0, 0}, bits[2] = {0, 0};  // low word first
    const u32 st = etp_rx_read_ber_counter(quad_handle(l, m.quad), m.quad_lane, errors, bits);
    const unsigned long long e = (static_cast<unsigned long long>(errors[1]) << 32) | errors[0];
    const unsigned long long b = (static_cast<unsigned long long>(bits[1]) << 32) | bits[0];
    r.ok("PrbsCounterRead : Err_cnt=0x%llx bit_cnt=0x%llx status (%d) \n", e, b, static_cast<int>(st));
  });
}

void loopback(const request& q, reply& r) {
  const u32 tx2rx = low(q.word(5)) != 0;
  const u32 rx2tx = low(q.word(6)) != 0;
  kit_command(q, r, 1, [&](etp_module_handle* h, u32 quad_lane) {
    return etp_quad_enable_loopback(h, quad_lane, tx2rx, rx2tx);
  });
}

void tx_en(const request& q, reply& r) {
  const u32 enable = static_cast<u32>(dec(q.word(5)));
  kit_command(q, r, 1,
              [&](etp_module_handle* h, u32 quad_lane) { return etp_tx_enable(h, quad_lane, enable); });
}

struct command {
  const char* word;
  unsigned args;  // words it needs after its own
  void (*run)(const request&, reply&);
};
constexpr command kCommands[] = {
    {"GetEtpVersion", 0, get_etp_version},
    {"GetEtpSDKVersion", 0, get_sdk_version},
    {"QuadRegRead", 7, quad_reg_read},
    {"QuadRegWrite", 6, quad_reg_write},
    {"RegDump", 4, reg_dump},
    {"GetRegDump", 5, get_reg_dump},
    {"GetPortMap", 5, get_port_map},
    {"GetSIParams", 5, get_si_params},
    {"GetStatus", 5, get_status},
    {"RxRetune", 4, rx_retune},
    {"RestartEasylink", 4, restart_easylink},
    {"PrbsGenerator", 6, prbs_generator},
    {"PrbsChecker", 6, prbs_checker},
    {"PrbsCounterReset", 4, prbs_counter_reset},
    {"PrbsCounterRead", 4, prbs_counter_read},
    {"Loopback", 6, loopback},
    {"TxEn", 5, tx_en},
};

void handle(char* text, reply& r) {
  const request q(text);
  if (!*q.word(0)) return r.missing_argument();
  for (const command& c : kCommands) {
    if (strcmp(q.word(0), c.word) != 0) continue;
    if (q.args() < c.args) return r.missing_argument();
    return c.run(q, r);
  }
  r.fail("Unknown command %s", q.word(0));
}

// "PROCESS_SLOT" as a number; false when it holds anything but digits. Unset
// or empty: slot 0.
bool slot_number(u32* slot) {
  const char* text = getenv("PROCESS_SLOT");
  u32 v = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10u + static_cast<u32>(*p - '0');
  }
  *slot = v % kSlotModulo;
  return true;
}

// A FIFO of ours, opened read-write: neither end waits for the tool, and the
// tool may close its end without the server seeing the end of the file.
int open_fifo(const char* path) { return zos_open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC); }

}  // namespace

extern "C" {

int etp2tool_fd = -1;
int tool2etp_fd = -1;
const char* dir_etp = "/tmp/test_etp";
const char* tool2etp_path = "/tmp/test_etp/tool2etp";
const char* etp2tool_path = "/tmp/test_etp/etp2tool";
pthread_t pth;
pthread_mutex_t etp_lock = PTHREAD_MUTEX_INITIALIZER;
u32 serdes_profile = 0;

u32 rudiru_debug_tool_supported(u32 profile) {
  serdes_profile = profile;
  const char* process = getenv("PROCESS");
  const u32 wanted = sd::in_set(profile, kToolProfiles) && process && strcmp(process, kProcess) == 0;
  trace(sd::notice, MSG_SUPPORTED, wanted, profile, process ? process : "");
  return wanted;
}

void rudiru_spawn_serdes_tool_thread(u32 profile) {
  trace(sd::debug, MSG_CREATE);
  if (etp2tool_fd != -1) return;
  u32 slot = 0;
  if (!slot_number(&slot)) return trace(sd::error, MSG_BAD_SLOT);
  if (!rudiru_debug_tool_supported(profile)) return trace(sd::error, MSG_NOT_SUPPORTED);
  trace(sd::notice, MSG_SLOT, slot);
  // Only a directory of our own: the FIFOs and the scratch file of the
  // register dumps live there.
  if (!own_dir(dir_etp)) return trace(sd::error, MSG_DIR_FAILED);
  char request_path[128], reply_path[128];
  snprintf(reply_path, sizeof reply_path, "%s%d", etp2tool_path, static_cast<int>(slot));
  snprintf(request_path, sizeof request_path, "%s%d", tool2etp_path, static_cast<int>(slot));
  zos_unlink(reply_path);
  zos_unlink(request_path);
  if (zos_mkfifo(reply_path, 0700) != 0 || zos_mkfifo(request_path, 0700) != 0) return;
  const int in = open_fifo(request_path);
  const int out = open_fifo(reply_path);
  if (in < 0 || out < 0) {
    if (in >= 0) zos_close(in);
    if (out >= 0) zos_close(out);
    return;
  }
  tool2etp_fd = in;
  etp2tool_fd = out;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  const int st = pthread_create(&pth, &attr, test_rudiru_entry, nullptr);
  pthread_attr_destroy(&attr);
  trace(sd::notice, MSG_TSTATUS, st);
}

void* test_rudiru_entry(void*) {
  const int fd = tool2etp_fd;
  char bytes[kRequestBytes];
  for (;;) sd::tool_serve(bytes, zos_read(fd, bytes, sizeof bytes));
}

u32 rudiru_get_quad_portmap(u8 asic, u8 core, u8 lane, u8 kind, u8* quad, u8* quad_lane, u8* pll) {
  if (serdes_profile == 6 || serdes_profile == 12) {
    u32 reported = 0;  // the kind the mapping names: the caller's own
    return get_vendor_lane_params(serdes_profile, dev_serdes_get_module_type(kind), asic, core, lane,
                                  &reported, quad, quad_lane, pll);
  }
  const u32 cls = rudiru_asic_get_asic_intf_type(kind) & 0xFF;
  return rudiru_asic_get_serdes_mapping(cls, asic, core, lane, quad, quad_lane, pll) != 0 ? 0 : 1;
}

void test_rudiru_get_etp_version(char* dst) {
  const u32 kind = serdes_profile == 6 || serdes_profile == 12 ? ETP_ID_NIF : ETP_ID_RMT;
  asic_guard g(0);
  etp_module_handle* h = norvane_rudiru_get_module_handle(kind, RUDIRU_MOD_QUAD, 0, 0, 0);
  if (!h) {
    snprintf(dst, kRequestBytes, "Failed to get handle");
    return;
  }
  u32 version[3] = {0, 0, 0};  // as they stand when the request fails
  etp_sys_get_firmware_version(h, version);
  snprintf(dst, kRequestBytes, "fw_ver Maj:%d, Min:%d, Patch:%d", static_cast<int>(version[0]),
           static_cast<int>(version[1]), static_cast<int>(version[2]));
}

u32 copy_file(const char* path) {
  const int fd = zos_open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    trace(sd::error, MSG_COPY_OPEN);
    return 1;
  }
  char chunk[kCopyChunk];
  for (;;) {
    const ssize_t n = zos_read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) trace(sd::error, MSG_COPY_READ, strerror(errno));
    if (n <= 0) break;
    ssize_t sent = 0;
    while (sent < n) {
      const ssize_t w = zos_write(etp2tool_fd, chunk + sent, static_cast<size_t>(n - sent));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) break;
      sent += w;
    }
    if (sent < n) {
      trace(sd::error, MSG_COPY_WRITE, strerror(errno));
      break;
    }
  }
  zos_close(fd);
  return 0;
}

}  // extern "C"

namespace sd {

state_printers tool_printers = bound_printers();

void tool_serve(const char* bytes, ssize_t n) {
  if (n < 0 || n >= kRequestBytes) return send("Incorrect Command length!");
  char text[kRequestBytes];
  memcpy(text, bytes, static_cast<size_t>(n));
  text[n] = '\0';
  reply r;
  pthread_mutex_lock(&etp_lock);
  handle(text, r);
  pthread_mutex_unlock(&etp_lock);
  if (!r.failed) return send(r.text);
  char out[sizeof r.text];
  snprintf(out, sizeof out, "ERROR: %s", r.error);
  send(out);
}

}  // namespace sd
