# PHY driver plug-ins and their tests.
#
# zemra_phy_plugin(<name>
#   SOURCES <files...>
#   [EXPORTS <lists...>]          the driver's exports beyond the common ones
#   [FIRMWARE <symbol> <bytes>...] placeholder images linked in as data
#   [LIBS <libs...>] [INCLUDES <dirs...>]
#   [ALLOW_UNDEFINED])             leave imports to the loading process
#
# Builds libxphy_<name>.so (target xphy_<name>, with xphy_<name>_static for
# unit tests) over phy/common. Every plug-in exports the same common names, so
# its own calls bind inside it (-Bsymbolic-functions; its exported tables are
# reached through hidden names), while data the framework owns, such as
# dev_obj_vtlog_mod_id, resolves to the framework's one copy.
function(zemra_phy_plugin name)
  cmake_parse_arguments(P "ALLOW_UNDEFINED" "" "SOURCES;EXPORTS;FIRMWARE;LIBS;INCLUDES" ${ARGN})
  set(undefined "")
  if(P_ALLOW_UNDEFINED)
    set(undefined ALLOW_UNDEFINED)
  endif()
  set(target xphy_${name})
  set(blobs "")
  list(LENGTH P_FIRMWARE n)
  math(EXPR odd "${n} % 2")
  if(odd)
    message(FATAL_ERROR "zemra_phy_plugin(${name}): FIRMWARE takes symbol and size pairs")
  endif()
  while(P_FIRMWARE)
    list(POP_FRONT P_FIRMWARE symbol size)
    zemra_placeholder_blob(${target}_${symbol} SYMBOL ${symbol} SIZE ${size})
    list(APPEND blobs ${target}_${symbol})
  endwhile()
  zemra_library(${target} OUTPUT_NAME ${target}
    SOURCES ${P_SOURCES}
    EXPORTS ${ZEMRA_PHY_COMMON_DIR}/ephy_common.exports ${P_EXPORTS}
    INCLUDES ${P_INCLUDES}
    LIBS phy_common_headers tolv_config ${blobs} ${P_LIBS}
    ${undefined})
  # The whole common library: its exported tables are referenced by no code.
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,phy_common>")
  target_link_libraries(${target}_static PUBLIC phy_common)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

# zemra_phy_test(<name> SOURCES <files...> [PLUGINS <targets...>] [LIBS <libs...>]
#   [THREADED <gtest patterns...>])
# A test program over the PHY test kit. It exports its symbols, so that the
# plug-ins it opens bind the kit's dev_port_command and board queries.
function(zemra_phy_test name)
  if(NOT ZEMRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;PLUGINS;LIBS;THREADED" ${ARGN})
  set(threaded "")
  if(T_THREADED)
    set(threaded THREADED ${T_THREADED})
  endif()
  zemra_test(${name} SOURCES ${T_SOURCES} LIBS phy_testkit ${T_LIBS} ${threaded})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(T_PLUGINS)
    add_dependencies(${name} ${T_PLUGINS})
  endif()
endfunction()
