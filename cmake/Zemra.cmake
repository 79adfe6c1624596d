# Project-wide CMake helpers: common bodies compiled once, deliverable libraries
# with explicit export lists, and unit tests.

# zemra_common(<target> SOURCES <files...> [INCLUDES <dirs...>] [DEFINES <defs...>]
#              [LIBS <targets...>] [OPTIONS <compile options...>] [UNITY])
#
# The common body of a family of variant libraries: an OBJECT library compiled
# once per build and linked into every variant (zemra_library COMMON) and into
# the tests of every variant. Like every library target it compiles with
# ZEMRA_LIBRARY_OPTIONS (no exceptions; -O2 under ZEMRA_OPTIMIZED_LIBS). Nothing in it may depend on the variant at compile
# time: what differs lives in the variant's own sources. UNITY compiles its
# sources in batches, a folder's sources together (zemra_library_batches).
function(zemra_common target)
  cmake_parse_arguments(Z "UNITY" "" "SOURCES;LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${target} OBJECT ${Z_SOURCES})
  target_include_directories(${target} PUBLIC ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  target_compile_definitions(${target} PUBLIC ${Z_DEFINES})
  target_compile_options(${target} PRIVATE ${ZEMRA_LIBRARY_OPTIONS} ${Z_OPTIONS})
  target_link_libraries(${target} PUBLIC ${Z_LIBS})
  if(Z_UNITY)
    zemra_library_batches(${target})
  endif()
endfunction()

# Writes a generated file only when its text changed: a version script is a
# link dependency, and rewriting it at every configure relinks its library.
function(zemra_write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if("${old}" STREQUAL "${text}")
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

# zemra_library(<target>
#   OUTPUT_NAME <file name without lib and .so>
#   SOURCES <files...>               the library's own sources
#   [COMMON <object libraries...>]   common bodies (zemra_common) linked in whole
#   EXPORTS <export list files...>   one exported symbol per line, '#' comments;
#                                    several files (the lists of the blocks it
#                                    exports, a variant's own additions) are joined
#   [DROP <names...>]                names of those lists this library leaves out
#   [EXPORTED <names...>]            names that must remain exported (checked)
#   [REPLACE <names...>]             operations the common body defines weakly
#                                    (TEV_REPLACEABLE) and the library's own
#                                    sources define again; a ctest checks both
#   [LIBS <targets or libraries...>]  linked by both forms
#   [INCLUDES <dirs...>] [DEFINES <defs...>] [OPTIONS <compile options...>]
#   [ALLOW_UNDEFINED])               leave undefined (weak) imports to the loader
#
# Compiles with ZEMRA_LIBRARY_OPTIONS before its own OPTIONS (see zemra_common).
# Makes <target>_obj (the library's own object files), <target>_static (what
# unit tests link: every internal symbol and seam visible) and <target> (the
# shared deliverable, which exports exactly the names of its list).
function(zemra_library target)
  cmake_parse_arguments(Z "ALLOW_UNDEFINED" "OUTPUT_NAME"
                        "SOURCES;LIBS;INCLUDES;DEFINES;OPTIONS;EXPORTS;DROP;EXPORTED;COMMON;REPLACE" ${ARGN})
  if(NOT Z_OUTPUT_NAME)
    set(Z_OUTPUT_NAME ${target})
  endif()
  add_library(${target}_obj OBJECT ${Z_SOURCES})
  target_include_directories(${target}_obj PUBLIC ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  target_compile_definitions(${target}_obj PUBLIC ${Z_DEFINES})
  target_compile_options(${target}_obj PRIVATE ${ZEMRA_LIBRARY_OPTIONS} ${Z_OPTIONS})
  target_link_libraries(${target}_obj PUBLIC ${Z_COMMON} ${Z_LIBS})

  # The library's own objects come first: where it replaces a weak operation of
  # the common body, an archive link meets its definition first, and the forced
  # undefined reference makes the linker look for it before anything else has
  # defined it weakly.
  set(objects $<TARGET_OBJECTS:${target}_obj>)
  foreach(common IN LISTS Z_COMMON)
    list(APPEND objects $<TARGET_OBJECTS:${common}>)
  endforeach()
  add_library(${target}_static STATIC ${objects})
  target_link_libraries(${target}_static PUBLIC ${target}_obj)
  foreach(name IN LISTS Z_REPLACE)
    target_link_options(${target}_static INTERFACE "-Wl,--undefined=${name}")
  endforeach()

  add_library(${target} SHARED ${objects})
  target_link_libraries(${target} PRIVATE ${Z_LIBS})
  target_include_directories(${target} INTERFACE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${Z_OUTPUT_NAME})

  if(Z_REPLACE AND ZEMRA_TESTS)
    set(common_objects "")
    foreach(common IN LISTS Z_COMMON)
      list(APPEND common_objects $<TARGET_OBJECTS:${common}>)
    endforeach()
    list(JOIN Z_REPLACE "|" replaced)
    add_test(NAME replaces.${Z_OUTPUT_NAME}
             COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/check_replaced.sh ${CMAKE_NM} "${replaced}"
                     "$<JOIN:$<TARGET_OBJECTS:${target}_obj>,|>" "$<JOIN:${common_objects},|>")
  endif()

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
        list(APPEND names ${line})
      endif()
    endforeach()
    # A dropped name must be one of the lists: a misspelt drop would otherwise
    # leave the name exported without a word.
    foreach(name IN LISTS Z_DROP)
      if(NOT name IN_LIST names)
        message(FATAL_ERROR "${target}: dropped name ${name} is in none of its export lists")
      endif()
    endforeach()
    list(REMOVE_ITEM names ${Z_DROP})
    foreach(name IN LISTS Z_EXPORTED)
      if(NOT name IN_LIST names)
        message(FATAL_ERROR "${target}: ${name} is not exported (in no export list, or dropped)")
      endif()
    endforeach()
    foreach(name IN LISTS names)
      string(APPEND body "    ${name};\n")
    endforeach()
    string(APPEND body "  local:\n    *;\n};\n")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    zemra_write_if_changed(${script} "${body}")
    # The joined list the export test compares against.
    list(JOIN names "\n" names_text)
    set(joined ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    zemra_write_if_changed(${joined} "${names_text}\n")
    set_property(GLOBAL APPEND PROPERTY ZEMRA_EXPORT_LISTS ${joined})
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

# What every test source compiles with beyond the global options. Line tables
# (-g1) are all a test needs of its debug information: sanitizer reports and
# failure traces name function, file and line; variables and types of test
# bodies would only make the objects larger and the compile and link slower.
set(ZEMRA_TEST_OPTIONS $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_LAUNCHER)
  # The compiler cache sees the precompiled header only in the preprocessed
  # source it hashes when the compiler marks where the header is used.
  list(APPEND ZEMRA_TEST_OPTIONS -fpch-preprocess)
endif()
# The headers every test source shares, precompiled once per build: GoogleTest
# alone is about half of what an unoptimised test source costs to compile. The
# fixture headers were measured too: they add a tenth of a second a source.
set(ZEMRA_TEST_PCH_HEADERS <gtest/gtest.h>)

# zemra_test_pch(): makes the shared precompiled header, once per build for
# each kind of object a test compiles into: g++ refuses a precompiled header
# made with another -fpic/-fpie setting, so executables (-fPIE) and object
# libraries (-fPIC) each reuse one made like them (zemra_test_compile).
function(zemra_test_pch)
  set(source ${CMAKE_BINARY_DIR}/zemra_test_pch/zemra_test_pch.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The source the tests' shared header is precompiled for.\n")
  endif()
  add_executable(zemra_test_pch_exe EXCLUDE_FROM_ALL ${source})
  target_link_libraries(zemra_test_pch_exe PRIVATE GTest::gtest GTest::gtest_main pthread)
  set_target_properties(zemra_test_pch_exe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/zemra_test_pch)
  add_library(zemra_test_pch_obj OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(zemra_test_pch_obj PRIVATE GTest::gtest)
  foreach(maker IN ITEMS zemra_test_pch_exe zemra_test_pch_obj)
    target_compile_options(${maker} PRIVATE ${ZEMRA_TEST_OPTIONS})
    target_precompile_headers(${maker} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${ZEMRA_TEST_PCH_HEADERS}>")
  endforeach()
endfunction()

# Sources compile in batches (unity builds): the headers a source parses (the
# register ids, the kit, GoogleTest and the fixtures) and the inline helpers
# and templates it instantiates are compiled once a batch instead of once a
# source; parsing alone is about half of what a source costs. Sources of one
# batch share a translation unit: names at file scope (anonymous namespaces,
# static functions, macros) must not clash across the sources of one target.
# A source that cannot share one is marked SKIP_UNITY_BUILD_INCLUSION where it
# is listed, with the reason. In a batch every source is an included file, for
# which g++ warns of a class with a member or base of a type in an anonymous
# namespace (a test's TEST_F class deriving from its fixture) as it would in a
# header; a source still belongs to one translation unit only, so the ODR
# hazard the warning is about cannot arise, and it is off in batched targets.
option(ZEMRA_UNITY_TESTS "Compile test sources in batches (unity builds)" ON)
option(ZEMRA_UNITY_LIBS "Compile library sources in batches (unity builds)" ON)
set(ZEMRA_UNITY_BATCH 8 CACHE STRING "Sources a batch of a unity build holds, at most")

# zemra_library_batches(<target>): the library target's sources compile in
# batches (zemra_batches) once the directory has set every source's
# properties; a batch holds the sources of one folder only, so that a source
# marked to compile alone does not reshuffle the batches of other folders.
function(zemra_library_batches target)
  if(ZEMRA_UNITY_LIBS)
    set_target_properties(${target} PROPERTIES ZEMRA_UNITY_BY_FOLDER ON)
    zemra_defer_batches(${target})
  endif()
endfunction()

# zemra_defer_batches(<target>): marks the target for batches and makes them
# once the directory has set every source's properties (zemra_batches).
function(zemra_defer_batches target)
  set_target_properties(${target} PROPERTIES ZEMRA_UNITY ON)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zemra_batches [[${target}]])")
endfunction()

# zemra_test_compile(<target> <exe|obj> <sources...>): <target> compiles the
# test sources, with the test options, the shared precompiled header (a
# precompiled header the compiler cannot use is a warning, -Winvalid-pch, so an
# error) and, where there are several, in batches (zemra_batches, once
# the directory has set every property; ZEMRA_UNITY OFF on the target keeps
# its sources apart).
function(zemra_test_compile target kind)
  target_compile_options(${target} PRIVATE ${ZEMRA_TEST_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM zemra_test_pch_${kind})
  if(ZEMRA_UNITY_TESTS)
    zemra_defer_batches(${target})
  endif()
endfunction()

# zemra_close_batch(): writes the batch being filled (zemra_batches' content,
# index and batches) and starts the next one.
macro(zemra_close_batch)
  file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${content}")
  list(APPEND batches ${dir}/batch_${index}.cpp)
  math(EXPR index "${index} + 1")
  set(inside 0)
  set(content "")
endmacro()

# zemra_batches(<target>): replaces the target's sources by batch sources of
# up to ZEMRA_UNITY_BATCH each. CMake's own unity build includes
# sources by absolute path, which a compiler cache hashes with the source:
# a clone elsewhere would miss every batch. These batches include them by a
# path relative to the build folder, the same in every clone.
function(zemra_batches target)
  get_target_property(on ${target} ZEMRA_UNITY)
  if(NOT on)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batched "")
  set(kept "")
  foreach(src IN LISTS sources)
    set(alone ON)
    if(NOT src MATCHES "^\\$<" AND src MATCHES "\\.cpp$")
      get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(generated ${src} GENERATED)
      if(NOT skip AND NOT generated)
        set(alone OFF)
      endif()
    endif()
    if(alone)
      list(APPEND kept ${src})
    else()
      list(APPEND batched ${src})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  get_target_property(by_folder ${target} ZEMRA_UNITY_BY_FOLDER)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(batches "")
  set(index 0)
  set(inside 0)
  set(content "")
  set(folder "")
  foreach(src IN LISTS batched)
    get_filename_component(path ${src} ABSOLUTE)
    get_filename_component(src_folder ${path} DIRECTORY)
    if(by_folder AND inside GREATER 0 AND NOT src_folder STREQUAL folder)
      zemra_close_batch()
    endif()
    set(folder ${src_folder})
    file(RELATIVE_PATH path ${dir} ${path})
    string(APPEND content "#include \"${path}\"\n")
    math(EXPR inside "${inside} + 1")
    if(inside EQUAL ZEMRA_UNITY_BATCH)
      zemra_close_batch()
    endif()
  endforeach()
  if(inside GREATER 0)
    zemra_close_batch()
  endif()
  # The batches first: the order the cases register in, and run.
  set_property(TARGET ${target} PROPERTY SOURCES ${batches} ${kept})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Test cases per ctest entry, about: a test program with more cases than this is
# split into shards (GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX), so that start-up is
# paid once per shard while a large program still spreads over the cores.
set(ZEMRA_CASES_PER_SHARD 80 CACHE STRING "About how many test cases one ctest entry runs")

# zemra_gtest_cases(<out> <files...>): how many test cases the sources define
# (TEST, TEST_F and TEST_P each count once). Sources that are not files here
# (generator expressions) count nothing.
function(zemra_gtest_cases out)
  set(n 0)
  foreach(src IN LISTS ARGN)
    if(src MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE)
    if(EXISTS ${path} AND NOT IS_DIRECTORY ${path})
      file(STRINGS ${path} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)[ \t]*\\(")
      list(LENGTH lines k)
      math(EXPR n "${n} + ${k}")
    endif()
  endforeach()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# zemra_test(<name> SOURCES <files...> [LIBS <libs...>] [INCLUDES <dirs...>]
#            [THREADED <gtest patterns...>] [PROPERTIES <ctest properties...>]
#            [ISOLATED <gtest patterns...>] [CASES <count>])
# A GoogleTest executable registered with ctest per program, not per case: the
# entry "<name>" runs every case (split into "<name>.<k>of<n>"
# shards when the program has many cases; CASES gives the count where the
# sources are not files here), and its output names each failing case.
# THREADED names the cases that start threads (gtest filter patterns such as
# "Suite.Case" or "Suite.*"): they run in the entry "<name>.threads",
# which carries the ctest label "threads", and the other entries leave them
# out; the executable is part of zemra_threaded_tests, which the
# ThreadSanitizer leg of scripts/test.sh builds before it runs that label.
# Every case that starts a thread belongs there. ISOLATED names the cases that
# need a process of their own (they load libraries into the process's global
# scope, whose state outlives the case): each pattern runs as the entry
# "<name>.<pattern>" and the other entries leave it out.
function(zemra_test name)
  if(NOT ZEMRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "CASES" "SOURCES;LIBS;INCLUDES;PROPERTIES;THREADED;ISOLATED" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LIBS} GTest::gtest GTest::gmock GTest::gtest_main pthread dl)
  target_include_directories(${name} PRIVATE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  # A program made of test objects compiled elsewhere (zemra_variant_test) has
  # nothing to compile here.
  set(compiled ${Z_SOURCES})
  list(FILTER compiled EXCLUDE REGEX "^\\$<")
  if(compiled)
    zemra_test_compile(${name} exe)
  endif()
  # Death tests re-execute the test binary ("threadsafe"), which an emulated
  # target binary cannot do without binfmt support: there they fork ("fast").
  if(CMAKE_CROSSCOMPILING)
    set(death_style fast)
  else()
    set(death_style threadsafe)
  endif()
  set(args --gtest_death_test_style=${death_style})
  set(env "LD_LIBRARY_PATH=${ZEMRA_LIB_DIR}")

  # An entry running the cases some patterns select: a pattern list that
  # selects no case is a mistake, not a pass.
  function(selected_entry entry patterns)
    list(JOIN patterns ":" joined)
    add_test(NAME ${entry} COMMAND ${name} ${args} "--gtest_filter=${joined}")
    set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${env}"
                         FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests" ${ARGN} ${Z_PROPERTIES})
  endfunction()

  set(filter "")
  set(apart ${Z_THREADED} ${Z_ISOLATED})
  if(apart)
    list(JOIN apart ":" apart)
    set(filter "--gtest_filter=-${apart}")
  endif()
  foreach(pattern IN LISTS Z_ISOLATED)
    string(REGEX REPLACE "[^A-Za-z0-9_.]" "_" suffix "${pattern}")
    selected_entry(${name}.${suffix} "${pattern}")
  endforeach()
  if(Z_THREADED)
    selected_entry(${name}.threads "${Z_THREADED}" LABELS threads)
    add_dependencies(zemra_threaded_tests ${name})
  endif()

  if(DEFINED Z_CASES)
    set(cases ${Z_CASES})
  else()
    zemra_gtest_cases(cases ${Z_SOURCES})
  endif()
  math(EXPR shards "(${cases} + ${ZEMRA_CASES_PER_SHARD} - 1) / ${ZEMRA_CASES_PER_SHARD}")
  if(shards LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${name} ${args} ${filter})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" ${Z_PROPERTIES})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(k RANGE ${last})
    math(EXPR shown "${k} + 1")
    set(shard ${name}.${shown}of${shards})
    add_test(NAME ${shard} COMMAND ${name} ${args} ${filter})
    set_tests_properties(${shard} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${k}" ${Z_PROPERTIES})
  endforeach()
endfunction()

# zemra_fuzz_target(<name> SOURCES <files...> [LIBS <libs...>] [INCLUDES <dirs...>]
#                   [DICT <libFuzzer dictionary>])
# <files> define the one-input entry point LLVMFuzzerTestOneInput (and, if they
# need it, LLVMFuzzerInitialize). The corpus is fuzz/corpus/<name>/ beside the
# calling CMakeLists.txt where a library has several targets, else fuzz/corpus/:
# small, committed, and holding every input that once crashed. The fuzz
# support of platform/fuzz/ is on the include path: fuzz_input.h takes a
# target's parameters off the front of an input.
# With ZEMRA_FUZZ (clang) <name> is a libFuzzer executable that scripts/fuzz.sh
# runs; otherwise, in a test build, <name> replays the corpus through the entry
# point (platform/fuzz/fuzz_replay_main.cpp) as the ctest fuzz.<name>, under whatever
# sanitizers the build uses.
set(ZEMRA_FUZZ_SUPPORT_DIR ${CMAKE_SOURCE_DIR}/platform/fuzz)
function(zemra_fuzz_target name)
  cmake_parse_arguments(Z "" "DICT" "SOURCES;LIBS;INCLUDES" ${ARGN})
  # Every declared target, for the check of the README's list.
  set_property(GLOBAL APPEND PROPERTY ZEMRA_FUZZ_TARGETS ${name})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  if(IS_DIRECTORY ${corpus}/${name})
    set(corpus ${corpus}/${name})
  endif()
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
    add_executable(${name} ${Z_SOURCES} ${ZEMRA_FUZZ_SUPPORT_DIR}/fuzz_replay_main.cpp)
    add_test(NAME fuzz.${name} COMMAND ${name} ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "LD_LIBRARY_PATH=${ZEMRA_LIB_DIR}")
  else()
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${Z_LIBS})
  target_include_directories(${name} PRIVATE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include ${ZEMRA_FUZZ_SUPPORT_DIR})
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

# zemra_variant_test(<name> SOURCES <files...> VARIANTS <variants...>
#                    LIBS <libs...> [COMPILE_LIBS <targets...>] [INCLUDES <dirs...>]
#                    [DEFINES <defs...>] [PROPERTIES <ctest properties...>]
#                    [THREADED <gtest patterns...>])
#
# The tests of a common body: their sources compile once (<name>_obj) and link
# into one executable per variant, <name>_<variant>, which is also its ctest
# entry (see zemra_test). In LIBS, "<V>" stands for the variant
# (kel2_<V>_static). COMPILE_LIBS give the compile-time usage requirements,
# which must not depend on the variant (by default the first variant's LIBS).
# Sets <name>_TARGETS in the caller's scope, for per-target link options.
function(zemra_variant_test name)
  if(NOT ZEMRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;VARIANTS;LIBS;COMPILE_LIBS;INCLUDES;DEFINES;PROPERTIES;THREADED" ${ARGN})
  list(GET Z_VARIANTS 0 first)
  if(NOT Z_COMPILE_LIBS)
    string(REPLACE "<V>" ${first} Z_COMPILE_LIBS "${Z_LIBS}")
  endif()
  zemra_gtest_cases(cases ${Z_SOURCES})
  add_library(${name}_obj OBJECT ${Z_SOURCES})
  target_include_directories(${name}_obj PRIVATE ${Z_INCLUDES} ${CMAKE_SOURCE_DIR}/include)
  target_compile_definitions(${name}_obj PRIVATE ${Z_DEFINES})
  target_link_libraries(${name}_obj PRIVATE ${Z_COMPILE_LIBS} GTest::gtest GTest::gmock)
  zemra_test_compile(${name}_obj obj)
  set(targets "")
  foreach(v IN LISTS Z_VARIANTS)
    string(REPLACE "<V>" ${v} libs "${Z_LIBS}")
    zemra_test(${name}_${v} SOURCES $<TARGET_OBJECTS:${name}_obj> LIBS ${libs} CASES ${cases}
               PROPERTIES ${Z_PROPERTIES} THREADED ${Z_THREADED})
    list(APPEND targets ${name}_${v})
  endforeach()
  set(${name}_TARGETS ${targets} PARENT_SCOPE)
endfunction()
