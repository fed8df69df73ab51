# `cmake --install` puts the library, its headers and a package config in place,
# so that another CMake project can find_package(palette8) and link
# palette8::graphics together with one platform backend.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/graphics ${PROJECT_SOURCE_DIR}/platform
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

set(palette8_export_targets graphics platform_interface)
foreach(backend platform_win32_imaging platform_headless platform_sdl platform_win32)
  if(TARGET ${backend})
    list(APPEND palette8_export_targets ${backend})
  endif()
endforeach()
install(TARGETS ${palette8_export_targets}
  EXPORT palette8Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT palette8Targets
  NAMESPACE palette8::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/palette8)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/palette8Config.cmake.in
  ${PROJECT_BINARY_DIR}/palette8Config.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/palette8)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/palette8ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/palette8Config.cmake ${PROJECT_BINARY_DIR}/palette8ConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/palette8)
