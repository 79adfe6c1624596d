# readme_text(<README.md> <heading> <out>): the text of README's section
# "## <heading>", up to the next section, as written.
function(readme_text readme heading out)
  file(READ ${readme} text)
  string(FIND "${text}" "\n## ${heading}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${readme}: no section \"${heading}\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 section)
  string(LENGTH "\n## ${heading}\n" head)
  string(SUBSTRING "${section}" ${head} -1 rest)
  string(FIND "${rest}" "\n## " next)
  if(NOT next EQUAL -1)
    math(EXPR next "${next} + ${head}")
    string(SUBSTRING "${section}" 0 ${next} section)
  endif()
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

# readme_section(<README.md> <out>): the text of README's section "What the
# system does not do" with every run of white space made one space, so that a
# phrase matches wherever its lines break. The README checks read their
# figures from it.
function(readme_section readme out)
  readme_text(${readme} "What the system does not do" section)
  string(REGEX REPLACE "[ \t\r\n]+" " " section "${section}")
  set(${out} "${section}" PARENT_SCOPE)
endfunction()
