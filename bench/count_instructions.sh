#!/usr/bin/env bash
# Counts the instructions that the instruction-set algebra executes per
# alternative, under valgrind's callgrind, for the reduced copy of N
# half-repeated alternatives and for a plain deep copy of the same tree,
# N = 100, 1000, 4096, each with the deletion of what it made (as the
# benchmark's loop deletes it) counted apart. Times move with the caches and
# the load of the machine; these counts do not, so they tell whether the work
# done per alternative grows with N.
# Usage: bench/count_instructions.sh [build folder]   (default build-test,
#        configured with -DZK_BENCH=ON)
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
