# zemra_placeholder_blob(<target> SYMBOL <name> SIZE <bytes> [SEED <n>])
#
# Stands in for a vendor image we do not have: a static library holding SIZE
# deterministic pseudo-random bytes as
#   const unsigned char <name>[]; const unsigned int <name>_len;
#   _binary_<name>_start, _binary_<name>_end
# declared in the generated header <name>.h (on the target's include path).
# The bytes are generated at build time and never committed. Without SEED the
# seed is derived from the symbol name, so different images differ.
function(zemra_placeholder_blob target)
  cmake_parse_arguments(B "" "SYMBOL;SIZE;SEED" "" ${ARGN})
  if(NOT B_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "zemra_placeholder_blob(${target}): SYMBOL must be a C identifier")
  endif()
  if(NOT B_SIZE MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "zemra_placeholder_blob(${target}): SIZE must be a positive byte count")
  endif()
  if(NOT DEFINED B_SEED)
    set(B_SEED auto)
  elseif(NOT B_SEED MATCHES "^[0-9]+$")
    message(FATAL_ERROR "zemra_placeholder_blob(${target}): SEED must be a number")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_blob)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${dir}/${B_SYMBOL}.cpp ${dir}/${B_SYMBOL}.h
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zemra_blobgen> ${dir} ${B_SYMBOL} ${B_SIZE} ${B_SEED}
    DEPENDS zemra_blobgen
    COMMENT "Generating placeholder image ${B_SYMBOL} (${B_SIZE} bytes)"
    VERBATIM)
  add_library(${target} STATIC ${dir}/${B_SYMBOL}.cpp)
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# zemra_placeholder_program(<target> SYMBOL <name> STEPS <count> OPCODES <limit>
#                           [HEAD <op,arg>...] [TAIL <op,arg>...] [SEED <n>])
#
# Stands in for an instruction program we do not have (a self-test engine's
# steps): a static library holding
#   const blob_step <name>[<count>]; const unsigned int <name>_steps;
# declared in the generated header <name>.h, blob_step being {opcode, argument}
# (blob_step.h). The program is HEAD, then deterministic pseudo-random steps
# whose opcodes lie below OPCODES (so they never take the opcodes the ends
# reserve), then TAIL: exactly <count> steps. Generated at build time, never
# committed; the seed derives from the symbol name unless given.
function(zemra_placeholder_program target)
  cmake_parse_arguments(P "" "SYMBOL;STEPS;OPCODES;SEED" "HEAD;TAIL" ${ARGN})
  if(NOT P_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "zemra_placeholder_program(${target}): SYMBOL must be a C identifier")
  endif()
  if(NOT P_STEPS MATCHES "^[1-9][0-9]*$" OR NOT P_OPCODES MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "zemra_placeholder_program(${target}): STEPS and OPCODES must be positive counts")
  endif()
  list(LENGTH P_HEAD head_count)
  list(LENGTH P_TAIL tail_count)
  math(EXPR ends "${head_count} + ${tail_count}")
  if(ends GREATER P_STEPS)
    message(FATAL_ERROR "zemra_placeholder_program(${target}): head and tail exceed ${P_STEPS} steps")
  endif()
  if(NOT DEFINED P_SEED)
    set(P_SEED auto)
  endif()
  # A CMake list would split into several arguments: "/" joins the steps.
  foreach(part IN ITEMS HEAD TAIL)
    string(REPLACE ";" "/" ${part}_arg "${P_${part}}")
    if(NOT ${part}_arg)
      set(${part}_arg "-")
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_program)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${dir}/${P_SYMBOL}.cpp ${dir}/${P_SYMBOL}.h
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zemra_blobgen> --program ${dir} ${P_SYMBOL} ${P_STEPS}
            ${P_SEED} ${P_OPCODES} ${HEAD_arg} ${TAIL_arg}
    DEPENDS zemra_blobgen
    COMMENT "Generating placeholder program ${P_SYMBOL} (${P_STEPS} steps)"
    VERBATIM)
  add_library(${target} STATIC ${dir}/${P_SYMBOL}.cpp)
  target_include_directories(${target} PUBLIC ${dir} ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
endfunction()
