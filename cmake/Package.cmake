# Installs the libraries as a CMake package: find_package(Vantrel) gives Vantrel::rtl,
# Vantrel::ui and Vantrel::controls.
include(CMakePackageConfigHelpers)
install(TARGETS rtl ui_core ui_graphics ui_menus ui_controls ui_forms ui_streaming ui_wayland ui_platform ui_headless ui ctl vantrel_warnings
        EXPORT VantrelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(EXPORT VantrelTargets NAMESPACE Vantrel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Vantrel
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VantrelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VantrelConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Vantrel)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VantrelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VantrelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/VantrelConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Vantrel COMPONENT development)
