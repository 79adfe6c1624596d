# Compares README's count of the driver's operations without hardware work
# (its section "What the system does not do") with the rows the build
# generates them from: the rows of every <folder>.stubs file under driver/,
# and the STUB rows of each variant's manifest.
#   cmake -DREADME=<README.md> -DDRIVER=<driver/ folder> -P check_readme_stubs.cmake
include(${CMAKE_CURRENT_LIST_DIR}/readme_section.cmake)
readme_section(${README} section)
set(phrase "([0-9,]+) exported operations are rows of ([0-9]+) `<folder>.stubs` files")
if(NOT section MATCHES "${phrase}")
  message(FATAL_ERROR "${README}: no \"N exported operations are rows of M `<folder>.stubs` files\"")
endif()
string(REPLACE "," "" said_rows ${CMAKE_MATCH_1})
set(said_files ${CMAKE_MATCH_2})
if(NOT section MATCHES "VN answers ([0-9]+) more so")
  message(FATAL_ERROR "${README}: no \"VN answers N more so\"")
endif()
set(said_vn ${CMAKE_MATCH_1})

file(GLOB_RECURSE files ${DRIVER}/*.stubs)
list(LENGTH files built_files)
set(built_rows 0)
foreach(f IN LISTS files)
  file(STRINGS ${f} rows REGEX "^[^#]")
  list(LENGTH rows n)
  math(EXPR built_rows "${built_rows} + ${n}")
endforeach()
# A manifest's STUB rows: quoted "<name>(<parameter types>) <answer>" lines.
file(STRINGS ${DRIVER}/variants/vn/manifest.cmake vn_rows REGEX "^ *\"[A-Za-z_][A-Za-z0-9_ ]*\\([^)]*\\) [A-Za-z0-9_]+\"")
list(LENGTH vn_rows built_vn)

if(NOT "${said_rows} ${said_files} ${said_vn}" STREQUAL "${built_rows} ${built_files} ${built_vn}")
  message(FATAL_ERROR "README states ${said_rows} stub rows in ${said_files} files and ${said_vn} of VN's own; "
                      "the driver has ${built_rows} rows in ${built_files} files and ${built_vn} of VN's own")
endif()
message(STATUS "README states the driver's ${built_rows} stub rows in ${built_files} files and VN's ${built_vn}")
