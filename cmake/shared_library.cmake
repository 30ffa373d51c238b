# SPDX-License-Identifier: Apache-2.0
# ryx_versioned_library(TARGET MAP): gives a shared library of the project its
# release and ABI version and the version script MAP (beside the calling
# CMakeLists.txt), which fixes what it exports; relinks when MAP changes.
# Every reference must be resolved at link time, except in sanitized builds:
# their runtimes are linked into executables only, so a sanitized shared
# library has undefined references by design.
function(ryx_versioned_library target map)
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/${map})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_link_options(${target} PRIVATE -Wl,--version-script=${script})
  if(NOT RYXLATE_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
