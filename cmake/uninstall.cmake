# SPDX-License-Identifier: Apache-2.0
# `cmake --build build --target uninstall` removes every file that the last
# `cmake --install build` wrote (as listed in build/install_manifest.txt), and
# then the directories of the package that are left empty.
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall_files.cmake.in
  ${PROJECT_BINARY_DIR}/uninstall_files.cmake @ONLY)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall_files.cmake
  COMMENT "Removing the files of the last install")
