# SPDX-License-Identifier: Apache-2.0
# cmake -DFILES="a;b" -P debian/remove-rpath.cmake: removes the run path of
# each binary (the packaged ones find each other in the multiarch
# directory).
foreach(f IN LISTS FILES)
  file(RPATH_REMOVE FILE "${f}")
endforeach()
