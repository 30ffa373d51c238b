# Install rules and packaging: the headers, the shared libraries, the tool,
# a CMake package (find_package(RyXlate) gives RyXlate::RyXlate and the
# companion library RyXlate::Plus), pkg-config files (ryxlate.pc,
# ryxlate-plus.pc) and a Debian package (cpack -G DEB).
include(CMakePackageConfigHelpers)

set(RYXLATE_INCLUDE_SUBDIR "${CMAKE_INSTALL_INCLUDEDIR}/RyXlate")
set(RYXLATE_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/RyXlate")
set(RYXLATE_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

install(TARGETS RyXlate RyXlatePlus ryi18n
  EXPORT RyXlateTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${RYXLATE_INCLUDE_SUBDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/include/RyXlate.h
  ${PROJECT_SOURCE_DIR}/include/RyXlateRef.h
  ${PROJECT_SOURCE_DIR}/include/RyXlatePlus.h
  ${PROJECT_SOURCE_DIR}/platform/ryi18n.h
  DESTINATION ${RYXLATE_INCLUDE_SUBDIR})

# The tool finds the libraries beside it wherever the tree is installed.
file(RELATIVE_PATH _ryx_bin_to_lib
  "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(ryxlate PROPERTIES
  INSTALL_RPATH "$ORIGIN/${_ryx_bin_to_lib}")
# libRyXlate finds libryi18n beside itself, also for hosts whose own run
# path does not reach its dependencies.
set_target_properties(RyXlate RyXlatePlus PROPERTIES INSTALL_RPATH "$ORIGIN")

# CMake package.
install(EXPORT RyXlateTargets
  NAMESPACE RyXlate::
  FILE RyXlateTargets.cmake
  DESTINATION ${RYXLATE_CMAKE_DIR})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/RyXlateConfig.cmake.in
  ${PROJECT_BINARY_DIR}/RyXlateConfig.cmake
  INSTALL_DESTINATION ${RYXLATE_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/RyXlateConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/RyXlateConfig.cmake
  ${PROJECT_BINARY_DIR}/RyXlateConfigVersion.cmake
  DESTINATION ${RYXLATE_CMAKE_DIR})

# pkg-config file, relocatable: its prefix is found from its own place.
file(RELATIVE_PATH RYXLATE_PC_TO_PREFIX
  "/prefix/${RYXLATE_PKGCONFIG_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" RYXLATE_PC_TO_PREFIX "${RYXLATE_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ryxlate.pc.in
  ${PROJECT_BINARY_DIR}/ryxlate.pc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ryxlate-plus.pc.in
  ${PROJECT_BINARY_DIR}/ryxlate-plus.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ryxlate.pc ${PROJECT_BINARY_DIR}/ryxlate-plus.pc
  DESTINATION ${RYXLATE_PKGCONFIG_DIR})

# Debian package.
set(CPACK_PACKAGE_NAME "ryxlate")
set(CPACK_PACKAGE_VENDOR "libRyXlate developers")
set(CPACK_PACKAGE_CONTACT "libRyXlate developers <dev@ryxlate.invalid>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Localised texts for the programs of one product family")
set(CPACK_PACKAGE_DESCRIPTION
  "libRyXlate gives host programs their localised texts from \".properties\" "
  "bundles and \".lang\" dictionary files, with locale fallback, shared "
  "reference-counted translators and message inserts. The package holds the "
  "libraries, the headers, the CMake and pkg-config files and the ryxlate "
  "command-line tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libicu72")
set(CPACK_GENERATOR "DEB")
include(CPack)
