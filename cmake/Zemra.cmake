# Project-wide CMake helpers: deliverable libraries with explicit export lists,
# and unit tests.

# zemra_library(<target>
#   OUTPUT_NAME <file name without lib and .so>
#   SOURCES <files...>
#   EXPORTS <export list files...>   one exported symbol per line, '#' comments;
#                                    several files (a common list and a variant's
#                                    own additions) are joined
#   [LIBS <targets or libraries...>]  linked by both forms
#   [INCLUDES <dirs...>] [DEFINES <defs...>]
#   [ALLOW_UNDEFINED])               leave undefined (weak) imports to the loader
#
# Makes <target>_obj (object files), <target>_static (what unit tests link: every
# internal symbol and seam visible) and <target> (the shared deliverable, which
# exports exactly the names of its list).
function(zemra_library target)
  cmake_parse_arguments(Z "ALLOW_UNDEFINED" "OUTPUT_NAME" "SOURCES;LIBS;INCLUDES;DEFINES;EXPORTS" ${ARGN})
  if(NOT Z_OUTPUT_NAME)
    set(Z_OUTPUT_NAME ${target})
  endif()
  add_library(${target}_obj OBJECT ${Z_SOURCES})
  target_include_directories(${target}_obj PUBLIC ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  target_compile_definitions(${target}_obj PUBLIC ${Z_DEFINES})
  target_link_libraries(${target}_obj PUBLIC ${Z_LIBS})

  add_library(${target}_static STATIC $<TARGET_OBJECTS:${target}_obj>)
  target_link_libraries(${target}_static PUBLIC ${target}_obj)

  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_obj>)
  target_link_libraries(${target} PRIVATE ${Z_LIBS})
  target_include_directories(${target} INTERFACE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${Z_OUTPUT_NAME})

  if(Z_EXPORTS)
    set(lines "")
    set(lists "")
    foreach(list_file IN LISTS Z_EXPORTS)
      get_filename_component(list_abs ${list_file} ABSOLUTE)
      list(APPEND lists ${list_abs})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_abs})
      file(STRINGS ${list_abs} more)
      list(APPEND lines ${more})
    endforeach()
    set(body "{\n  global:\n")
    set(names "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*$" "" line "${line}")
      string(STRIP "${line}" line)
      if(line)
        string(APPEND body "    ${line};\n")
        list(APPEND names ${line})
      endif()
    endforeach()
    string(APPEND body "  local:\n    *;\n};\n")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    file(WRITE ${script} "${body}")
    # The joined list the export test compares against.
    list(JOIN names "\n" names_text)
    set(joined ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(WRITE ${joined} "${names_text}\n")
    target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script} ${lists})
    if(ZEMRA_TESTS)
      add_test(NAME exports.${Z_OUTPUT_NAME}
               COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${target}> -DLIST=${joined}
                       -DNM=${CMAKE_NM} -P ${CMAKE_SOURCE_DIR}/cmake/CheckExports.cmake)
    endif()
  endif()
  if(NOT Z_ALLOW_UNDEFINED AND NOT ZEMRA_SANITIZE AND NOT ZEMRA_TSAN)
    target_link_options(${target} PRIVATE "-Wl,--no-undefined")
  endif()
endfunction()

# zemra_test(<name> SOURCES <files...> [LIBS <libs...>] [INCLUDES <dirs...>])
# A GoogleTest executable whose cases are registered with ctest one by one.
function(zemra_test name)
  if(NOT ZEMRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;LIBS;INCLUDES;PROPERTIES" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LIBS} GTest::gtest GTest::gmock GTest::gtest_main pthread dl)
  target_include_directories(${name} PRIVATE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  # Death tests re-execute the test binary ("threadsafe"), which an emulated
  # target binary cannot do without binfmt support: there they fork ("fast").
  if(CMAKE_CROSSCOMPILING)
    set(death_style fast)
  else()
    set(death_style threadsafe)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "LD_LIBRARY_PATH=${ZEMRA_LIB_DIR};GTEST_DEATH_TEST_STYLE=${death_style}"
                       ${Z_PROPERTIES})
endfunction()
