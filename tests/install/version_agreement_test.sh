#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# version_agreement_test.sh SOURCE_DIR PROJECT_VERSION
# The version of project() is the release version: the newest entry of
# debian/changelog carries it, and CHANGELOG.md has a section for it.
set -euo pipefail
source=$1 version=$2
status=0
debian=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
if [ "$debian" != "$version" ]; then
  echo "debian/changelog is at $debian, the project at $version" >&2
  status=1
fi
if ! grep -q "^## \[$version\]" "$source/CHANGELOG.md"; then
  echo "CHANGELOG.md has no section \"## [$version]\"" >&2
  status=1
fi
exit "$status"
