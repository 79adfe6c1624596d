# Generates index tables over families of registers and fields: registers and
# fields whose names differ only by a number (XbaAse<a>Tqd<t>Mab,
# XbaControl<i>.accByteSelPort<p>, ...), so that an operation indexes a table
# with the caller's numbers instead of a ladder of hand-typed names.
#
#   cmake -DRULES=<file.rule> -DLISTING=<regdb_VK.txt> -DNAMESPACE=<ns> -DOUT=<file.h>
#         -P reg_families.cmake
#
# Rules, one table per line ("#" starts a comment):
#   <table> <index>:<values> [<index>:<values> [<index>:<values>]] <member>=<Register>[.<field>] ...
# An index takes the values 0 to count - 1 (<index>:<count>) or, in order, the
# words of a list (<index>:Bank0,IngressOvf,...), each giving one row. A pattern
# names the indexes in angle brackets (XbaAse<a>Tqd<t>Mab). A member without a
# field is a register id (u16), one with a field a kel_field_ref.
# Every name is checked against the listing of the register generator, so a
# member the description lacks stops the build here, with its name.
cmake_minimum_required(VERSION 3.20)

foreach(arg RULES LISTING NAMESPACE OUT)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "reg_families.cmake: ${arg} is not set")
  endif()
endforeach()

# The listing: L.<Reg> for every register, L.<Reg>.<field> for every field.
file(STRINGS "${LISTING}" lines REGEX "^([A-Za-z][A-Za-z0-9_]* id=|  \\[[0-9]+\\] [A-Za-z_][A-Za-z0-9_]* id=)")
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z][A-Za-z0-9_]*) id=")
    set(current ${CMAKE_MATCH_1})
    set(L.${current} 1)
  elseif(line MATCHES "^  \\[[0-9]+\\] ([A-Za-z_][A-Za-z0-9_]*) id=")
    set(L.${current}.${CMAKE_MATCH_1} 1)
  endif()
endforeach()
if(NOT current)
  message(FATAL_ERROR "${LISTING}: no register records")
endif()

# <out> = pattern with every <index> replaced by its value.
function(expand pattern names values out)
  set(s "${pattern}")
  foreach(name value IN ZIP_LISTS names values)
    string(REPLACE "<${name}>" "${value}" s "${s}")
  endforeach()
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# <out> = the C++ constant of one expanded member, after checking it exists.
function(constant ctx text out)
  if(text MATCHES "^([A-Za-z][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)$")
    if(NOT DEFINED L.${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
      message(FATAL_ERROR "${ctx}: ${text} is not a field of the register description")
    endif()
    set(${out} "fld::${CMAKE_MATCH_1}_${CMAKE_MATCH_2}" PARENT_SCOPE)
  elseif(text MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
    if(NOT DEFINED L.${text})
      message(FATAL_ERROR "${ctx}: ${text} is not a register of the register description")
    endif()
    set(${out} "reg::${text}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${ctx}: unreadable name ${text}")
  endif()
endfunction()

# <out> = one row: {member constants in rule order}.
function(row ctx members patterns names values out)
  set(items "")
  foreach(p IN LISTS patterns)
    expand("${p}" "${names}" "${values}" text)
    constant("${ctx}" "${text}" c)
    list(APPEND items "${c}")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "{${joined}}" PARENT_SCOPE)
endfunction()

# <out> = "0;1;...;count-1".
function(range count out)
  math(EXPR last "${count} - 1")
  set(r "")
  foreach(i RANGE 0 ${last})
    list(APPEND r ${i})
  endforeach()
  set(${out} "${r}" PARENT_SCOPE)
endfunction()

# <out> = the rows under index <depth> with the values <prefix> of the outer
# indexes fixed: one row, or a braced list of the rows of the next index.
function(nest ctx depth prefix names counts members patterns out)
  list(LENGTH names dims)
  if(depth EQUAL dims)
    row("${ctx}" "${members}" "${patterns}" "${names}" "${prefix}" r)
    set(${out} "${r}" PARENT_SCOPE)
    return()
  endif()
  list(GET counts ${depth} values)
  string(REPLACE "," ";" values "${values}")
  math(EXPR next "${depth} + 1")
  set(items "")
  foreach(v IN LISTS values)
    set(p ${prefix})
    list(APPEND p ${v})
    nest("${ctx}" ${next} "${p}" "${names}" "${counts}" "${members}" "${patterns}" r)
    list(APPEND items "${r}")
  endforeach()
  list(JOIN items ",\n  " joined)
  set(${out} "{${joined}}" PARENT_SCOPE)
endfunction()

get_filename_component(rules_name "${RULES}" NAME)
set(body "")
file(STRINGS "${RULES}" rule_lines)
set(line_no 0)
foreach(rule IN LISTS rule_lines)
  math(EXPR line_no "${line_no} + 1")
  string(REGEX REPLACE "#.*$" "" rule "${rule}")
  string(STRIP "${rule}" rule)
  if(rule STREQUAL "")
    continue()
  endif()
  set(ctx "${rules_name}:${line_no}")
  string(REGEX REPLACE "[ \t]+" ";" words "${rule}")
  list(POP_FRONT words table)
  set(names "")
  set(counts "")
  set(members "")
  set(patterns "")
  foreach(w IN LISTS words)
    if(w MATCHES "^([a-z]):([0-9]+)$")
      list(APPEND names ${CMAKE_MATCH_1})
      range(${CMAKE_MATCH_2} r)
      string(REPLACE ";" "," r "${r}")
      list(APPEND counts "${r}")
    elseif(w MATCHES "^([a-z]):([A-Za-z0-9]+(,[A-Za-z0-9]+)+)$")
      list(APPEND names ${CMAKE_MATCH_1})
      list(APPEND counts "${CMAKE_MATCH_2}")
    elseif(w MATCHES "^([a-z_][a-z0-9_]*)=(.+)$")
      list(APPEND members ${CMAKE_MATCH_1})
      list(APPEND patterns ${CMAKE_MATCH_2})
    else()
      message(FATAL_ERROR "${ctx}: unreadable word ${w}")
    endif()
  endforeach()
  list(LENGTH names dims)
  if(dims LESS 1 OR dims GREATER 3 OR NOT members)
    message(FATAL_ERROR "${ctx}: a table has one to three indexes and at least one member")
  endif()

  # The row type: register ids first as they come, in rule order.
  set(decl "")
  foreach(m p IN ZIP_LISTS members patterns)
    if(p MATCHES "\\.")
      string(APPEND decl "  kel_field_ref ${m};\n")
    else()
      string(APPEND decl "  u16 ${m};\n")
    endif()
  endforeach()
  string(APPEND body "struct ${table}_row {\n${decl}};\n")

  # The rows, nested one brace level per index, and the array's extents.
  set(extents "")
  foreach(values IN LISTS counts)
    string(REPLACE "," ";" values "${values}")
    list(LENGTH values n)
    string(APPEND extents "[${n}]")
  endforeach()
  nest("${ctx}" 0 "" "${names}" "${counts}" "${members}" "${patterns}" rows)
  string(APPEND body "inline constexpr ${table}_row ${table}${extents} = ${rows};\n\n")
endforeach()

set(text "// Generated by driver/gen/reg_families.cmake from ${rules_name} and the register\n")
string(APPEND text "// description; do not edit.\n#pragma once\n#include \"regdb_ids.h\"\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND text "${body}}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUT}" "${text}")
