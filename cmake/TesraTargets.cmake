# tesra_library(<name> SOURCES <files...> [DEPS <targets...>] [INSTALL])
#
# Makes the static library tesra_<name> with the alias Tesra::<name>.
# Includes are written from the repository root ("linalg/Matrix.h"), so the
# root is the include directory; installed headers keep the same paths.
# INSTALL exports the library in the Tesra CMake package with its headers;
# the headers under detail/ are the library's own and are not installed.
# Libraries go to GNUInstallDirs' CMAKE_INSTALL_LIBDIR: lib/<multiarch> on
# Debian when installing into /usr.
include(GNUInstallDirs)
set_property(GLOBAL PROPERTY TESRA_INSTALLED_LIBS "")

function(tesra_library name)
  cmake_parse_arguments(ARG "INSTALL" "" "SOURCES;DEPS" ${ARGN})
  set(target tesra_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(Tesra::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME tesra_${name})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tesra>)
  target_compile_features(${target} PUBLIC cxx_std_17)
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_INSTALL)
    install(TARGETS ${target} EXPORT TesraTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesra/${name}
      FILES_MATCHING PATTERN "*.h"
      PATTERN "detail" EXCLUDE)
    set_property(GLOBAL APPEND PROPERTY TESRA_INSTALLED_LIBS ${name})
  endif()
endfunction()

# tesra_gtest(<name> SOURCES <files...> [LIBS <targets...>])
#
# A GoogleTest program registered with ctest, one ctest case per test. The
# time limit only ends a case that hangs: the longest take some 20 s under
# the sanitizers here, and must still pass on a machine ten times slower
# whose every core is busy.
function(tesra_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tesra_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 1200)
endfunction()
