# The installed CMake package: find_package(Tesra) gives Tesra::<lib> for
# every library made with tesra_library(... INSTALL). Beside it, tesra.pc
# gives the same libraries to pkg-config.
include(CMakePackageConfigHelpers)

set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tesra)
install(EXPORT TesraTargets NAMESPACE Tesra:: DESTINATION ${_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TesraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TesraConfig.cmake
  INSTALL_DESTINATION ${_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TesraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TesraConfig.cmake
  ${PROJECT_BINARY_DIR}/TesraConfigVersion.cmake
  DESTINATION ${_cmake_dir})

# Static libraries link in order, each before the ones it uses.
set(TESRA_PC_LIBS "")
foreach(lib polytope view3d numeric linalg)
  get_property(_installed GLOBAL PROPERTY TESRA_INSTALLED_LIBS)
  if(lib IN_LIST _installed)
    string(APPEND TESRA_PC_LIBS " -ltesra_${lib}")
  endif()
endforeach()
# The prefix is found from the file's own place, so that the file holds
# wherever the tree is installed (cmake --install --prefix, a package).
set(_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TESRA_PC_UP /${_pc_dir} /)
string(REGEX REPLACE "/$" "" TESRA_PC_UP "${TESRA_PC_UP}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/tesra.pc.in ${PROJECT_BINARY_DIR}/tesra.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tesra.pc DESTINATION ${_pc_dir})

# ---- What a user runs, and the Debian packages ----
# The release date goes into the manual page and the Debian changelog; it
# changes with PROJECT_VERSION.
set(TESRA_RELEASE_DATE "2026-12-22")
set(TESRA_RELEASE_DATE_RFC "Tue, 22 Dec 2026 12:00:00 +0000")
set(TESRA_CONTACT_MAIL "tesra@users.noreply.github.com")

if(NOT WIN32)
  set(_gen ${PROJECT_BINARY_DIR}/package)
  set(TESRA_DATE ${TESRA_RELEASE_DATE})
  set(_pages tesra.6 tesra-render.1 tesra-ps.1)
  set(_plain ${_gen}/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/changelog.in ${_gen}/changelog @ONLY)
  foreach(page ${_pages})
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${_gen}/${page} @ONLY)
    list(APPEND _plain ${_gen}/${page})
  endforeach()
  list(TRANSFORM _plain APPEND .gz OUTPUT_VARIABLE _packed)
  # Debian keeps manual pages and changelogs compressed, without time stamps.
  add_custom_command(OUTPUT ${_packed} COMMAND gzip -9nkf ${_plain} DEPENDS ${_plain})
  add_custom_target(tesra_docs ALL DEPENDS ${_packed})
  # Whoever builds the program for an install gets its pages with it.
  add_dependencies(tesra tesra_docs)
  # The hack folder holds a link to the one program in bin/.
  file(MAKE_DIRECTORY ${_gen}/hack)
  file(CREATE_LINK ../../bin/tesra ${_gen}/hack/tesra SYMBOLIC)

  install(TARGETS tesra RUNTIME DESTINATION bin COMPONENT program)
  install(FILES ${_gen}/hack/tesra DESTINATION libexec/xscreensaver COMPONENT program)
  install(FILES ${PROJECT_SOURCE_DIR}/host/xscreensaver/tesra.xml
    DESTINATION share/xscreensaver/config COMPONENT program)
  install(FILES ${_gen}/tesra.6.gz DESTINATION share/man/man6 COMPONENT program)
  install(FILES ${_gen}/tesra-ps.1.gz DESTINATION share/man/man1 COMPONENT program)
  install(TARGETS tesra-render RUNTIME DESTINATION bin COMPONENT program)
  install(FILES ${_gen}/tesra-render.1.gz DESTINATION share/man/man1 COMPONENT program)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/copyright ${_gen}/changelog.gz
    DESTINATION share/doc/tesra COMPONENT program)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/copyright ${_gen}/changelog.gz
    DESTINATION share/doc/libtesra-dev)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/TesraPackage.cmake)
