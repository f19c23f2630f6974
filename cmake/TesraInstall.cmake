# The installed CMake package: find_package(Tesra) gives Tesra::<lib> for
# every library made with tesra_library(... INSTALL).
include(CMakePackageConfigHelpers)

install(EXPORT TesraTargets NAMESPACE Tesra:: DESTINATION lib/cmake/Tesra)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TesraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TesraConfig.cmake
  INSTALL_DESTINATION lib/cmake/Tesra)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TesraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TesraConfig.cmake
  ${PROJECT_BINARY_DIR}/TesraConfigVersion.cmake
  DESTINATION lib/cmake/Tesra)
