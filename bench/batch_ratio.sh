#!/usr/bin/env bash
# A batch of 1,800 projects through the runner, one thread against two:
# 200 copies of each bundled example, each in a folder of its own, analysed
# by `korven run -j 1` and `korven run -j 2` in turn, round by round, for
# every program named (so that two builds are measured side by side). The
# outputs exist from the first run on, as in a rerun. Prints the wall times
# of every round, their medians, projects per second and the ratios.
#
#   bench/batch_ratio.sh [ROUNDS] [KORVEN ...]
#     ROUNDS   rounds (default 8)
#     KORVEN   the programs to time (default build/cli/korven)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-8}
shift || true
programs=()
for p in "${@:-$here/build/cli/korven}"; do programs+=("$(realpath "$p")"); done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for ((copy = 0; copy < 200; copy++)); do
  for example in "$here"/examples/*.kvd; do
    mkdir "$work/d$n"
    cp "$example" "$work/d$n/p.kvd"
    n=$((n + 1))
  done
done
cd "$work"
# The outputs exist from here on, as in a rerun, and are on the disk: a
# batch timed while the system still writes back the last one's 126 MB
# waits on the disk, and one thread waits longer than two.
"${programs[0]}" run d*/p.kvd >/dev/null 2>&1 || true
sync
sleep 5

for ((r = 0; r < rounds; r++)); do
  for i in "${!programs[@]}"; do
    for j in 1 2; do
      start=$(date +%s.%N)
      "${programs[$i]}" run -j "$j" d*/p.kvd >/dev/null 2>&1 || true
      end=$(date +%s.%N)
      echo "$i $j $(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.3f", e - s}')"
    done
  done
done >times.txt

for i in "${!programs[@]}"; do
  awk -v i="$i" -v name="${programs[$i]}" -v projects="$n" '
    function median(a, k,   t, x, y) {
      for (x = 1; x <= k; x++) for (y = x + 1; y <= k; y++) if (a[y] < a[x]) { t = a[x]; a[x] = a[y]; a[y] = t }
      return (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    $1 == i && $2 == 1 { one[++k1] = $3; line1 = line1 " " $3 }
    $1 == i && $2 == 2 { two[++k2] = $3; line2 = line2 " " $3; rounds = rounds " " sprintf("%.2f", one[k2] / $3) }
    END {
      m1 = median(one, k1); m2 = median(two, k2)
      print name
      printf "  -j 1:%s s; median %.3f s, %d projects/s\n", line1, m1, projects / m1
      printf "  -j 2:%s s; median %.3f s, %d projects/s\n", line2, m2, projects / m2
      printf "  ratio of the medians %.2f; round by round%s\n", m1 / m2, rounds
    }' times.txt
done
