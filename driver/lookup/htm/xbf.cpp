// XBF: the associated-data side of the FSE engines, one entry of XbfControl
// and XbfDefaultAd per engine with four port slots each, and the FSE selector
// table. The entry is handed to the access layer as the caller gives it.
#include "htm_engine.h"

namespace {

using namespace htm;

// Value an FSE selector entry takes when its engine is detached.
constexpr u32 kFseDetached = 3;

tev_status port_check(u32 port) {
  return port < kEnginePorts ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}

}  // namespace

extern "C" {

tev_status tev_htm_write_xbf_default_ad(u32 asic, u32, u32 port, u32 entry, const htm_engine_ad* ad,
                                        u8 enable) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = port_check(port)) return st;
  return write_default_ad(asic, htm_gen::xbf_port_slot[port], {.entry = entry}, *ad, enable);
}

tev_status tev_htm_read_xbf_default_ad(u32 asic, u32, u32 port, u32 entry, htm_engine_ad* out, u8* enable) {
  if (!out || !enable) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = port_check(port)) return st;
  return read_default_ad(asic, htm_gen::xbf_port_slot[port], {.entry = entry}, out, enable);
}

tev_status tev_htm_write_xbf_statsen(u32 asic, u32, u32 port, u32 entry, u8 value) {
  if (tev_status st = port_check(port)) return st;
  return slot_write(asic, htm_gen::xbf_port_slot[port].stats_en, {.entry = entry}, value);
}

tev_status tev_htm_read_xbf_statsen(u32 asic, u32, u32 port, u32 entry, u8* out) {
  if (tev_status st = port_check(port)) return st;
  return slot_read(asic, htm_gen::xbf_port_slot[port].stats_en, {.entry = entry}, out);
}

// The select is written as a 4-byte value and read back as one byte.
tev_status tev_htm_write_xbf_statssel(u32 asic, u32, u32 port, u32 entry, u32 value) {
  if (tev_status st = port_check(port)) return st;
  return tev::field_write(asic, htm_gen::xbf_port_slot[port].stats_sel, {.entry = entry}, value);
}

tev_status tev_htm_read_xbf_statssel(u32 asic, u32, u32 port, u32 entry, u8* out) {
  if (tev_status st = port_check(port)) return st;
  return slot_read(asic, htm_gen::xbf_port_slot[port].stats_sel, {.entry = entry}, out);
}

tev_status tev_htm_rw_xbf_fse_selector(u32 asic, u32, u32 entry, u32* image, u32 write) {
  return selector_access(asic, reg::XbfSeSel, entry, image, write);
}

tev_status tev_htm_xbf_fse_selector_detach(u32 asic, u32, u32 entry) {
  return tev::word_write<reg::XbfSeSel>(asic, {.entry = entry}, kFseDetached);
}

}  // extern "C"
