# SPDX-License-Identifier: Apache-2.0
# The release version has one home, the VERSION of project() in the top-level
# CMakeLists.txt. From it come: the default product version of the banner of
# getProductVersion, the generated RyXlateVersion.h, the CMake package's
# version file, ryxlate.pc and the library's file names. The Debian changelog
# repeats it; a package build passes its version as RYXLATE_EXPECTED_VERSION
# and the configuration stops when the two differ.

set(RYXLATE_PRODUCT_VERSION "${PROJECT_VERSION}.0" CACHE STRING
    "Product version in the banner of getProductVersion (four numbers)")
if(NOT RYXLATE_PRODUCT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "RYXLATE_PRODUCT_VERSION must be four numbers joined "
          "by dots, not '${RYXLATE_PRODUCT_VERSION}'")
endif()

if(DEFINED RYXLATE_EXPECTED_VERSION
   AND NOT RYXLATE_EXPECTED_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the project version is ${PROJECT_VERSION} but the "
          "package is built as ${RYXLATE_EXPECTED_VERSION}: bring "
          "debian/changelog and project(VERSION) in CMakeLists.txt together")
endif()

# RyXlate.h includes RyXlateVersion.h. In the build tree it is found in the
# generated include directory, which every target of the project gets; an
# installed tree has it beside RyXlate.h.
set(RYXLATE_GENERATED_INCLUDE_DIR "${PROJECT_BINARY_DIR}/generated/include")
configure_file(${CMAKE_CURRENT_LIST_DIR}/RyXlateVersion.h.in
  ${RYXLATE_GENERATED_INCLUDE_DIR}/RyXlateVersion.h @ONLY)
include_directories(BEFORE ${RYXLATE_GENERATED_INCLUDE_DIR})
