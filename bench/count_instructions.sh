#!/usr/bin/env bash
# Counts the instructions that the instruction-set algebra executes per
# alternative, under valgrind's callgrind, for the reduced copy of N
# half-repeated alternatives and for a plain deep copy of the same tree,
# N = 100, 1000, 4096, each with the deletion of what it made (as the
# benchmark's loop deletes it) counted apart. Times move with the caches and
# the load of the machine; these counts do not, so they tell whether the work
# done per alternative grows with N.
# With "misses" after the build folder it counts instead, under callgrind's
# cache model, the data lines that the copy and its deletion read or write
# from beyond the last cache level per alternative, the last level sized as
# this machine's second-level cache of a core (1 MiB) and as its third-level
# cache (32 MiB, as if the core had it alone), first level 48 KiB.
# Usage: bench/count_instructions.sh [build folder [misses]]   (default
#        build-test, configured with -DZK_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build-test}/bench_activity_instruction_sets"
[ -x "$bench" ] || { echo "count_instructions: no $bench (build with -DZK_BENCH=ON)" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "count_instructions: valgrind is missing" >&2; exit 2; }

# Instructions executed inside the function $2 per call, in a run of the
# benchmark $1 (its untimed warm-up and each repetition's iteration each call
# it once): the instructions collected inside the function, divided by the
# number of its calls that callgrind recorded. A function that was inlined
# into its caller collects nothing and is never called: that ends the script
# rather than printing a row that measures nothing.
collected() {
  local filter=$1 fn=$2
  local out count calls
  out=$(mktemp)
  count=$(valgrind --tool=callgrind --callgrind-out-file="$out" --compress-strings=no \
    --toggle-collect="$fn" "$bench" --benchmark_filter="$filter" --benchmark_min_time=0 2>&1 > /dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  calls=$(awk -v f="cfn=$fn" '$0 == f { getline; sub("calls=", "", $1); n += $1 } END { print n + 0 }' "$out")
  rm -f "$out"
  if [ -z "$count" ] || [ "$count" -eq 0 ] || [ "$calls" -eq 0 ]; then
    echo "count_instructions: nothing collected in $fn ($filter): inlined or renamed?" >&2
    exit 1
  fi
  echo $((count / calls))
}

free_tree='(anonymous namespace)::FreeTree(InstructionSet*)'
copy_ctor='InstructionSetDisjunction::InstructionSetDisjunction(InstructionSetDisjunction const&)'
reduced_copy='InstructionSetDisjunction::ReducedCopy() const'

# Lines missed beyond the last level (its size $3) per call of the copy $2
# and of the deletion, in a run of the benchmark $1: the copy's and the
# deletion's inclusive data misses (reads and writes), each divided by the
# calls of its function. Prints "copy deletion".
missed() {
  local filter=$1 fn=$2 last=$3
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" --compress-strings=no --cache-sim=yes \
    --D1=49152,12,64 --I1=32768,8,64 --LL="$last",16,64 --toggle-collect="$fn" --toggle-collect="$free_tree" \
    "$bench" --benchmark_filter="$filter" --benchmark_min_time=0 > /dev/null 2>&1
  for f in "$fn" "$free_tree"; do
    local calls lines
    calls=$(awk -v f="cfn=$f" '$0 == f { getline; sub("calls=", "", $1); n += $1 } END { print n + 0 }' "$out")
    lines=$(callgrind_annotate --inclusive=yes --show=DLmr,DLmw "$out" 2> /dev/null | grep -F ":$f [" |
      head -1 | sed 's/([^)]*)//g' | awk '{ gsub(",", ""); print $1 + $2 }')
    if [ -z "$lines" ] || [ "$calls" -eq 0 ]; then
      echo "count_instructions: nothing collected in $f ($filter)" >&2
      exit 1
    fi
    printf '%s ' "$((lines / calls))"
  done
  rm -f "$out"
}

if [ "${2:-}" = misses ]; then
  printf '%6s  %-12s  %12s  %12s  %12s  %12s\n' N case "copy, 1 MiB" "deletion" "copy, 32 MiB" "deletion"
  for n in 100 1000 4096; do
    for c in Deep Reduced; do
      fn=$copy_ctor
      [ "$c" = Reduced ] && fn=$reduced_copy
      read -r c2 d2 <<< "$(missed "${c}CopyHalfRepeated/$n/" "$fn" 1048576)"
      read -r c3 d3 <<< "$(missed "${c}CopyHalfRepeated/$n/" "$fn" 33554432)"
      awk -v n="$n" -v c="$c copy" -v a="$c2" -v b="$d2" -v x="$c3" -v y="$d3" \
        'BEGIN { printf "%6d  %-12s  %12.1f  %12.1f  %12.1f  %12.1f\n", n, c, a / n, b / n, x / n, y / n }'
    done
  done
  exit 0
fi
printf '%6s  %14s  %14s  %14s  %14s\n' N "reduced copy" "its deletion" "deep copy" "its deletion"
printf '%6s  %14s  %14s  %14s  %14s\n' "" "(per alt.)" "(per alt.)" "(per alt.)" "(per alt.)"
for n in 100 1000 4096; do
  reduced=$(collected "ReducedCopyHalfRepeated/$n/" 'InstructionSetDisjunction::ReducedCopy() const')
  reducedFree=$(collected "ReducedCopyHalfRepeated/$n/" "$free_tree")
  deep=$(collected "DeepCopyHalfRepeated/$n/" \
    'InstructionSetDisjunction::InstructionSetDisjunction(InstructionSetDisjunction const&)')
  deepFree=$(collected "DeepCopyHalfRepeated/$n/" "$free_tree")
  printf '%6d  %14d  %14d  %14d  %14d\n' "$n" $((reduced / n)) $((reducedFree / n)) $((deep / n)) $((deepFree / n))
done
