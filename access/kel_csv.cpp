// CSV register dumps: the raw words of whole sets of registers of one ASIC or
// of every ASIC, one line per 32-bit word with its ASIC address and value,
// read straight from the hardware (neither shadow nor cache is asked).
#include "kel_dbg.h"
#include "zos.h"
#include "ztime.h"

namespace kel {
namespace {

// Registers the main-map dump adds after its blocks, closed by the end marker:
// in every variant SupDeviceId alone, whose block the dump leaves out.
constexpr u16 asic_csv_white_list[] = {reg::SupDeviceId, REG_ID_END};

// Text of one dump file. A dump writes millions of word lines, so they are
// formatted here and handed to the stream in large pieces.
class csv_writer {
 public:
  explicit csv_writer(FILE* f) : f_(f) {}
  ~csv_writer() { flush(); }
  csv_writer(const csv_writer&) = delete;
  csv_writer& operator=(const csv_writer&) = delete;

  void asic_line(u32 asic) {
    flush();
    fprintf(f_, "\n// Asic number : %d", static_cast<int>(asic));
  }
  void register_line(const reg_desc* r, u16 id) {
    flush();
    fprintf(f_, "\n// Reading register %s(%d)", r->name, static_cast<int>(id));
  }
  // "\n0x%08x, 0x%08x, %s," with the register's name.
  void word_line(u32 address, u32 value, const char* name, size_t name_len) {
    if (len_ + kLineFixed + name_len > sizeof buf_) flush();
    if (kLineFixed + name_len > sizeof buf_) {
      fprintf(f_, "\n0x%08x, 0x%08x, %s,", address, value, name);
      return;
    }
    char* p = buf_ + len_;
    p = put(p, "\n0x", 3);
    p = put_hex8(p, address);
    p = put(p, ", 0x", 4);
    p = put_hex8(p, value);
    p = put(p, ", ", 2);
    p = put(p, name, name_len);
    *p++ = ',';
    len_ = static_cast<size_t>(p - buf_);
  }

 private:
  static constexpr size_t kLineFixed = 3 + 8 + 4 + 8 + 2 + 1;

  static char* put(char* p, const char* s, size_t n) {
    memcpy(p, s, n);
    return p + n;
  }
  static char* put_hex8(char* p, u32 v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) *p++ = kDigits[(v >> shift) & 0xFu];
    return p;
  }
  void flush() {
    if (len_) fwrite(buf_, 1, len_, f_);
    len_ = 0;
  }

  FILE* f_;
  size_t len_ = 0;
  char buf_[8 * 1024];
};

// One register: its line, then a line per word of every entry of every core
// and block instance, the address advancing by the register's strides.
void dump_register(csv_writer& out, device_s* d, const reg_desc* r, u16 id) {
  out.register_line(r, id);
  const u32 words = r->entryInc / 4u;
  const size_t name_len = strlen(r->name);
  for (u32 core = 0; core < group_cores(r); ++core) {
    for (u32 tla = 0; tla < r->numTlas; ++tla) {
      // The switch keeps running under a console dump: leave its own register
      // traffic room between block instances.
      zt_msleep(1);
      for (u32 inst = 0; inst < r->numInst; ++inst) {
        u32 address = entry_address(r, core, tla, inst, 0);
        for (u32 e = 0; e < r->numEntries; ++e, address += r->entryInc) {
          const uintptr_t at = window_address(d, address);
          for (u32 w = 0; w < words; ++w)
            out.word_line(address + 4u * w, d->read32(at + 4u * w), r->name, name_len);
        }
      }
    }
  }
}

// The registers of an id range that the variant has and the dumps do not leave out.
void dump_ids(csv_writer& out, device_s* d, u32 first, u32 last) {
  for (u32 id = first; id <= last && id < REG_ID_END; ++id) {
    const reg_desc* r = reg_list[id];
    if (!r || asic_reg_csv_exception_check(static_cast<u16>(id))) continue;
    dump_register(out, d, r, static_cast<u16>(id));
  }
}

// What one dump walks: blocks of a table (closed by an empty record) or one
// block, whether the block exceptions apply, whether the white list follows.
struct dump_plan {
  const tla_bucket* blocks;
  bool single_block;
  bool skip_excepted_blocks;
  bool white_list;
};

void dump_asic(csv_writer& out, u32 asic, device_s* d, const dump_plan& plan) {
  out.asic_line(asic);
  for (const tla_bucket* b = plan.blocks; b->prefix[0] != '\0'; ++b) {
    if (!(plan.skip_excepted_blocks && asic_tla_csv_exception_check(b->prefix)))
      dump_ids(out, d, b->first, b->last);
    if (plan.single_block) break;
  }
  if (!plan.white_list) return;
  for (const u16* id = asic_csv_white_list; *id != REG_ID_END; ++id) dump_ids(out, d, *id, *id);
}

FILE* open_dump(const char* path) {
  FILE* f = path ? zos_fopen(path, "w") : nullptr;
  if (!f) KEL_PRINTF("\nfopen Error Opening file %s\n", path ? path : "");
  return f;
}

// Writes one dump file; the body writes its text.
template <typename Fn>
tev_status write_dump(const char* path, Fn&& body) {
  FILE* f = open_dump(path);
  if (!f) return ERR_ASIC_KERNEL_ERROR;
  {
    csv_writer out(f);
    body(out);
  }
  // A dump cut short by a full file system must not pass for a whole one.
  const bool failed = ferror(f) != 0;
  return (fclose(f) != 0 || failed) ? ERR_ASIC_KERNEL_ERROR : ERR_ASIC_SW_OK;
}

tev_status dump_one(u32 asic, const char* path, const dump_plan& plan) {
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_INVALID_PARAM;
  return write_dump(path, [&](csv_writer& out) { dump_asic(out, asic, d, plan); });
}

tev_status dump_every(const char* path, const dump_plan& plan) {
  return write_dump(path, [&](csv_writer& out) {
    for (u32 asic = 0; asic < kel_driver.numDevices; ++asic) {
      // A creation that failed is counted but has no device to read.
      if (device_s* d = usable_device(asic)) dump_asic(out, asic, d, plan);
    }
  });
}

constexpr dump_plan kMapPlan{tla_map_map, false, true, true};
constexpr dump_plan kHalvoPlan{tla_halvo_map, false, true, false};

// The block a caller names; the block exceptions do not apply to it.
const tla_bucket* named_block(const char* block) {
  const tla_bucket* b = block ? find_block(block) : nullptr;
  if (!b) KEL_PRINTF("\nInvalid TLA Name. CSV dump collection did not start!");
  return b;
}

dump_plan block_plan(const tla_bucket* b) { return dump_plan{b, true, false, false}; }

}  // namespace
}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_generate_map_csv(u32 asic, const char* path) { return dump_one(asic, path, kMapPlan); }

tev_status asic_generate_map_csv_all(const char* path) { return dump_every(path, kMapPlan); }

tev_status asic_generate_halvo_csv(u32 asic, const char* path) { return dump_one(asic, path, kHalvoPlan); }

tev_status asic_generate_halvo_csv_all(const char* path) { return dump_every(path, kHalvoPlan); }

tev_status asic_generate_tla_csv(u32 asic, const char* block, const char* path) {
  if (!usable_device(asic)) return ERR_ASIC_SW_INVALID_PARAM;
  const tla_bucket* b = named_block(block);
  if (!b) return ERR_ASIC_SW_INVALID_PARAM;
  return dump_one(asic, path, block_plan(b));
}

tev_status asic_generate_tla_csv_all(const char* block, const char* path) {
  const tla_bucket* b = named_block(block);
  if (!b) return ERR_ASIC_SW_INVALID_PARAM;
  return dump_every(path, block_plan(b));
}

}  // extern "C"
