# Generates the list of the fixture and compares it with the expected source.
set(dir ${CMAKE_CURRENT_LIST_DIR})
foreach(variant VK VN)
  if(variant STREQUAL "VK")
    set(args -DLISTING=${dir}/base.txt)
  else()
    set(args -DLISTING=${dir}/own.txt -DEDITS=${dir}/test.edits)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DRULE=${dir}/test.rule -DBASE=${dir}/base.txt ${args} -DVARIANT=${variant}
            -DOUT=${OUT_DIR}/zero_fill_${variant}.cpp -P ${SCRIPT}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator failed for ${variant}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/zero_fill_${variant}.cpp
                          ${dir}/expected_${variant}.cpp RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    file(READ ${OUT_DIR}/zero_fill_${variant}.cpp got)
    message(FATAL_ERROR "${variant} list differs from expected_${variant}.cpp:\n${got}")
  endif()
endforeach()

# A name the reference database lacks is refused.
file(WRITE ${OUT_DIR}/bad.rule "write NoSuchMem\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DRULE=${OUT_DIR}/bad.rule -DBASE=${dir}/base.txt -DLISTING=${dir}/base.txt
          -DVARIANT=VK -DOUT=${OUT_DIR}/bad.cpp -P ${SCRIPT}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
# CMake wraps long error lines: allow any white space between the words.
if(rc EQUAL 0 OR NOT err MATCHES "NoSuchMem[ \t\n]+is[ \t\n]+not[ \t\n]+a")
  message(FATAL_ERROR "an unknown name was not refused: ${err}")
endif()
