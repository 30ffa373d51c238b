# SPDX-License-Identifier: Apache-2.0
# Install rules: the headers (with the generated RyXlateVersion.h), the
# shared libraries, the tool with its man page and bash completion, the
# library's man page, a CMake package (find_package(RyXlate) gives
# RyXlate::RyXlate and the companion library RyXlate::Plus) and pkg-config
# files (ryxlate.pc, ryxlate-plus.pc). The Debian packages
# are made from these rules by debian/rules (scripts/package-deb.sh).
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
  ${RYXLATE_GENERATED_INCLUDE_DIR}/RyXlateVersion.h
  DESTINATION ${RYXLATE_INCLUDE_SUBDIR})

# Man pages and the bash completion, where man and bash-completion look.
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/ryxlate.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/libryxlate.3
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES ${PROJECT_SOURCE_DIR}/completion/ryxlate.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME ryxlate)

# Run paths. The shared libraries are built in the build tree's own
# "<libdir>", as they are installed, and every installed binary is linked
# with its install run path, relative to itself ($ORIGIN): the tool finds the
# libraries in "../<libdir>", libRyXlate finds libryi18n beside itself and
# libRyXlatePlus both, also for hosts whose own run path does not reach
# their dependencies. So the build tree and the install carry the same run
# paths, with no path of the build machine (two builds at different places
# are identical) and no empty entry (which the dynamic linker takes for the
# current directory, as CMake's padding for rewriting at install would give).
set_target_properties(RyXlate RyXlatePlus ryi18n PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}")
file(RELATIVE_PATH _ryx_bin_to_lib
  "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(ryxlate PROPERTIES
  INSTALL_RPATH "$ORIGIN/${_ryx_bin_to_lib}")
set_target_properties(RyXlate RyXlatePlus PROPERTIES INSTALL_RPATH "$ORIGIN")
# The tool lies in the build tree's "tools", one level below its top, as it
# lies one level below the prefix in a default layout; another layout keeps
# CMake's build run path.
get_filename_component(_ryx_bindir_parent "${CMAKE_INSTALL_BINDIR}" DIRECTORY)
if(_ryx_bindir_parent STREQUAL "" AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set_target_properties(ryxlate PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endif()
set_target_properties(RyXlate RyXlatePlus ryi18n PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON)

# CMake package.
install(EXPORT RyXlateTargets
  NAMESPACE RyXlate::
  FILE RyXlateTargets.cmake
  DESTINATION ${RYXLATE_CMAKE_DIR})
set(RYXLATE_TOOL_INSTALL_PATH "${CMAKE_INSTALL_BINDIR}/ryxlate")
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/RyXlateConfig.cmake.in
  ${PROJECT_BINARY_DIR}/RyXlateConfig.cmake
  INSTALL_DESTINATION ${RYXLATE_CMAKE_DIR}
  PATH_VARS RYXLATE_TOOL_INSTALL_PATH)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/RyXlateConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_LIST_DIR}/RyXlateFunctions.cmake
  ${CMAKE_CURRENT_LIST_DIR}/RyXlateRun.cmake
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
