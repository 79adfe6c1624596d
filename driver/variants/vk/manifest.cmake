# What libtev_VK is made of beside the driver's common body; read by
# driver/CMakeLists.txt, whose tev_variant() documents each part:
#   BLOCKS   driver blocks whose export lists (driver/<block>/<block>.exports) it exports
#   EXPORTS  further export lists of common-body operations only it exports
#   DROP     names of those lists it leaves out
#   STUB     rows "<name>(<parameter types>) <answer>": exported operations that touch
#            no hardware and only this variant answers so (generated); the rows every
#            variant shares are the blocks' own (the <folder>.stubs files of driver/<block>/)
#   REPLACE  operations of the common body (TEV_REPLACEABLE) its own sources define
#   SOURCES  its own sources (beside this file)
# One-line differences stay data in its sources: variant.cpp, mem_zero_fill.edits.
tev_variant(VK
  BLOCKS core ports queueing lookup stacking stats
  # The M3 packet offload (the other variants keep only the transmit core's restart).
  EXPORTS ../../stats/m3/pkt_offload.exports
  SOURCES variant.cpp)
