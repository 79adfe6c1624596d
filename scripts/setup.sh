#!/usr/bin/env bash
# Installs what the project needs to build and test, only where it is missing.
# Debian (root or sudo). Extra package sets: "arm" for the 32-bit ARM target build,
# "fuzz" for the libFuzzer builds of scripts/fuzz.sh (clang, its fuzzer and
# sanitizer runtimes, which clang only recommends, and the symbolizer).
set -euo pipefail
# ccache: rebuilds on a machine that built before reuse its compilations (the
# build uses it where present and never needs it).
# clang-format: one pinned version (scripts/check_format.sh calls it by that
# version), so that every machine formats alike.
# lld: the fastest linker for the host's builds (the build falls back to gold,
# then to the compiler's default, and uses gold for the ARM cross build).
want=(cmake ninja-build g++ ccache clang-format-14 lld libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev pkg-config)
for set in "$@"; do
  case "$set" in
    arm) want+=(g++-arm-linux-gnueabihf qemu-user libxml2-dev:armhf libgtest-dev:armhf libgmock-dev:armhf) ;;
    fuzz) want+=(clang libclang-rt-dev llvm) ;;
  esac
done
missing=()
# A package installed for two architectures (libgtest-dev for the host and for
# armhf) is ambiguous to `dpkg -s`; dpkg-query lists every instance, and a name
# without an architecture means the host's own (or an architecture-free one).
native=$(dpkg --print-architecture)
installed() {
  local name=${1%%:*} arch=${1#*:}
  [ "$arch" = "$1" ] && arch=$native
  dpkg-query -W -f='${db:Status-Abbrev} ${Architecture}\n' "$name" 2>/dev/null | grep -Eq "^ii +($arch|all)\$"
}
for p in "${want[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':armhf'; then
  dpkg --print-foreign-architectures | grep -qx armhf || $SUDO dpkg --add-architecture armhf
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
