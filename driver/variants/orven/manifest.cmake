# What libtev_ORVEN is made of beside the driver's common body; read by
# driver/CMakeLists.txt, whose tev_variant() documents each part:
#   BLOCKS   driver blocks whose export lists (driver/<block>/<block>.exports) it exports
#   EXPORTS  further export lists of operations only it exports
#   DROP     names of those lists it leaves out
#   STUB     rows "<name>(<parameter types>) <answer>": exported operations that touch
#            no hardware and only this variant answers so (generated); the rows every
#            variant shares are the blocks' own (the <folder>.stubs files of driver/<block>/)
#   REPLACE  operations of the common body (TEV_REPLACEABLE) its own sources define
#   SOURCES  its own sources (beside this file)
# One-line differences stay data in its sources: variant.cpp, mem_zero_fill.edits.
# The stack-port lane engine is not there, nor the stack-link MAC but for the
# CCI hardware semaphore; no stack-link statistics either.
tev_block_names(orven_stacking_drops stacking "^_?tev_sl[gi]_" EXCEPT "^tev_sli_semaphore_")
tev_variant(ORVEN
  BLOCKS core ports queueing lookup stacking stats
  # Its own SerDes control and network SerDes window.
  EXPORTS serdes_control.exports
  DROP ${orven_stacking_drops} tev_qim_get_sli_port_stats tev_qim_sli_stats_init
  REPLACE tev_write_SifSerdesAccAddrReg tev_write_SifSerdesAccCtlReg tev_read_SifSerdesAccCtlReg tev_asic_temp_get
  SOURCES variant.cpp serdes_control.cpp pvt_temp.cpp)
