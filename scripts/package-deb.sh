#!/usr/bin/env bash
# Build the default preset and make the Debian package of qormake with cpack.
# The package lands in build/default/package/ (install it with
# apt-get install ./build/default/package/qormake_*.deb).
# dpkg-shlibdeps (package dpkg-dev) computes the package's dependencies; it is
# installed when missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v dpkg-shlibdeps >/dev/null 2>&1; then
  echo "package-deb: installing dpkg-dev"
  DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends dpkg-dev </dev/null
fi
cmake --preset default
cmake --build --preset default
cpack --config build/default/CPackConfig.cmake -G DEB -B build/default/package
ls build/default/package/*.deb
