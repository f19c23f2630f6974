# Installs the build tree TESRA_BINARY_DIR into WORK_DIR/prefix, then builds
# and runs the consumer project against it, once through find_package(Tesra)
# and once through pkg-config. Every step must succeed.
function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

# The installed libraries must be up to date before they are copied, even
# when only some targets of the tree were built.
string(REPLACE "," ";" targets "${TESRA_TARGETS}")
run_step("Building the installed libraries"
  ${CMAKE_COMMAND} --build ${TESRA_BINARY_DIR} --target ${targets})
run_step("Installing" ${CMAKE_COMMAND} --install ${TESRA_BINARY_DIR} --prefix ${prefix})

list(FIND targets tesra _with_programs)
set(expected ${LIBDIR}/cmake/Tesra/TesraConfig.cmake include/tesra/linalg/linalg.h
  ${LIBDIR}/libtesra_linalg.a ${LIBDIR}/pkgconfig/tesra.pc bin/tesra-ps)
if(_with_programs GREATER -1)
  list(APPEND expected share/man/man1/tesra-ps.1.gz bin/tesra libexec/xscreensaver/tesra share/xscreensaver/config/tesra.xml
    share/man/man6/tesra.6.gz bin/tesra-render share/man/man1/tesra-render.1.gz)
endif()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "The install is missing ${file}")
  endif()
endforeach()
if(_with_programs GREATER -1)
  # The hack is the program itself, reached through a relative link.
  run_step("Running the installed hack" ${prefix}/libexec/xscreensaver/tesra --version)
  if(NOT step_output MATCHES "^tesra [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "The installed hack printed \"${step_output}\" for --version")
  endif()
endif()

run_step("Configuring the consumer"
  ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
run_step("Building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run_step("Running the consumer" ${WORK_DIR}/build/tesra-consumer)
message(STATUS "${step_output}")

run_step("Building with pkg-config" ${CMAKE_COMMAND}
  -DCONSUMER_SOURCE_DIR=${CONSUMER_SOURCE_DIR} -DWORK_DIR=${WORK_DIR}/pkg-config
  -DPKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig -DCXX_COMPILER=${CXX_COMPILER}
  "-DCXX_FLAGS=${CXX_FLAGS}" "-DEXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}"
  -P ${CMAKE_CURRENT_LIST_DIR}/PkgConfigConsumer.cmake)
message(STATUS "${step_output}")
