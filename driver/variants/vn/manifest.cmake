# What libtev_VN is made of beside the driver's common body; read by
# driver/CMakeLists.txt, whose tev_variant() documents each part:
#   BLOCKS   driver blocks whose export lists (driver/<block>/<block>.exports) it exports
#   DROP     names of those lists it leaves out
#   STUB     rows "<name>(<parameter types>) <answer>": exported operations that touch
#            no hardware and only this variant answers so (generated); the rows every
#            variant shares are the blocks' own (driver/<block>/<block>.stubs)
#   REPLACE  operations of the common body (TEV_REPLACEABLE) its own sources define
#   SOURCES  its own sources (beside this file)
# One-line differences stay data in its sources: variant.cpp, mem_zero_fill.edits.
# No stack-port lane engine and no stack-link MAC operations (the KVRN MAC
# operations its port objects call come from the host).
tev_block_names(vn_stacking_drops stacking "^_?tev_sl[gi]_")
# Of the stack SerDes reset, selection, status and mailbox operations only the
# PMA resets (its own stack SerDes registers have operations of their own).
tev_block_names(vn_sif_serdes_drops stacking "^tev_sif_serdes_(reset|control_|status_|mailbox_)")
# None of the ring writers of the extended control, thresholds, stack FEC,
# spare and mode configuration and fixed delays.
tev_block_names(vn_sif_writer_drops stacking "^tev_sif_(set_|fec_set_)" EXCEPT "^tev_sif_set_num_racs_enabled$")
# No diagnostic-frame counter stub (the host finds none).
tev_variant(VN
  BLOCKS core ports queueing lookup stacking stats
  DROP ${vn_stacking_drops} ${vn_sif_serdes_drops} ${vn_sif_writer_drops} tev_nif_get_olvd_stats
  SOURCES variant.cpp)
