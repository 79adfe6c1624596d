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
