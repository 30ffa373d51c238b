# SPDX-License-Identifier: Apache-2.0
# CMake functions of the RyXlate package for a host's own build: the release
# gate of its translation tree as part of building the host, the tree's
# install, and the template of the keys the host's sources use.
#
#   find_package(RyXlate 1.0 REQUIRED)
#   add_executable(MyApp main.cpp)
#   target_link_libraries(MyApp PRIVATE RyXlate::RyXlate)
#   ryxlate_add_resources(MyApp resources STRICT MIN_PERCENT 90)
#   ryxlate_extract(MyApp OUTPUT MyApp.pot)
#
# Both run the tool `ryxlate` (RYXLATE_EXECUTABLE, by default the one
# installed with the package). Findings are printed as compilers print
# theirs, FILE:LINE: warning: MESSAGE [CODE], with absolute paths, so that
# IDEs and build logs lead to the line.

include_guard(GLOBAL)
include(GNUInstallDirs)

set(_RYXLATE_RUN "${CMAKE_CURRENT_LIST_DIR}/RyXlateRun.cmake")

# The tool, or a fatal error that says where it comes from.
function(_ryxlate_tool out)
  if(NOT RYXLATE_EXECUTABLE OR NOT EXISTS "${RYXLATE_EXECUTABLE}")
    find_program(RYXLATE_EXECUTABLE ryxlate)
  endif()
  if(NOT RYXLATE_EXECUTABLE)
    message(FATAL_ERROR "RyXlate: the tool ryxlate is not installed (it comes "
                        "with the package ryxlate); set RYXLATE_EXECUTABLE")
  endif()
  set(${out} "${RYXLATE_EXECUTABLE}" PARENT_SCOPE)
endfunction()

# ryxlate_add_resources(TARGET DIR [APPLICATIONS APP...] [STRICT]
#                       [MIN_PERCENT N] [INSTALL_DESTINATION DEST])
#
# Checks the translation tree DIR (relative to the current source
# directory) before TARGET is built, and again whenever one of its
# ".properties" or ".lang" files changes: `ryxlate check --resources DIR`
# (every file, then every locale of the APPLICATIONS, by default all of them,
# against its reference), which fails the build on an error, with STRICT on
# a warning too; with MIN_PERCENT, `ryxlate stats --min-percent N`, which
# fails it when a locale has less than N percent translated (its table is
# shown then). Installs the tree's files to DEST (default "resources",
# where the library's own search finds them from a host installed in
# "bin"). TARGET's property RYXLATE_RESOURCES names the tree afterwards
# (ryxlate_extract takes its reference from it).
function(ryxlate_add_resources target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "STRICT" "MIN_PERCENT;INSTALL_DESTINATION"
                        "APPLICATIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ryxlate_add_resources: unknown arguments "
                        "${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "ryxlate_add_resources: ${target} is no target")
  endif()
  get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "ryxlate_add_resources: no such directory: ${dir}")
  endif()
  if(DEFINED arg_MIN_PERCENT AND NOT arg_MIN_PERCENT MATCHES "^[0-9]+(\\.[0-9]+)?$")
    message(FATAL_ERROR "ryxlate_add_resources: MIN_PERCENT takes a number, "
                        "not '${arg_MIN_PERCENT}'")
  endif()
  _ryxlate_tool(tool)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.properties" "${dir}/*.lang")

  set(check ${tool} check --resources ${dir})
  if(arg_STRICT)
    list(APPEND check --strict)
  endif()
  list(APPEND check ${arg_APPLICATIONS})
  set(commands COMMAND ${CMAKE_COMMAND} -P ${_RYXLATE_RUN} -- ${check})
  if(DEFINED arg_MIN_PERCENT)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DRYXLATE_QUIET=ON
         -P ${_RYXLATE_RUN} -- ${tool} stats --resources ${dir}
         --min-percent ${arg_MIN_PERCENT} ${arg_APPLICATIONS})
  endif()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/ryxlate/${target}.resources.checked")
  add_custom_command(OUTPUT "${stamp}"
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${files} "${tool}"
    COMMENT "Checking the translations of ${target} in ${dir}"
    VERBATIM)
  add_custom_target(${target}_ryxlate_resources DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_ryxlate_resources)
  set_property(TARGET ${target} PROPERTY RYXLATE_RESOURCES "${dir}")

  if(NOT DEFINED arg_INSTALL_DESTINATION)
    set(arg_INSTALL_DESTINATION resources)
  endif()
  install(DIRECTORY "${dir}/" DESTINATION "${arg_INSTALL_DESTINATION}"
          FILES_MATCHING PATTERN "*.properties" PATTERN "*.lang")
endfunction()

# ryxlate_extract(TARGET OUTPUT FILE.pot [SOURCES SOURCE...]
#                 [APPLICATION APP] [RESOURCES DIR] [STRICT])
#
# Writes FILE.pot (relative to the current binary directory), the template
# of the keys TARGET's C and C++ sources (by default its SOURCES property)
# pass to the library, found by gettext's xgettext (`ryxlate extract
# --pot`), whenever a source changes, as part of building TARGET. Each key
# the reference texts of APP (default: TARGET's name) in DIR (default: the
# tree ryxlate_add_resources gave TARGET) lack is reported as a warning
# undefined-key at the source's line, and each key no source uses as
# unused-key; with STRICT either fails the build.
function(ryxlate_extract target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STRICT" "OUTPUT;APPLICATION;RESOURCES"
                        "SOURCES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ryxlate_extract: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "ryxlate_extract: ${target} is no target")
  endif()
  if(NOT arg_OUTPUT)
    message(FATAL_ERROR "ryxlate_extract: OUTPUT FILE.pot is missing")
  endif()
  if(NOT arg_APPLICATION)
    set(arg_APPLICATION ${target})
  endif()
  if(NOT arg_RESOURCES)
    get_property(arg_RESOURCES TARGET ${target} PROPERTY RYXLATE_RESOURCES)
  endif()
  if(NOT arg_RESOURCES)
    message(FATAL_ERROR "ryxlate_extract: ${target} has no translation tree; "
                        "call ryxlate_add_resources first or give RESOURCES")
  endif()
  get_filename_component(resources "${arg_RESOURCES}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT arg_SOURCES)
    get_property(arg_SOURCES TARGET ${target} PROPERTY SOURCES)
    get_property(source_dir TARGET ${target} PROPERTY SOURCE_DIR)
  else()
    set(source_dir "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(sources)
  foreach(source IN LISTS arg_SOURCES)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|cxx|c\\+\\+|h|hh|hpp|hxx)$")
      continue()
    endif()
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND sources "${source}")
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "ryxlate_extract: ${target} has no C or C++ sources")
  endif()
  get_filename_component(output "${arg_OUTPUT}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  _ryxlate_tool(tool)
  set(accept 0,1)
  if(arg_STRICT)
    set(accept 0)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${resources}/*.properties"
       "${resources}/*.lang")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DRYXLATE_ACCEPT=${accept} -P ${_RYXLATE_RUN} --
            ${tool} extract --resources ${resources} --pot ${output}
            ${arg_APPLICATION} ${sources}
    DEPENDS ${sources} ${files} "${tool}"
    COMMENT "Extracting the keys of ${target} into ${arg_OUTPUT}"
    VERBATIM)
  add_custom_target(${target}_ryxlate_extract DEPENDS "${output}")
  add_dependencies(${target} ${target}_ryxlate_extract)
endfunction()
