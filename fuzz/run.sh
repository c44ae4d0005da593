#!/usr/bin/env bash
# Builds and runs every fuzz target of this folder (fuzz/<name>.cpp is the
# target fuzz_<name>), one after the other, each for SECONDS or 10 million
# executions, whichever comes first, under nice. Prints per target the
# executions, the coverage (edges and features) reached, the corpus size
# and the findings; exits with 1 when any target found something.
#
#   fuzz/run.sh SECONDS [BUILD_DIR]          (BUILD_DIR: build-fuzz)
#   KORVEN_FUZZ_RUNS=N fuzz/run.sh SECONDS    another execution limit
#   KORVEN_FUZZ_ONLY=engine_analysis ...      one target only
#   KORVEN_FUZZ_TIMEOUT=60 fuzz/run.sh ...    seconds one input may take
#                                             before it counts as a hang
#                                             (default 10; more on a busy
#                                             machine)
#
# The corpus of each target grows in BUILD_DIR/fuzz-corpus/<name>; it starts
# from the seeds below and the findings kept in tests/data/fuzz/<name>.
# Findings go to BUILD_DIR/fuzz-findings/<name>: keep each one as a
# regression fixture in tests/data/fuzz/<name> once it is fixed.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
runs=${KORVEN_FUZZ_RUNS:-10000000}
timeout=${KORVEN_FUZZ_TIMEOUT:-10}

nice -n 10 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVEN_FUZZ=ON -DKORVEN_BUILD_TESTS=OFF -DKORVEN_BUILD_BENCH=OFF >/dev/null

# Seeds: the data files of the examples and tests for the readers of data
# files; plot data files made from the examples for the plot-file reader;
# fuzz/seeds/<name> for the others.
seeds_for() {
  local name=$1
  case $name in
    engine_datafile | engine_analysis | app_datafile | app_wordreader)
      echo "$root/examples" "$root/tests/data" ;;
    app_plotfile)
      local kvp=$build/fuzz-seeds/kvp
      if [ ! -d "$kvp" ]; then
        mkdir -p "$kvp"
        nice -n 10 cmake --build "$build" --target korven -j 2 >/dev/null
        cp "$root"/examples/*.kvd "$kvp"/
        (cd "$kvp" && "$build/cli/korven" run ./*.kvd >/dev/null 2>&1 || true)
        rm -f "$kvp"/*.kvd "$kvp"/*.kvo "$kvp"/*.kvr "$kvp"/TZDATA.DAT
      fi
      echo "$kvp" ;;
  esac
  [ -d "$root/fuzz/seeds/$name" ] && echo "$root/fuzz/seeds/$name"
  [ -d "$root/tests/data/fuzz/$name" ] && echo "$root/tests/data/fuzz/$name"
  return 0
}

summary=()
found=0
for source in "$root"/fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  [ -n "${KORVEN_FUZZ_ONLY:-}" ] && [ "$name" != "$KORVEN_FUZZ_ONLY" ] && continue
  target=fuzz_$name
  if ! nice -n 10 cmake --build "$build" --target "$target" -j 2 >"$build/$target.build.log" 2>&1; then
    summary+=("$(printf '%-22s not built (see %s)' "$name" "$build/$target.build.log")")
    continue
  fi
  corpus=$build/fuzz-corpus/$name
  findings=$build/fuzz-findings/$name
  log=$build/$target.log
  mkdir -p "$corpus" "$findings"
  # shellcheck disable=SC2046
  nice -n 10 "$build/fuzz/$target" "$corpus" $(seeds_for "$name") \
    -max_total_time="$seconds" -runs="$runs" -timeout="$timeout" -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || true
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$log" | tail -1)
  n=$(find "$findings" -type f | wc -l)
  [ "$n" -gt 0 ] && found=1
  summary+=("$(printf '%-22s %12s execs %8s/s  %-36s findings %d' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$n")")
done

printf '%s\n' "${summary[@]}"
exit $found
