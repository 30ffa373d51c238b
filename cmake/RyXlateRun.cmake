# SPDX-License-Identifier: Apache-2.0
# Runs one command of the ryxlate tool for the functions of
# RyXlateFunctions.cmake:
#   cmake [-DRYXLATE_ACCEPT=0,1] [-DRYXLATE_QUIET=ON] -P RyXlateRun.cmake -- COMMAND...
# The command's output goes straight to the build's (its findings in the
# compilers' format), or, with RYXLATE_QUIET, is shown only when it fails.
# An exit status outside RYXLATE_ACCEPT (default 0) fails the build step.
cmake_minimum_required(VERSION 3.18)
set(command)
set(take OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(take)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(take ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "RyXlateRun.cmake: no command after --")
endif()
if(NOT DEFINED RYXLATE_ACCEPT)
  set(RYXLATE_ACCEPT 0)
endif()
string(REPLACE "," ";" accept "${RYXLATE_ACCEPT}")
if(RYXLATE_QUIET)
  execute_process(COMMAND ${command} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
else()
  execute_process(COMMAND ${command} RESULT_VARIABLE status)
endif()
if(NOT status IN_LIST accept)
  if(RYXLATE_QUIET)
    message("${out}")
  endif()
  list(GET command 1 what)
  message(FATAL_ERROR "ryxlate ${what} failed (exit status ${status})")
endif()
