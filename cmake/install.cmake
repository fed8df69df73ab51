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

# pkg-config files for builds without CMake: palette8.pc for the library, and
# one per backend that lists the backend after the library (a static library
# must come before what it calls). The prefix is found from the file's own
# place, so an installed tree can be moved.
file(RELATIVE_PATH PALETTE8_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
if(BUILD_SHARED_LIBS)
  set(PALETTE8_PC_REQUIRES Requires.private)
else()
  set(PALETTE8_PC_REQUIRES Requires)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/palette8.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/palette8.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/palette8.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(PALETTE8_PC_BACKEND headless sdl)
  if(TARGET platform_${PALETTE8_PC_BACKEND})
    set(PALETTE8_PC_BACKEND_REQUIRES libpng)
    if(PALETTE8_PC_BACKEND STREQUAL "sdl")
      set(PALETTE8_PC_BACKEND_REQUIRES "sdl2 libpng")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/palette8-backend.pc.in
      ${PROJECT_BINARY_DIR}/pkgconfig/palette8-${PALETTE8_PC_BACKEND}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/palette8-${PALETTE8_PC_BACKEND}.pc
      DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endif()
endforeach()
