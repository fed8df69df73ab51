#!/usr/bin/env bash
# Builds the two install consumers with a plain compiler and pkg-config
# against an installed prefix, as a project without CMake would, and runs them.
#
# Usage: pkg_config_consumers.sh PREFIX WORK_FOLDER
set -euo pipefail
prefix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
pcdir=$(dirname "$(find "$prefix" -name palette8.pc | head -n 1)")
export PKG_CONFIG_PATH=$pcdir
echo "palette8 $(pkg-config --modversion palette8) from $pcdir"
libdir=$(pkg-config --variable=libdir palette8)
# The picture consumer needs the library alone; against the shared library,
# which calls into the platform, a backend too.
library=palette8
if [ -e "$libdir/libpalette8.so" ]; then library=palette8-headless; fi
# shellcheck disable=SC2046
${CXX:-c++} -std=c++20 "$here/consumer.cpp" -o "$work/consumer" $(pkg-config --cflags --libs $library) \
  -Wl,-rpath,"$libdir"
# shellcheck disable=SC2046
${CXX:-c++} -std=c++20 "$here/backend_consumer.cpp" -o "$work/backend_consumer" \
  $(pkg-config --cflags --libs palette8-headless) -Wl,-rpath,"$libdir"
"$work/consumer" "$work"
"$work/backend_consumer"
if [ "$library" != palette8 ] && ! ldd "$work/consumer" | grep -q 'libpalette8\.so'; then
  echo "pkg_config_consumers.sh: $work/consumer does not use the shared library" >&2
  exit 1
fi
