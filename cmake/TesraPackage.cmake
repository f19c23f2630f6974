# Debian packages with CPack (cpack -G DEB, from scripts/package.sh):
#   tesra         the programs, the xscreensaver hack, its entry and manual
#                 page (install component "program")
#   libtesra-dev  the static libraries, their headers and the CMake package
#                 (everything installed without a component)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tesra developers")
set(CPACK_PACKAGE_CONTACT "The Tesra developers <${TESRA_CONTACT_MAIL}>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/cpack)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program Unspecified)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Each package's description below opens with its own summary line; CPack
# puts the project's summary in front of it unless that is its default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the shared libraries the programs link, via dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tesra)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS xscreensaver)
# CPack indents the lines after the summary and turns an empty one into ".".
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "screen saver of the six regular 4-polytopes
One of the six regular 4-polytopes (the 5-cell or simplex, the tesseract,
the 16-cell, the 24-cell, the 120-cell and the 600-cell) turning in
four-space, projected into three-space and onto the screen, as a
colour-coded wire frame or with opaque shaded faces.

The program runs as an xscreensaver hack, with its options in
xscreensaver's settings, and with the switches of a Windows screen saver.
tesra-render and tesra-ps draw its frames into PNG and PostScript files.")

set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME libtesra-dev)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION
  "numerical libraries of the Tesra screen saver (development files)
Static C++17 libraries with their headers, a CMake package
(find_package(Tesra)) and a pkg-config file (tesra): matrices and linear
algebra, 3-D viewing with clipping and PostScript output, cell complexes
of polytopes with their projection, and special functions and
distributions.")

include(CPack)
