# Fails when the library records a needed library other than libc, the dynamic
# loader or the compiler's support library.
# Usage: cmake -DLIB=<lib.so> -DREADELF=<readelf> -P CheckNeeded.cmake
execute_process(COMMAND ${READELF} -d ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIB}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[([^]\n]+)\\]" needed_lines "${out}")
set(bad "")
foreach(line IN LISTS needed_lines)
  string(REGEX REPLACE ".*\\[([^]]+)\\].*" "\\1" lib "${line}")
  if(NOT lib MATCHES "^(libc\\.so\\.[0-9]+|libgcc_s\\.so\\.[0-9]+|ld-linux[-a-z0-9_.]*\\.so\\.[0-9]+)$")
    list(APPEND bad ${lib})
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "${LIB} needs more than libc: ${bad}")
endif()
message(STATUS "${LIB}: needed libraries ok")
