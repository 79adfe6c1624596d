// A tiny PHY plug-in for the contract's tests: its chip table records every
// call (slot and argument words) with the test program, which answers it.
#include "tiny_phy.h"

#include <type_traits>

#include "ephy_common.h"
#include "tolv_config.h"

// Defined by the test program; returns the status the chip answers.
extern "C" u32 tiny_phy_record(const char* chip, u32 slot, const uintptr_t* words, u32 count);

namespace {

// Builds a plug-in whose callin slots each forward the object pointer, the arguments and the
// slot's index to tiny_phy_record, with every value widened to a uintptr_t word. Each slot returns
// the status tiny_phy_record gives. dev_ephy_create makes the object through the shared lifecycle
// and fills tiny_context from the port descriptor.
template <typename T>
uintptr_t to_word(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<uintptr_t>(value);
  } else {
    return static_cast<uintptr_t>(value);
  }
}

// Only the specialization below is defined, so a slot whose type is not
// dev_ephy_status(dev_ephy_obj*, ...) does not compile.
template <u32 N, auto Slot, typename Fn = ephy::detail::slot_fn_t<Slot>>
struct Recording;

template <u32 N, auto Slot, typename... A>
struct Recording<N, Slot, dev_ephy_status(dev_ephy_obj*, A...)> {
  static dev_ephy_status op(dev_ephy_obj* obj, A... args) {
    // Word 0 is the object, so a slot taking (obj, led, mode) sends 3 words.
    const uintptr_t words[] = {reinterpret_cast<uintptr_t>(obj), to_word(args)...};
    return tiny_phy_record(TINY_CHIP, N, words, sizeof...(A) + 1);
  }
};

#define TINY_ENTRY_(index, name) .name = Recording<index, &ephy_callin_table::name>::op,
const ephy_callin_table tiny_chip_callins = {EPHY_CALLIN_SLOTS(TINY_ENTRY_)};
#undef TINY_ENTRY_

u32 tiny_attach(void* obj, u32 a1, u32 a2, u32 a3);

const ephy::driver_lifecycle kLifecycle{TINY_TYPE,
                                        sizeof(tiny_context),
                                        &tiny_chip_callins,
                                        TINY_GUARDED != 0,
                                        tiny_attach,
                                        nullptr,
                                        TINY_DESTROY ? ephy::destroy : nullptr};

u32 tiny_attach(void* obj, u32 a1, u32 a2, u32 a3) { return ephy::attach(obj, a1, a2, a3, kLifecycle); }

}  // namespace

extern "C" dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  auto* ctx = ephy::context<tiny_context>(obj);
  ephy::port_fields f = ephy::read_port_fields(ephy::port_desc(obj));
  // Only the low byte is kept: an lpn of 0x105 becomes 5.
  ctx->lpn = f.lpn & 0xFF;
  ctx->asic = f.asic;
  ctx->phy_port = f.phy_port;
  ctx->mdio_port = f.mdio_port;
  // The QSFP-master flag is asked of the board only when the descriptor's fields were all read.
  if (f.complete)
    ctx->qsfp_master = tolv_config_is_port_qsfp_master(tolv_config_get_my_board_id(), ctx->lpn) ? 1 : 0;
  ephy::trace_port(ctx->lpn, ctx->phy_port, ctx->mdio_port, ctx->asic);
  return obj;
}
