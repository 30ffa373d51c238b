# SPDX-License-Identifier: Apache-2.0
# Sourced by the tests that look at every file of the sources:
# tracked_files DIR prints the files of the source tree at DIR, relative to
# it, one a line: what git tracks in a work tree; in a copy without git (an
# unpacked source package) every file but the build directories (build*,
# obj-* as debhelper makes them) and what a package build writes in debian/.
tracked_files() {
  if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
     [ "$(git -C "$1" rev-parse --show-toplevel)" = "$(cd "$1" && pwd -P)" ]; then
    git -C "$1" ls-files
  else
    (cd "$1" && find . \( -path './build*' -o -path './obj-*' -o -path ./.git \
        -o -path ./debian/tmp -o -path ./debian/.debhelper \) -prune -o \
        -type f -print | sed 's|^\./||' |
      awk -F/ '$1 != "debian" || NF == 2 || $2 == "source" || $2 == "tests"')
  fi
}
