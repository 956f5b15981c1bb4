#!/usr/bin/env bash
# Builds the Debian package from the main build tree: build/fieldmate_<version>_<arch>.deb.
# Needs the packages of scripts/install-deps.sh (dpkg-dev for the dependencies read off the binaries).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
ls build/fieldmate_*.deb
