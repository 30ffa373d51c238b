# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.18)
# Compares the dynamic symbols that a shared library defines with the expected
# list. Run as:
#   cmake -DLIBRARY=... -DEXPECTED=... -DNM=... -DCXXFILT=... -P check_exports.cmake
# Optional: -DVERSION_NODE=... (RYXLATE_1.0 when not given) and
# -DBARE_FUNCTIONS=... (the functions exported under plain C names;
# getProductVersion when not given, empty for none).
#
# Every symbol carries the version node of the version script as its default
# version ("@@"): that is what a host linked against the unversioned library
# of before resolves to. A hidden version ("@") or a symbol without version
# would not be found by such a host, or would not be versioned later.
if(NOT DEFINED VERSION_NODE)
  set(VERSION_NODE RYXLATE_1.0)
endif()
set(version_node "${VERSION_NODE}")
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE versioned RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

# strip_version(OUT TEXT): TEXT without the version node's own absolute
# symbol and without the "@@" suffixes, one symbol a line.
function(strip_version out text)
  string(REPLACE "\n" ";" text_lines "${text}")
  set(stripped "")
  foreach(line IN LISTS text_lines)
    if(line STREQUAL "" OR line MATCHES "^[0-9a-f]+ A ${version_node}(@@${version_node})?$")
      continue()
    endif()
    if(line MATCHES "^(.+)@@${version_node}$")
      string(APPEND stripped "${CMAKE_MATCH_1}\n")
    else()
      message(SEND_ERROR "not under the default version ${version_node}: ${line}")
    endif()
  endforeach()
  set(${out} "${stripped}" PARENT_SCOPE)
endfunction()
strip_version(raw "${versioned}")
# Demangled after the version is gone (not every nm demangles a versioned
# name).
# One scratch file per library, so that checks of two libraries may run at
# once in the same directory.
get_filename_component(library_name ${LIBRARY} NAME)
set(raw_file ${CMAKE_CURRENT_BINARY_DIR}/${library_name}.exported.raw)
file(WRITE ${raw_file} "${raw}")
execute_process(COMMAND ${CXXFILT}
                INPUT_FILE ${raw_file}
                OUTPUT_VARIABLE demangled RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CXXFILT} failed")
endif()

# Only the bare functions have plain C names; every other function carries
# its mangled C++ name. (Global variables have plain names in C++ too.)
if(NOT DEFINED BARE_FUNCTIONS)
  set(BARE_FUNCTIONS getProductVersion)
endif()
string(REPLACE "\n" ";" raw_lines "${raw}")
foreach(line IN LISTS raw_lines)
  if(line MATCHES "^[0-9a-f]+ [TtWi] (.+)$")
    set(name "${CMAKE_MATCH_1}")
    list(FIND BARE_FUNCTIONS "${name}" bare_index)
    if(NOT name MATCHES "^_Z" AND bare_index EQUAL -1)
      message(SEND_ERROR "unmangled function besides ${BARE_FUNCTIONS}: ${name}")
    endif()
  endif()
endforeach()
foreach(bare IN LISTS BARE_FUNCTIONS)
  if(NOT raw MATCHES "[0-9a-f]+ T ${bare}\n")
    message(SEND_ERROR "${bare} is not exported under its bare name")
  endif()
endforeach()

set(actual "")
string(REPLACE "\n" ";" lines "${demangled}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
    list(APPEND actual "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT actual)
list(REMOVE_DUPLICATES actual)

file(STRINGS ${EXPECTED} expected)
list(FILTER expected EXCLUDE REGEX "^#")
list(SORT expected)

set(extra ${actual})
list(REMOVE_ITEM extra ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
foreach(name IN LISTS extra)
  message(SEND_ERROR "exported but not expected: ${name}")
endforeach()
foreach(name IN LISTS missing)
  message(SEND_ERROR "expected but not exported: ${name}")
endforeach()
