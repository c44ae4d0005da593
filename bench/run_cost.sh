#!/usr/bin/env bash
# The cost of one `korven run` as a whole process, side by side with a C++
# hello-world process: the two run in turn (A B A B ...), each under
# `perf stat`, and the medians of their CPU times (task-clock: user and
# system time of the process) and page faults are printed with their ratio.
#
#   bench/run_cost.sh [RUNS] [KORVEN] [DATA_FILE]
#     RUNS       runs of each (default 50)
#     KORVEN     the program to time (default build/cli/korven)
#     DATA_FILE  the project (default examples/five-layers-english-asd.kvd)
#
# Needs perf (Debian package linux-perf) and a C++ compiler. The data file is
# copied to a temporary folder, where its outputs are replaced at every run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-50}
korven=$(realpath "${2:-$here/build/cli/korven}")
data=$(realpath "${3:-$here/examples/five-layers-english-asd.kvd}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include <iostream>\nint main() { std::cout << "hello, world\\n"; }\n' >"$work/hello.cpp"
"${CXX:-c++}" -O2 "$work/hello.cpp" -o "$work/hello"
cp "$data" "$work/project.kvd"
cd "$work"
"$korven" run project.kvd >/dev/null  # the outputs exist from here on, as in a rerun

# CPU milliseconds and page faults of one run of the command.
measure() {
  perf stat -x, -e task-clock,page-faults "$@" 2>&1 >/dev/null |
    awk -F, '/task-clock/ {ms = $1} /page-faults/ {pf = $1} END {print ms, pf}'
}
for ((i = 0; i < runs; i++)); do
  measure "$korven" run project.kvd >>korven.txt
  measure ./hello >>hello.txt
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
k_ms=$(cut -d' ' -f1 korven.txt | median)
h_ms=$(cut -d' ' -f1 hello.txt | median)
k_pf=$(cut -d' ' -f2 korven.txt | median)
h_pf=$(cut -d' ' -f2 hello.txt | median)
echo "runs of each:        $runs (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "korven run, median:  $k_ms ms CPU, $k_pf page faults"
echo "hello world, median: $h_ms ms CPU, $h_pf page faults"
awk -v k="$k_ms" -v h="$h_ms" 'BEGIN {printf "ratio of the CPU medians: %.2f\n", k / h}'
