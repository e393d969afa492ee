#!/bin/sh
# The Prolog programs of tests/data/interp/prolog/beside_swi timed in zavo and
# in SWI-Prolog (swipl), in-process and as whole processes:
# - in-process: zavo's BM_Program/NAME (processor milliseconds of one run of
#   the goal "go" with its whole search, the shortest of five repetitions)
#   beside the shortest run in SWI-Prolog
#   (bench/prolog_swi.pl); naive reverse of 30 elements in logical
#   inferences a second, the best of five measures on each side: zavo's
#   BM_NaiveReverse30 beside SWI-Prolog's loop;
# - whole process: the processor seconds, user and system (the shortest of
#   RUNS runs, default 3; the machine may be shared), of
#   BM_ProgramOnce/NAME (start, consult, one run) beside swipl consulting the
#   program and running "go"; naive reverse 100 000 times, zavo's
#   BM_NaiveReverse30Runs beside swipl doing the same.
# The ratios are zavo's time over SWI-Prolog's, and for naive reverse zavo's
# LIPS over SWI-Prolog's.
# usage: bench/prolog_beside_swi.sh PROLOG_BENCH [NAME...]
#   PROLOG_BENCH is the built bench/prolog (build/bench/prolog).
set -eu
bench=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../tests/data/interp/prolog/beside_swi"
driver="$here/prolog_swi.pl"
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then
  names="$*"
else
  names=$(cd "$data" && ls *.pro | sed 's/\.pro$//')
fi

# The fewest processor seconds of RUNS runs of the command: on a shared
# machine a run is slowed more or less by the others, never sped up. Read to
# the microsecond from the kernel's count (time(1) gives hundredths, as much
# as a small program's whole run).
shortest_cpu() {
  : > "$work/times"
  i=0
  while [ "$i" -lt "$runs" ]; do
    python3 -c '
import os, subprocess, sys
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, _, r = os.wait4(p.pid, 0)
print("%.4f" % (r.ru_utime + r.ru_stime))' "$@" >> "$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | head -n 1
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}

swi() {
  swipl -q -g "consult('$data/swi_dialect'), consult('$data/$1'), consult('$driver'), $2" -t halt
}

# Two runs: the CSV report wants the same counters in every line.
# The shortest of five repetitions: on a shared machine the others wait for
# the processor more or less.
"$bench" --benchmark_filter='^BM_Program/' --benchmark_repetitions=5 --benchmark_format=csv \
  2>/dev/null > "$work/zavo.csv"
zlips=$("$bench" --benchmark_filter='^BM_NaiveReverse30$' --benchmark_repetitions=5 \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 == "\"BM_NaiveReverse30\"" && $7 + 0 > m + 0 { m = $7 } END { print m }')
slips=$(swi nrev.pro "swi_bench_nrev_best(300000, 5)" | awk '{ print $2 }')
zwhole=$(shortest_cpu "$bench" --benchmark_filter='^BM_NaiveReverse30Runs/')
swhole=$(shortest_cpu swipl -q -g "consult('$data/swi_dialect'), consult('$data/nrev.pro'), consult('$driver'), swi_bench_nrev_runs(100000)" -t halt)

printf '%-12s %12s %12s %7s   %9s %9s %7s\n' program "zavo ms" "swi ms" ratio "zavo s" "swi s" ratio
printf '%-12s %12.4g %12.4g %7s   %9s %9s %7s   (LIPS in-process; 100 000 runs whole process)\n' \
  nrev30 "$zlips" "$slips" "$(ratio "$zlips" "$slips")" "$zwhole" "$swhole" "$(ratio "$swhole" "$zwhole")"
for name in $names; do
  zms=$(awk -F, -v n="\"BM_Program/$name\"" '$1 == n && (m == "" || $4 + 0 < m + 0) { m = $4 }
                                               END { print m }' "$work/zavo.csv")
  sms=$(swi "$name.pro" "swi_bench_go($name)" | awk '{ print $2 }')
  zs=$(shortest_cpu "$bench" --benchmark_filter="^BM_ProgramOnce/$name/")
  ss=$(shortest_cpu swipl -q -g "consult('$data/swi_dialect'), consult('$data/$name.pro'), (go, fail ; true)" -t halt)
  printf '%-12s %12.3f %12.3f %7s   %9s %9s %7s\n' "$name" "$zms" "$sms" \
    "$(ratio "$zms" "$sms")" "$zs" "$ss" "$(ratio "$zs" "$ss")"
done
