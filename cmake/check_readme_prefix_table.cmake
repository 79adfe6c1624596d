# Compares README's section "From an exported name to its folder" with what
# scripts/prefix_table.py prints from a build's libraries: the table, row by
# row, and the figure of the exported names that lead to their folder.
#   cmake -DREADME=<README.md> -DPYTHON=<python3> -DSCRIPT=<prefix_table.py> -DLIB_DIR=<build's lib/>
#         -P check_readme_prefix_table.cmake
include(${CMAKE_CURRENT_LIST_DIR}/readme_section.cmake)
set(heading "From an exported name to its folder")
readme_text(${README} "${heading}" said)

execute_process(COMMAND ${PYTHON} ${SCRIPT} ${LIB_DIR} OUTPUT_VARIABLE printed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ${LIB_DIR} failed (${rc})")
endif()

# table_rows(<text> <out>): the lines of the text that are table rows, as a
# list; the characters a list would take apart kept as "<;>", "<[>" and "<]>"
# (shown()).
function(table_rows text out)
  string(REPLACE ";" "<;>" text "${text}")
  string(REPLACE "[" "<[>" text "${text}")
  string(REPLACE "]" "<]>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\|")
      list(APPEND rows "${line}")
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# figure(<text> <where> <regex> <what> <out>): "<led> of <total>" from the
# regex's two groups in the text with white space made one space, thousands
# separators dropped.
function(figure text where regex what out)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "no \"${what}\" in ${where}")
  endif()
  string(REPLACE "," "" led "${CMAKE_MATCH_1}")
  string(REPLACE "," "" total "${CMAKE_MATCH_2}")
  set(${out} "${led} of ${total}" PARENT_SCOPE)
endfunction()

# shown(<var>): a row of table_rows as written.
macro(shown var)
  string(REPLACE "<;>" ";" ${var} "${${var}}")
  string(REPLACE "<[>" "[" ${var} "${${var}}")
  string(REPLACE "<]>" "]" ${var} "${${var}}")
endmacro()

set(errors "")
table_rows("${said}" said_rows)
table_rows("${printed}" printed_rows)
list(LENGTH said_rows n_said)
list(LENGTH printed_rows n_printed)
if(n_printed EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} printed no table from ${LIB_DIR}")
endif()
if(NOT n_said EQUAL n_printed)
  string(APPEND errors "\n  README's table has ${n_said} lines, the script prints ${n_printed}")
endif()
# The first line that differs (the lines after a missing or added one all would).
set(i 0)
foreach(row IN LISTS printed_rows)
  if(i LESS n_said)
    list(GET said_rows ${i} said_row)
  else()
    set(said_row "(none)")
  endif()
  if(NOT said_row STREQUAL row)
    shown(said_row)
    shown(row)
    math(EXPR line "${i} + 1")
    string(APPEND errors "\n  row ${line} of the table: README has\n    ${said_row}\n  the script prints\n    ${row}")
    break()
  endif()
  math(EXPR i "${i} + 1")
endforeach()

figure("${said}" "${README}, section \"${heading}\""
       "([0-9,]+) of the ([0-9,]+) exported names lead to their folder"
       "N of the M exported names lead to their folder" said_figure)
figure("${printed}" "the output of ${SCRIPT}" "([0-9]+) of ([0-9]+) exported names lead to their folder"
       "N of M exported names lead to their folder" printed_figure)
if(NOT said_figure STREQUAL printed_figure)
  string(APPEND errors "\n  README says ${said_figure} exported names lead to their folder, "
                       "the script ${printed_figure}")
endif()

if(errors)
  message(FATAL_ERROR "README's table from an exported name to its folder differs from "
                      "scripts/prefix_table.py's (regenerate it: scripts/prefix_table.py ${LIB_DIR}):${errors}")
endif()
message(STATUS "README's table (${n_printed} lines) and figure (${printed_figure} names) are the script's")
