// MACsec port object (type 16): the MACsec engine of one ASIC core. Its
// operations convert the host's records into the driver's MACsec records and
// call the driver's MACsec operations.
#include "dev_port_macsec.h"

#include <cstring>

#include "dp_kit.h"
#include "tev/core.h"
#include "tev/ports.h"

namespace {

// The trace and dp::mapped calls below pass arguments in the order of each format's conversions.
// For example, MSG_KEY takes the SA index, the port, the direction name and then the status.
#define MACSEC_MSGS(X)                                                                                       \
  X(MSG_CLEANUP, "Error:failed to clean up macsec dev port status = %d")                                     \
  X(MSG_ING_CONFIG, "Error:ING:Failed to set macsec port config on port %d,on asic %d, status %d")           \
  X(MSG_EGR_CONFIG, "Error:EGR:Failed to set macsec port config on port %d,on asic %d status %d")            \
  X(MSG_ING_ENABLE, "Error:ING:Failed to enable macsec on port %d,on asic %d status %d")                     \
  X(MSG_EGR_ENABLE, "Error:EGR:Failed to enable macsec on port %d,on asic %d status %d")                     \
  X(MSG_RWE_MODE, "Error:Failed to set macsec modeport on port %d,on asic %d stauts %d")                     \
  X(MSG_KEY, "Error:Err: Failed to add macsec key info at index %d port %d on %s status %d")                 \
  X(MSG_RX_LOOKUP, "Error:Failed to add macsec ingress lookup idx:%d status %d")                             \
  X(MSG_TX_LOOKUP_DBG,                                                                                       \
    "DBG:in add_tx_lookup: asic no %d core %d asic_port %d sak id %d portSakIdx %d nextPn %d an %d "         \
    "tci_write %d "                                                                                          \
    "256Mode %dconf_offset %d")                                                                              \
  X(MSG_TX_LOOKUP, "Error:Failed to add macsec egress lookup info idx:%dstatus %d")                          \
  X(MSG_GET_ICV, "Error:MACSEC get disable_icv_insert failed ASIC: %dcore:%d")                               \
  X(MSG_STARTED, "Error:MACSEC start already done for ASIC: %dcore:%d")                                      \
  X(MSG_INIT_CAMS, "Error:MACSEC Init CAMs Failed for ASIC: %d, core: %d")                                   \
  X(MSG_ING_ADJ, "Error:MACSEC ingress Init Adj Failed for ASIC: %dcore: %d")                                \
  X(MSG_EGR_ADJ, "Error:MACSEC egress Init Adjs Failed for ASIC: %dcore:%d")                                 \
  X(MSG_SET_ICV, "Error:MACSEC setting disable_ICV_insert failed ASIC: %dcore:%d")                           \
  X(MSG_INIT_OK, "DBG:MACSEC Init Success for ASIC: %d core:%d")                                             \
  X(MSG_CONFIG, "Error:Failed to set macsec config on port %d,on asic %d status %d")                         \
  X(MSG_ENABLE, "Error:Failed to enable macsec on port %d,on asic %d status %d")                             \
  X(MSG_DISABLE_DRIVER, "Error:Err: Failed to disable macsec on port %d,on asic %d status %d")               \
  X(MSG_DISABLE, "Error:Failed to disable macsec on port %d,on asic %d status %d")                           \
  X(MSG_CLEAR_ING_PORT,                                                                                      \
    "Error:Failed to clear ingress macsec portstats for port id %d on asic %d status %d")                    \
  X(MSG_CLEAR_EGR_PORT, "Error:Failed to clear egress macsec portstats for port id %d on asic %d status %d") \
  X(MSG_CLEAR_ING_SAK, "Error:Failed to clear ingress macsec sakstats for sak id %d on asic %d status %d")   \
  X(MSG_CLEAR_EGR_SAK, "Error:Failed to clear egress macsec sakstats for sak id %d on asic %d status %d")    \
  X(MSG_FREE_ADJ, "Error:Err: Failed to free adj resource index %d,of %s")                                   \
  X(MSG_FREE_LOOKUP, "Error:Err: Failed to free lookup resource index %d of %s")                             \
  X(MSG_GLOBAL_STATS, "Error:Failed to get global stats for port %d status %d")                              \
  X(MSG_TX_SA_STATS, "Error:Failed to get egress sa stats for idx %d status %d")                             \
  X(MSG_TX_NEXT_PN, "Error:Failed to get tx nextpn of index %d status %d")                                   \
  X(MSG_RX_SA_STATS, "Error:Failed to get ingress sa stats for idx %d status %d")                            \
  X(MSG_RX_NEXT_PN, "Error:Failed to get RX SA nextpn for idx %d status %d")                                 \
  X(MSG_SET_RX_PN, "Error:Failed to set RX SA nextpn for idx %d status %d")                                  \
  X(MSG_VALID, "Error:Failed to get lookup valid for port %d status %d")                                     \
  X(MSG_CAPABILITY, "Error:Failed to get probability capability for status %d")                              \
  X(MSG_NO_MACSEC, "Error:NO MACsec support on Line Card, status=%d")
VTLOG_MESSAGES(macsec_msgs, MACSEC_MSGS)

constexpr u32 kIngress = 1;
// Direction codes passed to the driver. The code below tests a direction as a truth value, so any
// nonzero direction counts as ingress: in key_info_of's bypass copy and in the message choice of
// cmd_clear_stats.
constexpr u32 kEgress = 0;
// The engine's SA tables.
constexpr u32 kSaCount = 512;
// SAs per port: port p owns SAs 4p to 4p + 3.
constexpr u32 kSasPerPort = 4;

// init narrows the core to a byte before storing it in ident[0], so core() returns a value from 0
// to 255.
struct macsec_obj {
  dev_port_obj hdr;  // ident[0]: core; ident[1], ident[2]: kept from the configuration
  u8 asic;
  u32 core() const { return hdr.ident[0]; }
};

// These traits feed dp::create and dp::release. No release_owned is declared, since macsec_obj
// holds no allocations of its own.
struct macsec_kind : dp::kind_base {
  using record = macsec_obj;
  static constexpr const dev_port_ft* table = &dev_port_macsec_ft;
  static void cleanup_refused() { dp::trace(macsec_msgs, MSG_CLEANUP, DEV_PORT_BAD_ARGUMENT); }
};

// ---------------------------------------------------------------------------
// Conversions into the driver's records

macsec_port_config port_config_of(const dev_port_macsec_port_req& req) {
  // Each of the three flag bits sets its own boolean. Any other bit of req.flags is dropped.
  macsec_port_config cfg{};
  cfg.replayWindow = req.replay_window;
  cfg.validateFramesStrict = (req.flags & DEV_PORT_MACSEC_VALIDATE_STRICT) != 0;
  cfg.validateFramesCheck = (req.flags & DEV_PORT_MACSEC_VALIDATE_CHECK) != 0;
  cfg.replayProtect = (req.flags & DEV_PORT_MACSEC_REPLAY_PROTECT) != 0;
  return cfg;
}

// The port's bit among the three port-bit fields; a port past 71 has none.
macsec_port_enable_bits port_bit(u32 port) {
  // For example, port 5 sets bit 5 of portEnable0Bits, port 40 sets bit 8 of portEnable1Bits, and
  // port 70 sets bit 6 of portEnable2Bits. Port 72 or higher leaves all three fields 0.
  macsec_port_enable_bits b{};
  if (port < 32)
    b.portEnable0Bits = 1u << port;
  else if (port < 64)
    b.portEnable1Bits = 1u << (port - 32);
  else if (port < 72)
    b.portEnable2Bits = static_cast<u8>(1u << (port - 64));
  return b;
}
macsec_port_enable_bits enable_record(u32 port) {
  // The same record, with mscEnable set, serves both the ingress and the egress enable.
  macsec_port_enable_bits b = port_bit(port);
  b.mscEnable = 1;
  return b;
}
// Masks with every bit but the port's; the enable byte is not read.
macsec_port_enable_bits disable_masks(u32 port) {
  // For example, port 5 gives portEnable0Bits = ~0x20, with the other two masks all ones. For a
  // port past 71, every bit of every mask is set.
  const macsec_port_enable_bits b = port_bit(port);
  macsec_port_enable_bits m{};
  m.portEnable2Bits = static_cast<u8>(~b.portEnable2Bits);
  m.portEnable1Bits = ~b.portEnable1Bits;
  m.portEnable0Bits = ~b.portEnable0Bits;
  return m;
}

macsec_key_info key_info_of(const dev_port_macsec_key_req& req, u32 direction) {
  // Bypass is copied only for ingress (a nonzero direction), so egress keys always carry bypass 0.
  macsec_key_info k{};
  k.aes256Mode = req.aes256 != 0;
  k.bypass = direction ? req.bypass : 0;
  k.inUse = 1;
  k.portSakIdx = req.port_sa_index;
  k.confOffset = req.handed_on;
  k.defaultSciHi = req.sci_hi;
  k.defaultSciLo = req.sci_lo;
  std::memcpy(k.cipherKey, req.key, sizeof k.cipherKey);
  static_assert(sizeof k.block + sizeof k.reserved == sizeof req.subkey);
  // The subkey fills block and then reserved. The static_assert above keeps the two fields
  // together exactly the subkey's size.
  std::memcpy(k.block, req.subkey, sizeof k.block);
  std::memcpy(k.reserved, req.subkey + 4, sizeof k.reserved);
  return k;
}

macsec_tx_lookup_info tx_lookup_of(const dev_port_macsec_tx_req& req) {
  // Every egress lookup starts at packet number 1 (high word 0), with XPN mode off and the
  // packet's TCI/AN replaced. The asic_port is narrowed to a byte.
  macsec_tx_lookup_info t{};
  t.portIdx = static_cast<u8>(req.asic_port);
  t.portSakIdx = req.port_sa_index;
  t.nextPn = 1;
  t.nextPnHi = 0;
  t.replacePktTciAn = 1;
  t.tci = req.tci;
  t.an = req.an;
  t.tciWrite = req.tci_write != 0;
  t.aes256Mode = req.aes256;
  t.confOffset = req.conf_offset;
  t.tciFlags = req.tci_flags;
  t.xpnMode = 0;
  return t;
}

// Bits of the ingress flag word the driver programs the port's settings by:
// set for a setting that is on, never cleared.
constexpr u32 kFlagCheck = 1u << 0;
constexpr u32 kFlagReplay = 1u << 1;
constexpr u32 kFlagStrict = 1u << 3;
// For example, flags 0x10 with strict and replay on gives 0x10 | 0x8 | 0x2 = 0x1A. A setting that
// is off leaves any bit already present in req.flags unchanged.
u32 updated_flags(const dev_port_macsec_rx_req& req) {
  u32 flags = req.flags;
  if (req.validate_strict) flags |= kFlagStrict;
  if (req.validate_check) flags |= kFlagCheck;
  if (req.replay_protect) flags |= kFlagReplay;
  return flags;
}
// The driver's SCI-keyed lookup expects this in word 12 of the record.
constexpr u32 kRxLookupWord12 = 3;

macsec_rx_lookup_info rx_lookup_of(const dev_port_macsec_rx_req& req, u32 flags) {
  // The reserved2 indices count from word 10 of the record, so [0], [2], [7] and [8] land on words
  // 10, 12, 17 and 18; the rest of reserved2 stays 0. matchSci is on for any nonzero lookup_kind.
  macsec_rx_lookup_info r{};
  r.port = req.port;
  r.an = req.an;
  r.sciHi = req.sci[0];
  r.sciLo = req.sci[1];
  r.reserved2[0] = req.handed0;  // word 10
  r.reserved2[2] = kRxLookupWord12;
  r.reserved2[7] = req.handed1[0];  // words 17 and 18
  r.reserved2[8] = req.handed1[1];
  r.matchSci = req.lookup_kind != 0;
  r.confOffset = req.conf_offset;
  r.validateFramesStrict = req.validate_strict;
  r.validateFramesCheck = req.validate_check;
  r.replayProtect = req.replay_protect;
  r.replayWindow = req.replay_window;
  r.aes256Mode = req.aes256;
  r.portFlags = flags;
  r.xpnMode = 0;
  return r;
}

// ---------------------------------------------------------------------------
// Object operations

u32 macsec_init(void* obj, void* cfg_ptr) {
  // cfg_ptr must be non-null. Nothing here touches the hardware; start sets up the engine. Both
  // the core and the ASIC are kept as single bytes.
  macsec_obj& m = dp::as<macsec_obj>(obj);
  const dev_port_macsec_cfg& cfg = *static_cast<const dev_port_macsec_cfg*>(cfg_ptr);
  m.hdr.ident[1] = cfg.kept0;
  m.hdr.ident[2] = cfg.kept1;
  m.hdr.ident[0] = static_cast<u8>(cfg.core);
  m.asic = static_cast<u8>(cfg.asic);
  return DEV_PORT_OK;
}

u32 macsec_cleanup(void* obj) { return dp::release<macsec_kind>(obj); }

// One SA of the table initialisation: the step and its failure message.
struct sa_step {
  tev_status (*op)(u32 asic, u32 core, u32 sa);
  unsigned msg;
};
// These run in this order for every SA: CAMs, then the ingress adjacency resource, then the egress
// one. The captureless lambdas convert to the step's function pointer, with the direction argument
// fixed.
const sa_step kSaSteps[] = {
    {tev_macsec_init_cams, MSG_INIT_CAMS},
    {[](u32 asic, u32 core, u32 sa) { return tev_macsec_init_adj_resource(asic, core, sa, kIngress); },
     MSG_ING_ADJ},
    {[](u32 asic, u32 core, u32 sa) { return tev_macsec_init_adj_resource(asic, core, sa, kEgress); },
     MSG_EGR_ADJ},
};

// The engine's tables are set up once per ASIC and core; disabled ICV
// insertion, written last, marks an engine set up before.
u32 macsec_start(void* obj) {
  const macsec_obj& m = dp::as<macsec_obj>(obj);
  const u32 asic = m.asic, core = m.core();
  u32 icv_off = 0;
  // If the marker cannot be read, start returns before any table is touched.
  if (tev_status st = tev_macsec_get_epf_disable_icv_insertion(asic, core, &icv_off))
    return dp::mapped(st, macsec_msgs, MSG_GET_ICV, asic, core);
  // A marker already at 1, whichever object set it for this ASIC and core, makes start trace and
  // return OK without touching the tables.
  if (icv_off == 1) {
    dp::trace(macsec_msgs, MSG_STARTED, asic, core);
    return DEV_PORT_OK;
  }
  // That is 512 SAs × 3 steps = 1536 driver calls. The first failure stops the loop with the
  // marker still unset, so a later start redoes every SA from 0.
  for (u32 sa = 0; sa < kSaCount; ++sa)
    for (const sa_step& step : kSaSteps)
      if (tev_status st = step.op(asic, core, sa)) return dp::mapped(st, macsec_msgs, step.msg, asic, core);
  // The marker is written only after every SA step has succeeded. The success trace comes here,
  // and the status then passes through dp::mapped with the message for a failed write.
  const tev_status st = tev_macsec_set_epf_disable_icv_insertion(asic, core, 1);
  if (st == ERR_ASIC_SW_OK) dp::trace(macsec_msgs, MSG_INIT_OK, asic, core);
  return dp::mapped(st, macsec_msgs, MSG_SET_ICV, asic, core);
}

// ---------------------------------------------------------------------------
// Commands

u32 port_of(const void* in) { return *static_cast<const u16*>(in); }

// A configure failure skips the enable. Each helper's status is returned as it comes back, with no
// dev_port_ret_code applied here.
u32 cmd_configure(macsec_obj& m, void* in, void*) {
  const auto& req = *static_cast<const dev_port_macsec_port_req*>(in);
  if (u32 st = dev_port_macsec_config_port(m.asic, m.core(), req.port, &req)) {
    dp::trace(macsec_msgs, MSG_CONFIG, req.port, u32{m.asic}, st);
    return st;
  }
  if (u32 st = dev_port_macsec_port_enable(m.asic, m.core(), req.port)) {
    dp::trace(macsec_msgs, MSG_ENABLE, req.port, u32{m.asic}, st);
    return st;
  }
  return DEV_PORT_OK;
}

// A driver failure is traced twice: first with the raw driver status, then with the port status
// from dev_port_ret_code, which is what the command returns.
u32 cmd_disable(macsec_obj& m, void* in, void*) {
  const u32 port = port_of(in);
  const macsec_port_enable_bits masks = disable_masks(port);
  const tev_status st = tev_macsec_port_disable(m.asic, m.core(), &masks, port);
  if (st == ERR_ASIC_SW_OK) return DEV_PORT_OK;
  dp::trace(macsec_msgs, MSG_DISABLE_DRIVER, port, u32{m.asic}, st);
  const u32 mapped = dev_port_ret_code(st);
  dp::trace(macsec_msgs, MSG_DISABLE, port, u32{m.asic}, mapped);
  return mapped;
}

// Port statistics for both directions are cleared first, then the port's four SAs in both
// directions. For example, port 3 clears SAs 12 to 15 with eight SA calls. The first failure stops
// the rest.
u32 cmd_clear_stats(macsec_obj& m, void* in, void*) {
  const u32 asic = m.asic, core = m.core(), port = port_of(in);
  const u32 dirs[] = {kIngress, kEgress};
  for (u32 dir : dirs)
    if (tev_status st = tev_macsec_clear_port_stats(asic, core, port, dir))
      return dp::mapped(st, macsec_msgs, dir ? MSG_CLEAR_ING_PORT : MSG_CLEAR_EGR_PORT, port, asic, st);
  for (u32 sa = kSasPerPort * port; sa < kSasPerPort * (port + 1); ++sa)
    for (u32 dir : dirs)
      if (tev_status st = tev_macsec_clear_sak_stats(asic, core, sa, port, dir))
        return dp::mapped(st, macsec_msgs, dir ? MSG_CLEAR_ING_SAK : MSG_CLEAR_EGR_SAK, sa, asic, st);
  return DEV_PORT_OK;
}

// Direction is a template argument, so code 3 adds an egress key and code 4 an ingress key through
// the same exported helper.
template <u32 Direction>
u32 cmd_add_key(macsec_obj& m, void* in, void*) {
  return dev_port_macsec_add_key_info(m.asic, m.core(), Direction,
                                      static_cast<const dev_port_macsec_key_req*>(in));
}

using release_op = tev_status (*)(u32 asic, u32 core, u32 port, u32 index, macsec_direction direction);
// One template serves both the adjacency release and the lookup release. The driver operation and
// its failure message are template arguments, and the trace names the direction through
// dp::direction_name.
template <release_op Op, unsigned Msg>
u32 cmd_release(macsec_obj& m, void* in, void*) {
  const auto& req = *static_cast<const dev_port_macsec_free_req*>(in);
  return dp::mapped(Op(m.asic, m.core(), req.port, req.index, req.direction), macsec_msgs, Msg, req.index,
                    dp::direction_name(req.direction));
}

u32 cmd_add_tx_lookup(macsec_obj& m, void* in, void*) {
  return dev_port_macsec_add_tx_lookup_info(m.asic, m.core(), static_cast<const dev_port_macsec_tx_req*>(in));
}
// The request is passed non-const because the helper writes the updated flags back into it, which
// changes the caller's input buffer.
u32 cmd_add_rx_lookup(macsec_obj& m, void* in, void*) {
  return dev_port_macsec_add_rx_lookup_info(m.asic, m.core(), static_cast<dev_port_macsec_rx_req*>(in));
}

// Words of the global statistics the command reports as 0.
constexpr u32 kGlobalStatsWords = 22;
constexpr u32 kGlobalStatsZeroed[] = {0, 1, 10, 11, 20, 21};
// The driver fills only the leading macsec_port_stats; rec{} zeroes the rest up to 22 words. So
// out always receives 88 bytes, and words 0, 1, 10, 11, 20 and 21 are forced to 0 whatever the
// driver wrote.
u32 cmd_global_stats(macsec_obj& m, void* in, void* out) {
  const u32 port = port_of(in);
  struct {
    macsec_port_stats stats;
    // The tail pads the record to kGlobalStatsWords. The static_assert fails if the driver's
    // record size stops making the total come out to exactly 22 words.
    u32 tail[kGlobalStatsWords - sizeof(macsec_port_stats) / 4];
  } rec{};
  static_assert(sizeof rec == kGlobalStatsWords * 4);
  if (tev_status st = tev_macsec_get_global_stats(m.asic, m.core(), port, &rec.stats))
    return dp::mapped(st, macsec_msgs, MSG_GLOBAL_STATS, port, st);
  u32 words[kGlobalStatsWords];
  std::memcpy(words, &rec, sizeof words);
  for (u32 w : kGlobalStatsZeroed) words[w] = 0;
  std::memcpy(out, words, sizeof words);
  return DEV_PORT_OK;
}

using next_pn_op = tev_status (*)(u32 asic, u32 core, u32 sa, u32 second, macsec_sa_next_pn* out);
// The SA's next-PN record and then its statistics, written only when both reads worked.
template <typename Stats, tev_status (*StatsOp)(u32, u32, u32, u32, Stats*), unsigned StatsMsg,
          next_pn_op PnOp, unsigned PnMsg>
u32 cmd_sa_stats(macsec_obj& m, void* in, void* out) {
  const auto& req = *static_cast<const dev_port_macsec_sa_req*>(in);
  Stats stats{};
  // StatsOp takes `second` before sa_index, while the next-PN operation takes them in the reverse
  // order. Each call passes them in its own order.
  if (tev_status st = StatsOp(m.asic, m.core(), req.second, req.sa_index, &stats))
    return dp::mapped(st, macsec_msgs, StatsMsg, req.sa_index, st);
  macsec_sa_next_pn pn{};
  if (tev_status st = PnOp(m.asic, m.core(), req.sa_index, req.second, &pn))
    return dp::mapped(st, macsec_msgs, PnMsg, req.sa_index, st);
  // Out layout is the 16-byte next-PN record followed by the statistics, 40 bytes in all for tx or
  // 56 for rx. The static_assert below checks these sizes.
  auto* bytes = static_cast<unsigned char*>(out);
  std::memcpy(bytes, &pn, sizeof pn);
  std::memcpy(bytes + sizeof pn, &stats, sizeof stats);
  return DEV_PORT_OK;
}
static_assert(sizeof(macsec_sa_next_pn) == 16 && sizeof(macsec_tx_sa_stats) == 24 &&
                  sizeof(macsec_rx_sa_stats) == 40,
              "the command outputs are 4 + 6 and 4 + 10 words");

// This is the same next-PN read as code 11 but without the statistics, so out receives only the
// 16-byte record.
u32 cmd_tx_next_pn(macsec_obj& m, void* in, void* out) {
  const auto& req = *static_cast<const dev_port_macsec_sa_req*>(in);
  macsec_sa_next_pn pn{};
  if (tev_status st = tev_macsec_get_tx_sa_next_pn(m.asic, m.core(), req.sa_index, req.second, &pn))
    return dp::mapped(st, macsec_msgs, MSG_TX_NEXT_PN, req.sa_index, st);
  std::memcpy(out, &pn, sizeof pn);
  return DEV_PORT_OK;
}

u32 cmd_set_rx_next_pn(macsec_obj& m, void* in, void*) {
  const auto& req = *static_cast<const dev_port_macsec_pn_req*>(in);
  // `first` comes before sa_index in the driver call, and lowest_pn becomes the RX SA's next
  // packet number.
  const tev_status st =
      tev_macsec_set_rx_sa_next_pn(m.asic, m.core(), req.first, req.sa_index, req.lowest_pn);
  return dp::mapped(st, macsec_msgs, MSG_SET_RX_PN, req.sa_index, st);
}

u32 cmd_lookup_valid(macsec_obj& m, void* in, void* out) {
  const auto& req = *static_cast<const dev_port_macsec_valid_req*>(in);
  // The driver writes its answer through out, taken as a byte pointer. The association number is
  // narrowed to a byte.
  const tev_status st = tev_macsec_is_lookup_info_valid(m.asic, m.core(), req.port, req.direction, req.entry,
                                                        static_cast<u8>(req.an), static_cast<u8*>(out));
  return dp::mapped(st, macsec_msgs, MSG_VALID, req.port, st);
}

constexpr u32 kCapabilityFlags = 7;
constexpr u32 kCapabilityValues = 8;
// Capability words 0 to 6 become byte flags, words 7 to 14 the values, and word 15 the last byte.
// For example, a flag word of 0x101 becomes 0x01, because only the low byte is kept. This command
// never reads in.
u32 cmd_capability(macsec_obj&, void*, void* out) {
  macsec_port_capability cap{};
  u32 supported = 0;
  if (tev_status st = tev_macsec_get_port_capability(&cap, &supported))
    return dp::mapped(st, macsec_msgs, MSG_CAPABILITY, st);
  auto& c = *static_cast<dev_port_macsec_capability*>(out);
  for (u32 i = 0; i < kCapabilityFlags; ++i) c.flag[i] = static_cast<u8>(cap.word[i]);
  for (u32 i = 0; i < kCapabilityValues; ++i) c.value[i] = cap.word[kCapabilityFlags + i];
  c.last = static_cast<u8>(cap.word[kCapabilityFlags + kCapabilityValues]);
  return DEV_PORT_OK;
}

// Neither in nor out is touched. The answer depends only on whether the ASIC variant supports
// MACsec.
u32 cmd_supported(macsec_obj&, void*, void*) {
  if (tev_is_macsec_supported_asic_variant()) return DEV_PORT_OK;
  dp::trace(macsec_msgs, MSG_NO_MACSEC, 0);
  return DEV_PORT_BAD_ARGUMENT;
}

using row = dp::command_row<macsec_obj>;
// The row columns, in order, say whether the command reads in and whether it writes out. For
// example, code 17 reads nothing and writes the capability record.
constexpr bool in = true, out = true, none = false;
// Codes without a row (10 and 12 among them) do nothing and answer 0.
const row kCommands[] = {
    {0, cmd_configure, in, none},
    {1, cmd_disable, in, none},
    {2, cmd_clear_stats, in, none},
    {3, cmd_add_key<kEgress>, in, none},
    {4, cmd_add_key<kIngress>, in, none},
    {5, cmd_release<tev_macsec_adj_free_resource, MSG_FREE_ADJ>, in, none},
    {6, cmd_release<tev_macsec_lookup_free_resource, MSG_FREE_LOOKUP>, in, none},
    {7, cmd_add_tx_lookup, in, none},
    {8, cmd_add_rx_lookup, in, none},
    {9, cmd_global_stats, in, out},
    {11,
     cmd_sa_stats<macsec_tx_sa_stats, tev_macsec_get_tx_sa_stats, MSG_TX_SA_STATS,
                  tev_macsec_get_tx_sa_next_pn, MSG_TX_NEXT_PN>,
     in, out},
    {13,
     cmd_sa_stats<macsec_rx_sa_stats, tev_macsec_get_rx_sa_stats, MSG_RX_SA_STATS,
                  tev_macsec_get_rx_sa_next_pn, MSG_RX_NEXT_PN>,
     in, out},
    {14, cmd_tx_next_pn, in, out},
    {15, cmd_set_rx_next_pn, in, none},
    {16, cmd_lookup_valid, in, out},
    {17, cmd_capability, none, out},
    {18, cmd_supported, none, none},
};

u32 macsec_command(void* obj, dev_port_cmd_req* req) {
  return dp::dispatch(static_cast<macsec_obj*>(obj), req, {kCommands});
}

}  // namespace

extern "C" {

// start is the one-time table setup above. stop, callback registration and the interrupt enables
// are dp's done variants. show is null, which dev_port_show treats as an empty slot.
const dev_port_ft dev_port_macsec_ft = {macsec_init,    macsec_cleanup, macsec_start, dp::done, dp::done_cb,
                                        macsec_command, dp::done,       dp::done,     nullptr};

// Each exported entry calls the same function the table holds, so a direct call and a call through
// the dev_port_* dispatch run the same code.
u32 dev_port_macsec_create(void** handle, uintptr_t user) { return dp::create<macsec_kind>(handle, user); }
u32 dev_port_macsec_init(void* obj, void* cfg) { return macsec_init(obj, cfg); }
u32 dev_port_macsec_cleanup(void* obj) { return macsec_cleanup(obj); }
u32 dev_port_macsec_start(void* obj) { return macsec_start(obj); }
u32 dev_port_macsec_command(void* obj, dev_port_cmd_req* req) { return macsec_command(obj, req); }

// Ingress is configured first, and both directions use the same cfg. An ingress failure returns
// before egress is touched, while an egress failure leaves ingress already configured.
u32 dev_port_macsec_config_port(u32 asic, u32 core, u32 port, const dev_port_macsec_port_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  macsec_port_config cfg = port_config_of(*req);
  if (tev_status st = tev_macsec_config_port(asic, core, port, &cfg, kIngress))
    return dp::mapped(st, macsec_msgs, MSG_ING_CONFIG, port, asic, st);
  const tev_status st = tev_macsec_config_port(asic, core, port, &cfg, kEgress);
  return dp::mapped(st, macsec_msgs, MSG_EGR_CONFIG, port, asic, st);
}

// The steps run in order: ingress enable, egress enable, then RWE mode 1. A failure at any step
// leaves the earlier steps in effect.
u32 dev_port_macsec_port_enable(u32 asic, u32 core, u32 port) {
  const macsec_port_enable_bits bits = enable_record(port);
  if (tev_status st = tev_macsec_port_enable(asic, core, kIngress, &bits, port))
    return dp::mapped(st, macsec_msgs, MSG_ING_ENABLE, port, asic, st);
  if (tev_status st = tev_macsec_port_enable(asic, core, kEgress, &bits, port))
    return dp::mapped(st, macsec_msgs, MSG_EGR_ENABLE, port, asic, st);
  if (tev_status st = tev_macsec_Rwe_config_port(asic, core, port, 1))
    return dp::mapped(st, macsec_msgs, MSG_RWE_MODE, port, asic, st);
  return DEV_PORT_OK;
}

// The direction is the driver's code as given, 1 for ingress and 0 for egress. It decides both the
// bypass copy in key_info_of and the direction name in the trace.
u32 dev_port_macsec_add_key_info(u32 asic, u32 core, u32 direction, const dev_port_macsec_key_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  const macsec_key_info key = key_info_of(*req, direction);
  const tev_status st = tev_macsec_add_key_info(asic, core, req->port, req->sa_index, direction, &key);
  return dp::mapped(st, macsec_msgs, MSG_KEY, req->sa_index, req->port, dp::direction_name(direction), st);
}

u32 dev_port_macsec_add_rx_lookup_info(u32 asic, u32 core, dev_port_macsec_rx_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  // The updated flags are written back into the caller's request before the record is built, so a
  // repeated call starts from bits already set.
  req->flags = updated_flags(*req);
  macsec_rx_lookup_info rec = rx_lookup_of(*req, req->flags);
  // sa_index is passed both as the entry index and as the last argument, and the two 1s are the
  // same on every call.
  const tev_status st = tev_macsec_add_rx_lookup_info(asic, core, req->sa_index, 1, 1, &rec, req->sa_index);
  return dp::mapped(st, macsec_msgs, MSG_RX_LOOKUP, req->sa_index, st);
}

u32 dev_port_macsec_add_tx_lookup_info(u32 asic, u32 core, const dev_port_macsec_tx_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  // The trace shows req->next_pn, but the record built next always carries next PN 1.
  dp::trace(macsec_msgs, MSG_TX_LOOKUP_DBG, asic, core, req->asic_port, req->sa_index,
            u32{req->port_sa_index}, req->next_pn, u32{req->an}, u32{req->tci_write}, u32{req->aes256},
            u32{req->conf_offset});
  macsec_tx_lookup_info rec = tx_lookup_of(*req);
  const tev_status st = tev_macsec_add_tx_lookup_info(asic, core, req->sa_index, &rec);
  return dp::mapped(st, macsec_msgs, MSG_TX_LOOKUP, req->sa_index, st);
}

}  // extern "C"
