// Firmware download into every BCM84888 of one MDIO bus and its
// verification.
#include "BCM8488_A0.h"
#include "BCM8488_B0.h"
#include "bcm84888.h"

// Loads one firmware image into all BCM84888 PHYs on the caller's MDIO bus, writing through a
// single leader, and then checks that the firmware runs. dwld_ucode collects the bus group from
// the bcm84888_ephy registry and reads the leader's revision to choose the A0 or B0 built-in
// image, or the host image armed by select_ucode_image. It applies the pre-config tables, streams
// the image, applies the post-config tables, and then stamps every member's context. The shared
// ucode_status field links the calls: 0 means the group is loaded, so later dwld_ucode calls
// return at once, and verify_ucode_dwld refuses to poll until it is 0.
#define BCM84888_FIRMWARE_MSGS(X)                                                     \
  X(MSG_SELECT_IMAGE, "BCM84888: %s lpn:%d ucode_patch:%d ucode_hdr_len:%lu")         \
  X(MSG_CONFIG_DWLD, "BCM84888: %s setf_config_dwld_ucode")                           \
  X(MSG_ALREADY_DONE, "BCM84888: %s setf_dwld_ucode already done")                    \
  X(MSG_DWLD, "BCM84888: %s setf_dwld_ucode")                                         \
  X(MSG_MEMBER, "BCM84888: %s setf_dwld_ucode member %d")                             \
  X(MSG_LEADER, "BCM84888: %s setf_dwld_ucode leader")                                \
  X(MSG_RETRY_REV, "BCM84888: %s Retry correct PHY rev: lpn %d cnt %d phy id 0x%04x") \
  X(MSG_FOR_A0, "BCM84888: %s setf_dwld_ucode for A0 PHY")                            \
  X(MSG_FOR_B0, "BCM84888: %s setf_dwld_ucode for B0 PHY")                            \
  X(MSG_UNSUPPORTED_PHY, "BCM84888: %s setf_dwld_ucode unsupported PHY 0x%04x")       \
  X(MSG_EMPTY_HOST_IMAGE, "BCM84888: %s lpn %d: host uCode image selected but empty") \
  X(MSG_PRE_CFG1_FAIL, "BCM84888: %s setf_dwld_ucode pre cfg1 fail")                  \
  X(MSG_PRE_CFG2_FAIL, "BCM84888: %s setf_dwld_ucode pre cfg2 fail")                  \
  X(MSG_PRE_CFG3_FAIL, "BCM84888: %s setf_dwld_ucode pre cfg3 fail")                  \
  X(MSG_POST_CFG1_FAIL, "BCM84888: %s setf_dwld_ucode post cfg1 fail")                \
  X(MSG_POST_CFG2_FAIL, "BCM84888: %s setf_dwld_ucode post cfg2 fail")                \
  X(MSG_VERIFY, "BCM84888: %s getf_verify_ucode_dwld")                                \
  X(MSG_VERIFY_UCODE_FAIL, "BCM84888: %s getf_verify_ucode_dwld ucode fail %d")       \
  X(MSG_VERIFY_INVALID_ARG, "BCM84888: %s getf_verify_ucode_dwld invalid arg")        \
  X(MSG_VERIFY_BAD, "BCM84888: %s getf_verify_ucode_dwld bad")                        \
  X(MSG_VERIFY_GOOD, "BCM84888: %s getf_verify_ucode_dwld good %d.%d.%d %d/%d/20%2d")
VTLOG_MESSAGES(bcm84888_firmware_msgs, BCM84888_FIRMWARE_MSGS)

namespace bcm84888 {

namespace {

// Binds trace_xcvr to this file's message table, so each call site passes only the message id, the
// level and the format arguments.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_firmware_msgs, msg, level, args...);
}

// Bit masks used as the first field of the dwld_cfg records below; kAllButPos0 is kAll with bit 0
// cleared.
constexpr u32 kPos0 = 0x00000001;
constexpr u32 kAll = 0xFFFFFFFF;
constexpr u32 kAllButPos0 = 0xFFFFFFFE;

// Record tables handed unchanged to apply_dwld_cfg together with the group; their values are
// replayed as listed and are not built here.
constexpr dwld_cfg kPreCfg1[] = {
    {kAllButPos0, 30, 0x4117, 0xF003, 0}, {kAllButPos0, 30, 0x4107, 0x0401, 0}, {kAll, 30, 0x418C, 0x0000, 0},
    {kAll, 30, 0x4188, 0x48F0, 0},        {kAll, 30, 0x4181, 0x017C, 0},        {kAll, 30, 0x4186, 0x8000, 0},
    {kAll, 30, 0x4181, 0x0040, 1},        {kAll, 30, 0x4186, 0x8000, 0},
};
constexpr dwld_cfg kPreCfg2[] = {
    {kPos0, 1, 0xA819, 0x0000, 0}, {kPos0, 1, 0xA81A, 0xC300, 0}, {kPos0, 1, 0xA81B, 0x0001, 0},
    {kPos0, 1, 0xA81C, 0x0000, 0}, {kPos0, 1, 0xA817, 0x0009, 0}, {kAll, 30, 0x4181, 0x0000, 0},
};
constexpr dwld_cfg kPreCfg3[] = {
    {kPos0, 1, 0xA81A, 0x0000, 0},
    {kPos0, 1, 0xA819, 0x0000, 0},
    {kPos0, 1, 0xA817, 0x0038, 0},
};
constexpr dwld_cfg kPostCfg1[] = {
    {kPos0, 1, 0xA817, 0x0000, 0},
    {kPos0, 1, 0xA008, 0x0000, 0},
    {kAll, 30, 0x8004, 0x5555, 0},
};
constexpr dwld_cfg kPostCfg2[] = {
    {kPos0, 1, 0xA003, 0x0000, 0},
    {kPos0, 1, 0x0000, 0x8000, 0},
};

// Pairs one record table with the message traced if that table fails, so apply_steps can report
// which stage broke.
struct CfgStep {
  const dwld_cfg* records;
  size_t count;
  unsigned fail_msg;
};
// Takes the count from the array type, so a step's count cannot drift from the length of its
// table.
template <size_t N>
constexpr CfgStep step(const dwld_cfg (&records)[N], unsigned msg) {
  return CfgStep{records, N, msg};
}
// Order matters: the three pre tables run in array order before any image word is written, and the
// two post tables run only after the whole image has streamed.
constexpr CfgStep kPreSteps[] = {step(kPreCfg1, MSG_PRE_CFG1_FAIL), step(kPreCfg2, MSG_PRE_CFG2_FAIL),
                                 step(kPreCfg3, MSG_PRE_CFG3_FAIL)};
constexpr CfgStep kPostSteps[] = {step(kPostCfg1, MSG_POST_CFG1_FAIL), step(kPostCfg2, MSG_POST_CFG2_FAIL)};

// PHY ID 2 is read in device 1; the two data registers are written with each image word, high half
// first.
constexpr u16 kRegPhyId2 = 0x0003;
constexpr u16 kRegDataHigh = 0xA81C;
constexpr u16 kRegDataLow = 0xA81B;
// The revision is read once and then re-read up to 11 more times while any of bits 1 to 3 of PHY
// ID 2 is set.
constexpr u32 kRevisionRereads = 11;
// Verification polls PMA control up to 40 times and global status up to 20 times, waiting
// kVerifyWaitUs after each reading that is not ready.
constexpr u32 kVerifyPmaPolls = 40;
constexpr u32 kVerifyStatusPolls = 20;
constexpr u32 kVerifyWaitUs = 50000;

// Slot of a PHY in the group: the low 5 bits of its MDIO address, so 0 to 31. A PHY with no port
// descriptor lands in slot 0.
u32 group_position(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? (desc->phy_addr & 0x1F) : 0;
}
// A PHY with no port descriptor counts as bus 0, so it joins the group of real bus-0 PHYs.
u8 mdio_bus(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? desc->mdio_bus : 0;
}

// The registered PHYs of the caller's MDIO bus by position; the caller is
// always a member, even when its lpn is outside the registry.
void build_group(dev_ephy_obj* caller, dev_ephy_obj** group) {
  // Every slot starts null because later loops treat a null slot as an empty position and skip it.
  for (size_t i = 0; i < kGroupSize; ++i) group[i] = nullptr;
  bool caller_found = false;
  for (dev_ephy_obj* member : bcm84888_ephy) {
    if (!member || mdio_bus(member) != mdio_bus(caller)) continue;
    const ephy_port_desc* desc = ephy::port_desc(member);
    t(MSG_MEMBER, kDebug, name(member).text, desc ? desc->phy_addr : 0);
    // Two registered PHYs with the same low address bits share one slot, and the later one in
    // registry order wins.
    group[group_position(member)] = member;
    caller_found = caller_found || member == caller;
  }
  // The caller is placed last and may overwrite a registered PHY at the same position. This
  // guarantees at least one non-null slot for dwld_ucode's leader search.
  if (!caller_found) group[group_position(caller)] = caller;
}

// Streams an image through the leader as 32-bit little-endian words, high
// half first; a tail of 1 to 3 bytes forms one more word.
dev_ephy_status stream_image(dev_ephy_obj* leader, const u8* image, u32 length) {
  // Example: the bytes 11 22 33 44 give low 0x2211 and high 0x4433. A 3-byte tail AA BB CC gives
  // low 0xBBAA and high 0x00CC, and a 1-byte tail 55 gives low 0x0055 and high 0. A length of 0
  // writes nothing and returns EPHY_OK.
  for (u32 offset = 0; offset < length; offset += 4) {
    u32 left = length - offset;
    const u8* b = image + offset;
    u16 low = b[0];
    if (left >= 2) low = static_cast<u16>(low | (b[1] << 8));
    u16 high = 0;
    if (left >= 4) {
      high = static_cast<u16>(b[2] | (b[3] << 8));
    } else if (left == 3) {
      high = b[2];
    }
    // A failed write stops the stream at once with EPHY_FAIL, leaving the chips holding only part
    // of the image.
    if (write(leader, 1, kRegDataHigh, "DWLD_DATA_HIGH", high) != EPHY_OK) return EPHY_FAIL;
    if (write(leader, 1, kRegDataLow, "DWLD_DATA_LOW", low) != EPHY_OK) return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Runs the tables in order against the whole group and stops at the first one that fails. The
// failure is traced under the leader's name, and that table's own status is returned rather than a
// generic failure.
dev_ephy_status apply_steps(dev_ephy_obj* const* group, dev_ephy_obj* leader, const CfgStep* steps,
                            size_t n) {
  for (size_t i = 0; i < n; ++i) {
    dev_ephy_status status = apply_dwld_cfg(group, steps[i].records, steps[i].count);
    if (status != EPHY_OK) {
      t(steps[i].fail_msg, kError, name(leader).text);
      return status;
    }
  }
  return EPHY_OK;
}

}  // namespace

// A nonzero flag selects the host image and also clears any stored host pointer and length, so
// dwld_ucode refuses to download until ucode_image and ucode_len are filled again. A zero flag
// keeps the built-in images and leaves the stored host image alone. The logged header length is
// always 0.
dev_ephy_status select_ucode_image(dev_ephy_obj* obj, const u32* flag) {
  if (bad_output(obj, flag, "setf_select_ucode_image")) return EPHY_BAD_ARG;
  bcm84888_context* c = ctx(obj);
  c->ucode_patch = *flag;
  if (*flag) {
    c->ucode_image = nullptr;
    c->ucode_len = 0;
  }
  t(MSG_SELECT_IMAGE, kDebug, name(obj).text, u32{c->lpn}, *flag, 0ul);
  return EPHY_OK;
}

// Only traces; it touches no register and no context state.
dev_ephy_status config_dwld_ucode(dev_ephy_obj* obj) {
  t(MSG_CONFIG_DWLD, kDebug, name(obj).text);
  return EPHY_OK;
}

// ucode_status is 0 only after a full group download, and that download stamps every member. So a
// call from any member of an already loaded group returns at once, and the download runs once per
// bus.
dev_ephy_status dwld_ucode(dev_ephy_obj* obj) {
  bcm84888_context* c = ctx(obj);
  if (c->ucode_status == 0) {
    t(MSG_ALREADY_DONE, kDebug, name(obj).text);
    return EPHY_OK;
  }
  t(MSG_DWLD, kDebug, name(obj).text);
  Group group;
  build_group(obj, group);
  // The leader is the lowest-numbered occupied slot. build_group always fills the caller's slot,
  // so the loop always finds one.
  dev_ephy_obj* leader = nullptr;
  for (dev_ephy_obj* member : group) {
    if (member) {
      leader = member;
      break;
    }
  }
  t(MSG_LEADER, kDebug, name(leader).text);
  u16 id2 = 0;
  if (read(leader, 1, kRegPhyId2, "PHY ID 2", &id2) != EPHY_OK) return EPHY_FAIL;
  // The loop ends once bits 1 to 3 of id2 are clear, leaving a low nibble of 0 or 1. After 11
  // rereads it gives up and goes on with the last value, which the switch below then rejects.
  for (u32 cnt = 0; (id2 & 0x000E) && cnt < kRevisionRereads; ++cnt) {
    dev_delay(100);
    if (read(leader, 1, kRegPhyId2, "PHY ID 2", &id2) != EPHY_OK) return EPHY_FAIL;
    t(MSG_RETRY_REV, kDebug, name(leader).text, u32{ctx(leader)->lpn}, cnt, id2);
  }
  // Stored on the caller before the image choice, so it holds even when the download later fails.
  c->phy_id2 = id2;
  const u8* image = nullptr;
  u32 length = 0;
  // Example: id2 ending in hex 0 selects the A0 image and id2 ending in 1 selects B0. Any other
  // low nibble fails before a single write.
  switch (id2 & 0xF) {
    case 0:
      t(MSG_FOR_A0, kDebug, name(obj).text);
      image = _binary_BCM8488_A0_start;
      length = BCM8488_A0_len;
      break;
    case 1:
      t(MSG_FOR_B0, kDebug, name(obj).text);
      image = _binary_BCM8488_B0_start;
      length = BCM8488_B0_len;
      break;
    default:
      t(MSG_UNSUPPORTED_PHY, kError, name(obj).text, id2);
      return EPHY_FAIL;
  }
  // The host image replaces the built-in one only after the revision check has passed, so an
  // unsupported PHY is refused even when a host image is set.
  if (c->ucode_patch) {
    image = c->ucode_image;
    length = c->ucode_len;
    // A host image with nothing in it would leave the chips without firmware
    // yet mark the group as running: refused before any write.
    if (!image || length == 0) {
      t(MSG_EMPTY_HOST_IMAGE, kError, name(obj).text, u32{c->lpn});
      return EPHY_FAIL;
    }
  }
  dev_ephy_status status = apply_steps(group, leader, kPreSteps, 3);
  if (status != EPHY_OK) return status;
  if (stream_image(leader, image, length) != EPHY_OK) return EPHY_FAIL;
  status = apply_steps(group, leader, kPostSteps, 2);
  if (status != EPHY_OK) return status;
  // Reached only when every table and every image word succeeded. The partner is the slot at pos ^
  // 1, so positions 4 and 5 name each other. When the partner slot is empty, pair_lpn keeps its
  // old value.
  for (u32 pos = 0; pos < kGroupSize; ++pos) {
    dev_ephy_obj* member = group[pos];
    if (!member) continue;
    bcm84888_context* m = ctx(member);
    m->ucode_status = 0;
    m->phy_id2 = id2;
    if (dev_ephy_obj* partner = group[pos ^ 1]) m->pair_lpn = ctx(partner)->lpn;
  }
  return EPHY_OK;
}

dev_ephy_status verify_ucode_dwld(dev_ephy_obj* obj, u32* result) {
  t(MSG_VERIFY, kRegDebug, name(obj).text);
  u32 ucode = ctx(obj)->ucode_status;
  // A nonzero ucode_status is returned as the status itself, so the caller sees the value that
  // marks the download as not done.
  if (ucode != 0) {
    t(MSG_VERIFY_UCODE_FAIL, kError, name(obj).text, ucode);
    return ucode;
  }
  if (!result) {
    t(MSG_VERIFY_INVALID_ARG, kError, name(obj).text);
    return EPHY_BAD_ARG;
  }
  *result = 0;
  u16 v = 0;
  bool ready = false;
  for (u32 i = 0; i < kVerifyPmaPolls && !ready; ++i) {
    if (read(obj, 1, 0x0000, "PMA_PMD_CONTROL", &v) != EPHY_OK) return EPHY_FAIL;
    // Only the exact reading 0x2040 counts as ready; any other value waits and polls again.
    ready = v == 0x2040;
    if (!ready) dev_delay(kVerifyWaitUs);
  }
  if (!ready) {
    t(MSG_VERIFY_BAD, kError, name(obj).text);
    return EPHY_FAIL;
  }
  ready = false;
  for (u32 i = 0; i < kVerifyStatusPolls && !ready; ++i) {
    if (read(obj, 30, 0x400D, "GLOBAL_STATUS", &v) != EPHY_OK) return EPHY_FAIL;
    // The top two bits of global status decide: 1 is ready, 0 keeps polling, and 2 or 3 ends the
    // loop at once as a failure without further waiting.
    u16 state = static_cast<u16>(v >> 14);
    if (state >= 2) break;
    ready = state == 1;
    if (!ready) dev_delay(kVerifyWaitUs);
  }
  if (!ready) {
    t(MSG_VERIFY_BAD, kError, name(obj).text);
    return EPHY_FAIL;
  }
  u16 rev = 0, date = 0;
  if (read(obj, 30, 0x400F, "FW_REV", &rev) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, 30, 0x4010, "FW_DATE", &date) != EPHY_OK) return EPHY_FAIL;
  *result = 1;
  FwVersion fw = fw_version(rev, date);
  t(MSG_VERIFY_GOOD, kDebug, name(obj).text, fw.major, fw.minor, fw.patch, fw.month, fw.day, fw.year);
  return EPHY_OK;
}

}  // namespace bcm84888
