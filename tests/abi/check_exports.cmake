# Compares the dynamic symbols that a shared library defines with the expected
# list. Run as: cmake -DLIBRARY=... -DEXPECTED=... -DNM=... -P check_exports.cmake
# BARE_FUNCTIONS lists the functions exported under plain C names
# (getProductVersion when not given; empty for none).
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE raw RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE demangled)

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
