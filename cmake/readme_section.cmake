# readme_section(<README.md> <out>): the text of README's section "What the
# system does not do" with every run of white space made one space, so that a
# phrase matches wherever its lines break. The README checks read their
# figures from it.
function(readme_section readme out)
  file(READ ${readme} text)
  string(FIND "${text}" "\n## What the system does not do" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${readme}: no section \"What the system does not do\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 section)
  string(REGEX REPLACE "[ \t\r\n]+" " " section "${section}")
  set(${out} "${section}" PARENT_SCOPE)
endfunction()
