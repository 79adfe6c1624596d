// The diagnostic frame and what every loopback test shares around it: the punt
// entries that send frames of the diagnostic address to the CPU, the ASIC's
// frame matcher, the counters read before and after a loopback, and the save,
// force and restore of the port logical entity's forwarding permissions.
#include <cstring>
#include <iterator>
#include <vector>

#include "olvd_internal.h"
#include "platformapi_fwd.h"

namespace {

// clang-format off
#define FRAME_MSGS(X)                                                                              \
  X(MSG_FWD_MODE_FAILED, "Failed to get forwarding mode rc=%d")                                     \
  X(MSG_SI_FAILED, "Failed to get Olvd CPU Resource handle rc=%d")                                  \
  X(MSG_SI_HANDLE, "FED-OLVD: In tolv fed_olvd_install_mac_entry: olvd_si_handle 0x%x")             \
  X(MSG_L2_INSTALL_FAILED, "Failed to install L2 entry ")                                           \
  X(MSG_L3_INSTALL_FAILED, "Failed to install L3 entry ")                                           \
  X(MSG_INVALID_PARAMS, "Invalid Parameter(s) to install lkup entry")                               \
  X(MSG_ENTRY_FAILED, "Failed to install olvd mac entry: %d")                                       \
  X(MSG_L2_FREE_FAILED, "Failed to free L2 entry: %d")                                              \
  X(MSG_L3_FREE_FAILED, "Failed to free L3 entry: %d")                                              \
  X(MSG_MAC_ENTRY_FAILED, "Failed to install OLVD Mac entry")                                       \
  X(MSG_PATTERN_FAILED, "Failed to initialize Olvd pattern")                                        \
  X(MSG_UNSET_FAILED, "Failed to unset OLVD frame match")                                           \
  X(MSG_FRAME_STATS_FAILED, "Failed to get frame stats for if_id:0x%llx")                           \
  X(MSG_PORT_LE_FAILED, "if_id to port le failed %llu %d")                                          \
  X(MSG_UNICAST_GET_FAILED, "field id ALLOW_UNICAST, Failed to get Port LE")                        \
  X(MSG_UNICAST_SET_FAILED, "field id ALLOW_UNICAST, Failed to set Port LE")                        \
  X(MSG_UNKNOWN_UNICAST_GET_FAILED, " field id ALLOW_UNKNOWN_UNICAST, Failed to get Port LE")        \
  X(MSG_UNKNOWN_UNICAST_SET_FAILED, "field id ALLOW_UNKNOWN_UNICAST Failed to set Port LE")         \
  X(MSG_NATIVE_GET_FAILED, "field id ALLOW_NATIVE Failed to get Port LE")                           \
  X(MSG_NATIVE_SET_FAILED, "field id ALLOW_NATIVE Failed to set Port LE")                           \
  X(MSG_SET_FAILED, "Failed to set Port LE")
// clang-format on
VTLOG_MESSAGES(frame_msgs, FRAME_MSGS)

template <class... A>
void error(unsigned msg, A... args) {
  // Every error trace in this file goes through here at VTLOG_ERROR with the file's message table,
  // and the arguments fill the message's format.
  olvd::trace(frame_msgs, msg, VTLOG_ERROR, args...);
}

// The abstraction layer's names for the diagnostics' CPU service, lookup
// table, lookup priority class and entry request.
constexpr u32 kCpuService = 70;
constexpr u32 kPuntTable = 57;
constexpr u32 kPuntPriorityClass = 3;
constexpr u8 kRequestType = 2;
constexpr u8 kRequestFlags = 1;
// Passed as the ASIC argument of al_lookup_add_l2_entry, next to the request count of 1 and a zero
// argument.
constexpr u32 kAllAsics = 255;
// In this forwarding mode the host punts diagnostic frames itself.
constexpr u32 kHostPuntsMode = 2;

// Whether the entries are the library's to install or remove.
enum class punt_entries { ours, host_punts, unknown };
// A failed mode read yields unknown, and install and uninstall then return 0 without touching the
// lookup table. Only a mode equal to kHostPuntsMode yields host_punts, and every other mode value
// yields ours.
punt_entries forwarding_mode() {
  u32 mode = 0;
  if (int rc = platform_get_forwarding_mode(&mode)) {
    error(MSG_FWD_MODE_FAILED, rc);
    return punt_entries::unknown;
  }
  return mode == kHostPuntsMode ? punt_entries::host_punts : punt_entries::ours;
}

// Builds one lookup request and adds it to kPuntTable, with the CPU service handle as the entry's
// result. It reports 1 or 0 instead of the layer's code, which it traces. The install path calls
// it twice with the same handle, once with l3 0 and once with l3 1.
u32 olvd_add_punt_entry(void* si_handle, const u8* addr, const u8* mask, u32 l3, void** handle) {
  if (!addr || !mask || !handle) {
    error(MSG_INVALID_PARAMS);
    return 0;
  }
  al_lookup_entry_req req;
  // Zeroing first leaves every request field not assigned below at 0.
  std::memset(&req, 0, sizeof req);
  req.is_l3 = l3;
  req.priority = al_lookup_get_priority(kPuntPriorityClass);
  // The full key width is copied from addr and mask, so each must hold at least sizeof req.key
  // bytes.
  std::memcpy(req.key, addr, sizeof req.key);
  std::memcpy(req.key_mask, mask, sizeof req.key_mask);
  req.result = si_handle;
  req.req_type = kRequestType;
  req.req_flags = kRequestFlags;
  if (u32 rc = al_lookup_add_l2_entry(kPuntTable, &req, 1, 0, kAllAsics, si_handle, handle)) {
    error(MSG_ENTRY_FAILED, rc);
    return 0;
  }
  return 1;
}

// The matcher takes the pattern left-aligned in two big-endian words.
void pattern_words(const u8 (&pattern)[6], u32 (&words)[2]) {
  // Widening each byte to u32 before shifting keeps the shift in unsigned 32-bit arithmetic. For
  // the bytes f0 e0 d0 f0 e0 d0, words[0] is 0xF0E0D0F0 and words[1] is 0xE0D00000, with its low
  // half zero.
  words[0] = u32{pattern[0]} << 24 | u32{pattern[1]} << 16 | u32{pattern[2]} << 8 | pattern[3];
  words[1] = u32{pattern[4]} << 24 | u32{pattern[5]} << 16;
}
// Handed to the matcher together with the words from pattern_words: the first word is all ones and
// the second is all zeros.
constexpr u32 kPatternMask[2] = {0xFFFFFFFF, 0x00000000};

// The logical-entity fields a looped frame needs, in the order they are forced.
struct le_field_row {
  // Field identifier handed to al_le_field.
  u32 id;
  // Message ids traced when reading or writing this field fails.
  unsigned get_failed, set_failed;
};
// Row i pairs with g_saved_port_le[i]. Save, restore and tolv_fed_post_set_port_le all walk this
// table by position, so the order of the rows is also the order of the writes.
constexpr le_field_row kPortLeFields[] = {
    {8, MSG_UNICAST_GET_FAILED, MSG_UNICAST_SET_FAILED},                   // ALLOW_UNICAST
    {10, MSG_UNKNOWN_UNICAST_GET_FAILED, MSG_UNKNOWN_UNICAST_SET_FAILED},  // ALLOW_UNKNOWN_UNICAST
    {5, MSG_NATIVE_GET_FAILED, MSG_NATIVE_SET_FAILED},                     // ALLOW_NATIVE
};
constexpr size_t kPortLeFieldCount = std::size(kPortLeFields);
// Holds one saved set only. A second save before a restore overwrites it, a save that fails
// part-way leaves the later slots as they were, and reset_frame zeroes it.
u32 g_saved_port_le[kPortLeFieldCount];

// One field, one request; true when the layer answered 0.
bool le_get(void* port_le, u32 id, u32* value) {
  // The field starts at 0, and *value is written only when the layer answers 0, so a failed read
  // leaves the caller's value untouched.
  al_le_field field{id, 0};
  al_le_field_req req{1, &field};
  if (al_le_get_lead(port_le, &req) != 0) return false;
  *value = field.value;
  return true;
}
bool le_set(void* port_le, u32 id, u32 value) {
  al_le_field field{id, value};
  al_le_field_req req{1, &field};
  return al_le_set_lead(port_le, &req) == 0;
}
// Writes values[i] into field i, stopping at the first failure.
u32 le_set_all(void* port_le, const u32 (&values)[kPortLeFieldCount]) {
  // Fields already written before a failure keep their new values: nothing is rolled back.
  for (size_t i = 0; i < kPortLeFieldCount; ++i) {
    if (!le_set(port_le, kPortLeFields[i].id, values[i])) {
      error(MSG_SET_FAILED);
      return 0;
    }
  }
  return 1;
}

// Resolves the interface to its port logical entity through fed_ifm_get_le and discards the L3
// entity. A null port entity returns 0 without a trace. The rx and tx entry points both land here,
// and only the counter id they pass selects the statistic.
u32 read_counter(u64 if_id, u64* first, u64* second, u32 counter) {
  void* port_le = nullptr;
  void* l3_le = nullptr;
  if (u32 rc = fed_ifm_get_le(if_id, &port_le, &l3_le)) {
    error(MSG_PORT_LE_FAILED, static_cast<unsigned long long>(if_id), rc);
    return 0;
  }
  if (!port_le) return 0;
  // The layer fills its first output with what the caller calls its second.
  return al_read_stats_counter(counter, port_le, second, first) == 0 ? 1 : 0;
}

}  // namespace

extern "C" {

// The matcher pattern, and the destination address that init installs punt entries for, carry the
// same six bytes as the first six bytes of olvd_packet.
u8 olvd_pattern[6] = {0xf0, 0xe0, 0xd0, 0xf0, 0xe0, 0xd0};
u8 olvd_dst_mac[6] = {0xf0, 0xe0, 0xd0, 0xf0, 0xe0, 0xd0};
// All six mask bytes are set, so the punt entries compare every address byte that is copied into
// the key.
u8 olvd_mac_mask[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
u8 olvd_src_mac[6] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x06};
u8 mireth_olvd_src_mac[6] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x06};
u8 mireth_olvd_match[6] = {0xf0, 0xe0, 0xd0, 0xf0, 0xe0, 0xd0};
// Destination, source, six zero bytes, then a counting payload as the frame
// has always carried it (0x0c twice, 0x29 followed by 0x30).
u8 olvd_packet[64] = {
    0xf0, 0xe0, 0xd0, 0xf0, 0xe0, 0xd0, 0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0c, 0x0d,
    0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d,
    0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x30, 0x31, 0x32, 0x33,
};
// tolv_fed_olvd_init stores the two punt entries it installs here.
void* olvd_l2handle;
void* olvd_l3handle;
void* olvd_src_l2handle;
void* olvd_src_l3handle;
void* olvd_src_l2_handle;
void* olvd_src_l3_handle;
// Set once init has installed the punt entries, so later inits skip installing them again. If
// installation fails it stays 0 and the next init retries. reset_frame clears it.
u8 postmac_installed;

}  // extern "C"

namespace {

// The exported addresses and frame as the library was loaded with them.
struct kept_bytes {
  // Points at the exported array itself, which reset_frame writes back into.
  u8* data;
  std::vector<u8> at_load;
};
template <size_t N>
kept_bytes keep(u8 (&data)[N]) {
  // Copies all N bytes as they stand when the copy is taken.
  return {data, std::vector<u8>(data, data + N)};
}
// A namespace-scope object with dynamic initialization, so it captures the arrays' contents at
// static initialization of this file.
const kept_bytes kBytesAtLoad[] = {keep(olvd_pattern), keep(olvd_dst_mac),        keep(olvd_mac_mask),
                                   keep(olvd_src_mac), keep(mireth_olvd_src_mac), keep(mireth_olvd_match),
                                   keep(olvd_packet)};

}  // namespace

extern "C" {

// With unknown mode it returns 0, and with host_punts it returns 1 and leaves both handle outputs
// as they were. Otherwise it installs the L2 entry, then the L3 entry. If the L3 add fails, the L2
// entry stays installed in *l2_handle and the call returns 0. Null addr or mask makes the L2 add
// fail.
u32 tolv_fed_olvd_install_mac_entry(const u8* addr, const u8* mask, void** l2_handle, void** l3_handle) {
  switch (forwarding_mode()) {
    case punt_entries::unknown:
      return 0;
    case punt_entries::host_punts:
      return 1;
    case punt_entries::ours:
      break;
  }
  void* si_handle = nullptr;
  if (u32 rc = al_get_wk_si(kCpuService, 0, &si_handle)) {
    error(MSG_SI_FAILED, rc);
    return 0;
  }
  // The handle is traced as its pointer value cast to unsigned for the %x format.
  olvd::trace(frame_msgs, MSG_SI_HANDLE, VTLOG_NOTICE,
              static_cast<unsigned>(reinterpret_cast<uintptr_t>(si_handle)));
  if (!olvd_add_punt_entry(si_handle, addr, mask, 0, l2_handle)) {
    error(MSG_L2_INSTALL_FAILED);
    return 0;
  }
  if (!olvd_add_punt_entry(si_handle, addr, mask, 1, l3_handle)) {
    error(MSG_L3_INSTALL_FAILED);
    return 0;
  }
  return 1;
}

// Null handles are skipped. L2 is freed before L3, and a failed L2 free returns before L3 is
// tried. The handles themselves are not cleared here.
u32 tolv_fed_olvd_uninstall_mac_entry(void* l2_handle, void* l3_handle) {
  switch (forwarding_mode()) {
    case punt_entries::unknown:
      return 0;
    case punt_entries::host_punts:
      return 1;
    case punt_entries::ours:
      break;
  }
  if (l2_handle) {
    if (u32 rc = al_lookup_free_entry(l2_handle)) {
      error(MSG_L2_FREE_FAILED, rc);
      return 0;
    }
  }
  if (l3_handle) {
    if (u32 rc = al_lookup_free_entry(l3_handle)) {
      error(MSG_L3_FREE_FAILED, rc);
      return 0;
    }
  }
  return 1;
}

// The punt entries go in before the matcher is programmed. When the switching architecture reads
// 0, init returns 1 with only the entries in place.
u32 tolv_fed_olvd_init(void) {
  if (postmac_installed == 0) {
    if (!tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &olvd_l2handle, &olvd_l3handle)) {
      error(MSG_MAC_ENTRY_FAILED);
      return 0;
    }
    postmac_installed = 1;
  }
  u32 pattern[2];
  pattern_words(olvd_pattern, pattern);
  if (platform_get_switching_architecture() == 0) return 1;
  if (al_olvd_set_frame_match(pattern, kPatternMask, 0) != 0) {
    error(MSG_PATTERN_FAILED);
    error(MSG_PATTERN_FAILED);
    return 0;
  }
  return 1;
}

// Passes the caller's words and shift straight to the matcher; pattern and mask must each point at
// what al_olvd_set_frame_match reads.
u32 tolv_fed_olvd_set_frame_match(const u32* pattern, const u32* mask, u32 shift) {
  if (al_olvd_set_frame_match(pattern, mask, shift) != 0) {
    error(MSG_PATTERN_FAILED);
    return 0;
  }
  return 1;
}

void tolv_fed_olvd_packet_disable(void) {
  // A pattern and a mask of all zeros are what the matcher receives when the packet match is taken
  // off.
  static constexpr u32 kNone[2] = {0, 0};
  if (al_olvd_set_frame_match(kNone, kNone, 0) != 0) {
    error(MSG_PATTERN_FAILED);
    error(MSG_UNSET_FAILED);
  }
}

u32 tolv_fed_olvd_get_frame_stats(u64 if_id, u64* first, u64* second, u64* third) {
  if (al_olvd_get_frame_stats(if_id, first, second, third) != 0) {
    error(MSG_FRAME_STATS_FAILED, static_cast<unsigned long long>(if_id));
    return 0;
  }
  return 1;
}

// The rx and tx entry points share one body; the counter argument alone decides what is read.
u32 tolv_fed_olvd_rx_counter(u64 if_id, u64* first, u64* second, u32 counter) {
  return read_counter(if_id, first, second, counter);
}

u32 tolv_fed_olvd_tx_counter(u64 if_id, u64* first, u64* second, u32 counter) {
  return read_counter(if_id, first, second, counter);
}

// For each row it reads the current value into g_saved_port_le[i] and then forces the field to 1
// before moving on. A failure leaves earlier fields forced and later fields unchanged and unsaved.
u32 tolv_fed_olvd_save_port_le(void* port_le) {
  for (size_t i = 0; i < kPortLeFieldCount; ++i) {
    const le_field_row& f = kPortLeFields[i];
    if (!le_get(port_le, f.id, &g_saved_port_le[i])) {
      error(f.get_failed);
      return 0;
    }
    if (!le_set(port_le, f.id, 1)) {
      error(f.set_failed);
      return 0;
    }
  }
  return 1;
}

// Writes back whatever g_saved_port_le holds. That is the values from the last successful save, or
// zeros after reset_frame.
u32 tolv_fed_olvd_restore_port_le(void* port_le) { return le_set_all(port_le, g_saved_port_le); }

// Writes one value into all three fields, so 0 writes 0 to each of them. The saved values are left
// untouched.
u32 tolv_fed_post_set_port_le(void* port_le, u32 value) {
  const u32 values[kPortLeFieldCount] = {value, value, value};
  return le_set_all(port_le, values);
}

}  // extern "C"

namespace olvd {

// Returns the file's state to how the library was loaded. The handles are dropped without freeing
// their entries, postmac_installed is cleared so the next init installs again, the saved values
// are zeroed and the exported bytes are restored.
void reset_frame() {
  for (void** h : {&olvd_l2handle, &olvd_l3handle, &olvd_src_l2handle, &olvd_src_l3handle,
                   &olvd_src_l2_handle, &olvd_src_l3_handle})
    *h = nullptr;
  postmac_installed = 0;
  std::memset(g_saved_port_le, 0, sizeof g_saved_port_le);
  for (const kept_bytes& k : kBytesAtLoad) std::memcpy(k.data, k.at_load.data(), k.at_load.size());
}

}  // namespace olvd
