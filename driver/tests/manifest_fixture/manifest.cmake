# A variant made up for the manifest test: it exports the core and stacking
# blocks only and one list of its own (extra.exports: a name of another block),
# drops two names of the core's list, stubs three operations with
# statuses no real variant returns, and replaces the simulator post-population
# with a body of its own (fixture.cpp). Its zero-fill list is VK's.
tev_variant(FIXTURE
  DATABASE VK
  BLOCKS core stacking
  EXPORTS extra.exports
  DROP tev_get_flex_afd_lib_name tev_get_flex_tev_lib_name
  STUB
    "tev_asic_set_stub_mode(u32) ERR_ASIC_SW_UNSUPPORTED_FEATURE"
    "tev_asic_workarounds(u32) ERR_ASIC_SW_TEST_SUCCESS"
    "tev_asic_forward_ready(u32) ERR_ASIC_DRIVER_UNINITIALIZED"
  REPLACE tev_sim_postpopulate
  SOURCES fixture.cpp)
