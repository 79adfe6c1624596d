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

# Every test executable with threaded cases: what the ThreadSanitizer leg builds.
if(ZEMRA_TESTS AND NOT TARGET zemra_threaded_tests)
  add_custom_target(zemra_threaded_tests)
endif()

# zemra_test(<name> SOURCES <files...> [LIBS <libs...>] [INCLUDES <dirs...>]
#            [THREADED <gtest patterns...>] [PROPERTIES <ctest properties...>])
# A GoogleTest executable whose cases are registered with ctest one by one.
# THREADED names the cases that start threads (gtest filter patterns such as
# "Suite.Case" or "Suite.*"): they carry the ctest label "threads", and the
# executable is part of zemra_threaded_tests; the ThreadSanitizer leg of
# scripts/test.sh builds that target and runs that label. Every case that starts
# a thread belongs there.
function(zemra_test name)
  if(NOT ZEMRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;LIBS;INCLUDES;PROPERTIES;THREADED" ${ARGN})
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
  # The death-test style goes on the command line: the discovered cases' properties
  # are flattened into one list, so an ENVIRONMENT of two variables would not
  # survive (its second half would swallow the properties after it).
  set(discover DISCOVERY_MODE PRE_TEST EXTRA_ARGS --gtest_death_test_style=${death_style})
  set(env ENVIRONMENT "LD_LIBRARY_PATH=${ZEMRA_LIB_DIR}")
  if(NOT Z_THREADED)
    gtest_discover_tests(${name} ${discover} PROPERTIES ${env} ${Z_PROPERTIES})
    return()
  endif()
  # Two discoveries of one executable: the threaded cases with their label, and
  # every other case; each case is registered once.
  list(JOIN Z_THREADED ":" threaded)
  gtest_discover_tests(${name} ${discover} TEST_FILTER "-${threaded}" PROPERTIES ${env} ${Z_PROPERTIES})
  gtest_discover_tests(${name} ${discover} TEST_FILTER "${threaded}" PROPERTIES ${env} LABELS threads ${Z_PROPERTIES})
  add_dependencies(zemra_threaded_tests ${name})
endfunction()

# zemra_fuzz_target(<name> SOURCES <files...> [LIBS <libs...>] [INCLUDES <dirs...>]
#                   [DICT <libFuzzer dictionary>])
# <files> define the one-input entry point LLVMFuzzerTestOneInput (and, if they
# need it, LLVMFuzzerInitialize). The corpus is fuzz/corpus/ beside the calling
# CMakeLists.txt: small, committed, and holding every input that once crashed.
# With ZEMRA_FUZZ (clang) <name> is a libFuzzer executable that scripts/fuzz.sh
# runs; otherwise, in a test build, <name> replays the corpus through the entry
# point (cmake/fuzz_replay_main.cpp) as the ctest fuzz.<name>, under whatever
# sanitizers the build uses.
function(zemra_fuzz_target name)
  cmake_parse_arguments(Z "" "DICT" "SOURCES;LIBS;INCLUDES" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name}: no corpus folder ${corpus}")
  endif()
  if(ZEMRA_FUZZ)
    add_executable(${name} ${Z_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(NOT TARGET zemra_fuzz_targets)
      add_custom_target(zemra_fuzz_targets)
    endif()
    add_dependencies(zemra_fuzz_targets ${name})
  elseif(ZEMRA_TESTS)
    add_executable(${name} ${Z_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    add_test(NAME fuzz.${name} COMMAND ${name} ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "LD_LIBRARY_PATH=${ZEMRA_LIB_DIR}")
  else()
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${Z_LIBS})
  target_include_directories(${name} PRIVATE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  if(ZEMRA_FUZZ)
    # What scripts/fuzz.sh needs to run the target: one "key=value" a line.
    set(dict "")
    if(Z_DICT)
      get_filename_component(dict ${Z_DICT} ABSOLUTE)
    endif()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}
         CONTENT "binary=$<TARGET_FILE:${name}>\ncorpus=${corpus}\ndict=${dict}\n")
  endif()
endfunction()
