#!/usr/bin/env bash
# Fuzzes the parsers of outside input with libFuzzer (a developer command, not
# part of scripts/test.sh).
#   scripts/fuzz.sh [target|all] [seconds]      default: all targets, 60 s each
# Builds the fuzz preset (clang, AddressSanitizer + UBSan) and runs each target
# for <seconds>, starting from its committed corpus (fuzz/corpus/ beside its
# library) and growing a working corpus under build/fuzz/corpus/<target>.
# A crashing, leaking or hanging input is kept under build/fuzz/crashes/<target>/;
# once the fault is fixed, copy the input into the library's fuzz/corpus/ so
# the test build's replay keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [target|all] [seconds]" >&2
  exit 2
fi

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
build=build/fuzz
mapfile -t known < <(ls "$build/fuzz-targets")
if [ "$target" = all ]; then
  targets=("${known[@]}")
elif printf '%s\n' "${known[@]}" | grep -qxF -- "$target"; then
  targets=("$target")
else
  echo "no fuzz target '$target'; known: ${known[*]}" >&2
  exit 2
fi
# One target that does not build must not keep the others from running: build
# them all past failures, then each on its own to learn which one failed.
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}" -- -k 0 || true

# The targets keep their fake file-system roots under TMPDIR and write files
# there for every input: on a disk that costs more than the readers' own work
# (idprom_fuzz ran three times faster on tmpfs). A folder of this run's own,
# removed at the end, on tmpfs where there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/zemra-fuzz.XXXXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
  export TMPDIR
fi

failed=()
for t in "${targets[@]}"; do
  if ! cmake --build --preset fuzz -j "$(nproc)" --target "$t" >/dev/null 2>&1; then
    echo "== $t: does not build (cmake --build --preset fuzz --target $t)" >&2
    failed+=("$t")
    continue
  fi
  binary="" corpus="" dict=""
  while IFS='=' read -r key value; do
    case "$key" in
      binary) binary=$value ;;
      corpus) corpus=$value ;;
      dict) dict=$value ;;
    esac
  done <"$build/fuzz-targets/$t"
  work="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$work" "$crashes"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$crashes/")
  [ -z "$dict" ] || args+=(-dict="$dict")
  echo "== $t: $seconds s"
  if ! "$binary" "${args[@]}" "$work" "$corpus"; then
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]} (inputs under $build/crashes/)" >&2
  exit 1
fi
echo "fuzz targets ran clean: ${targets[*]}"
