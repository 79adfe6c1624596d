// How the host process loads the libraries of one ASIC variant: the access
// layer first, then the driver, both into the global symbol scope so that the
// driver's weak imports bind to the access layer.
#pragma once
#include <dlfcn.h>

#include <string>

namespace host {

struct variant_libs {
  void* kel = nullptr;
  void* tev = nullptr;
  std::string error;

  bool load(const std::string& lib_dir, const std::string& variant) {
    kel = dlopen((lib_dir + "/libkel2_" + variant + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!kel) return fail();
    tev = dlopen((lib_dir + "/libtev_" + variant + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!tev) return fail();
    return true;
  }

  // A function of either library, by its exported name.
  template <typename F>
  F fn(const char* name) const {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }

 private:
  bool fail() {
    const char* e = dlerror();
    error = e ? e : "dlopen failed";
    return false;
  }
};

// ASIC device id the tests give each variant's devices when they load the
// driver alone: the driver family's own ids (the demo's switches use
// switch_variants.h; the ORVEN driver's own device wrapper creates its
// devices as 1096, which maps to no port-object library).
inline unsigned device_id_of(const std::string& variant) {
  if (variant == "ORVEN") return 1170;
  if (variant == "VN") return 1069;
  return 962;
}

}  // namespace host
