# Compares the zero-fill figures README states (its section "What the system
# does not do") with those of the build: the memories each variant's register
# description holds (the register generator's summary) and the writes of each
# variant's generated table-memory zero-fill list.
#   cmake -DREADME=<README.md> -DSUMMARY=<regdb_summary.txt> -DLISTS=<dir of tev_mem_zero_fill_<V>.cpp>
#         -P check_readme_zero_fill.cmake
set(variants VK ORVEN VN)

include(${CMAKE_CURRENT_LIST_DIR}/readme_section.cmake)
readme_section(${README} section)

# README's three figures of a phrase "<lead> N (VK), N (ORVEN) and N (VN) <tail>".
function(readme_figures lead tail out)
  if(NOT section MATCHES "${lead} ([0-9]+) \\(VK\\), ([0-9]+) \\(ORVEN\\) and ([0-9]+) \\(VN\\) ${tail}")
    message(FATAL_ERROR "${README}: no \"${lead} N (VK), N (ORVEN) and N (VN) ${tail}\" in its section "
                        "\"What the system does not do\"")
  endif()
  set(${out} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()
readme_figures("the description holds" "memories" said_memories)
readme_figures("the generated lists make" "writes" said_writes)

set(built_memories "")
set(built_writes "")
file(STRINGS ${SUMMARY} summary)
foreach(v IN LISTS variants)
  set(found "")
  foreach(line IN LISTS summary)
    if(line MATCHES "^${v} .*memories=([0-9]+)")
      set(found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(found STREQUAL "")
    message(FATAL_ERROR "${SUMMARY}: no memory count for ${v}")
  endif()
  list(APPEND built_memories ${found})

  set(list_file ${LISTS}/tev_mem_zero_fill_${v}.cpp)
  if(NOT EXISTS ${list_file})
    message(FATAL_ERROR "${list_file} is not generated yet: build the ${v} driver first")
  endif()
  file(STRINGS ${list_file} count_line REGEX "tev_mem_zero_fill_count = [0-9]+")
  if(NOT count_line MATCHES "_count = ([0-9]+)")
    message(FATAL_ERROR "${list_file}: no tev_mem_zero_fill_count")
  endif()
  list(APPEND built_writes ${CMAKE_MATCH_1})
endforeach()

if(NOT said_memories STREQUAL built_memories OR NOT said_writes STREQUAL built_writes)
  string(REPLACE ";" ", " said_memories "${said_memories}")
  string(REPLACE ";" ", " built_memories "${built_memories}")
  string(REPLACE ";" ", " said_writes "${said_writes}")
  string(REPLACE ";" ", " built_writes "${built_writes}")
  message(FATAL_ERROR "README's zero-fill figures (VK, ORVEN, VN) differ from the build's: memories "
                      "${said_memories} stated, ${built_memories} built; writes ${said_writes} stated, "
                      "${built_writes} generated")
endif()
message(STATUS "README states the build's zero-fill figures: memories ${built_memories}, writes ${built_writes}")
