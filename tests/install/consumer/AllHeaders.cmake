# tesra_all_headers(<include dir> <output file>): writes a header that
# includes every installed header of the package, found under
# <include dir>/tesra, so that a consumer compiles each of them.
function(tesra_all_headers include_dir output)
  file(GLOB_RECURSE headers RELATIVE ${include_dir}/tesra ${include_dir}/tesra/*.h)
  list(SORT headers)
  if(NOT headers)
    message(FATAL_ERROR "No headers under ${include_dir}/tesra")
  endif()
  set(text "// Every installed header of the package, generated.\n")
  foreach(header ${headers})
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
