#!/usr/bin/env bash
# cpack over the build tree into a folder of its own: $2/fieldmate_<version>_<arch>.deb.
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" -G DEB
rm -rf "$out/_CPack_Packages"
ls "$out"/fieldmate_*.deb
