# Builds and runs the consumer with the compiler alone and the flags of
# `pkg-config --cflags --libs tesra`, as a project without CMake would.
#   -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... [-DPKG_CONFIG_PATH=...]
#   [-DCXX_COMPILER=c++] [-DCXX_FLAGS=...] [-DEXE_LINKER_FLAGS=...]
if(NOT CXX_COMPILER)
  set(CXX_COMPILER c++)
endif()
set(env "")
if(PKG_CONFIG_PATH)
  set(env env PKG_CONFIG_PATH=${PKG_CONFIG_PATH})
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run("pkg-config --cflags --libs tesra" ${env} pkg-config --cflags --libs tesra)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run("pkg-config --variable=includedir tesra" ${env} pkg-config --variable=includedir tesra)
string(STRIP "${output}" include_dir)
get_filename_component(include_dir ${include_dir} DIRECTORY)

include(${CONSUMER_SOURCE_DIR}/AllHeaders.cmake)
tesra_all_headers(${include_dir} ${WORK_DIR}/all_headers.h)
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${EXE_LINKER_FLAGS}")
run("Building the consumer with pkg-config"
  ${CXX_COMPILER} -std=c++17 ${cxx_flags} -I${WORK_DIR} ${CONSUMER_SOURCE_DIR}/main.cpp
  -o ${WORK_DIR}/tesra-consumer ${flags})
run("Running the consumer built with pkg-config" ${WORK_DIR}/tesra-consumer)
message(STATUS "${output}")
