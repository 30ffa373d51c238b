# SPDX-License-Identifier: Apache-2.0
# What RyXlate::RyXlate promises its hosts beyond its sources: the generated
# version header in the build tree, and the language standard of the headers
# that come with it. RyXlate.h and RyXlateRef.h alone would do with C++11,
# but the target brings the platform library's header directory too, and
# ryi18n.h uses inline variables: C++17.
target_include_directories(RyXlate PUBLIC
  $<BUILD_INTERFACE:${RYXLATE_GENERATED_INCLUDE_DIR}>)
target_compile_features(RyXlate PUBLIC cxx_std_17)
target_compile_features(ryi18n PUBLIC cxx_std_17)
