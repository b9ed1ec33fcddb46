#!/usr/bin/env python3
"""Independent check of the layer's Choquet integral.

Usage: choquet_check.py <choquet_values program>

Writes cases (scores and a capacity table) to the program, which builds its
weight lattice and prints its integral for each; compares each with the
textbook discrete Choquet integral computed here from the same capacity:

    C(x) = sum over k of (x_(k) - x_(k-1)) * mu(A_k)

with the scores in ascending order x_(1) <= ... <= x_(n), x_(0) = 0, A_k the
set of the criteria of rank k and above, mu(whole set) = 1.
"""
import random
import subprocess
import sys

TOLERANCE = 1e-5


def textbook(scores, mu):
    n = len(scores)
    order = sorted(range(n), key=lambda i: scores[i])
    total, previous = 0.0, 0.0
    for k, i in enumerate(order):
        coalition = 0
        for j in order[k:]:
            coalition |= 1 << j
        total += (scores[i] - previous) * mu(coalition)
        previous = scores[i]
    return total


def capacity(n, table):
    whole = (1 << n) - 1
    return lambda mask: 1.0 if mask == whole else table[mask]


def cases():
    # The reference values: 0.32, 0.59, 0.68, 0.295.
    yield [0.2, 0.6], {1: 0.5, 2: 0.3}, 0.32
    yield [0.5, 0.8], {1: 0.6, 2: 0.3}, 0.59
    yield [0.8, 0.5], {1: 0.6, 2: 0.3}, 0.68
    four = {m: (0.25 if bin(m).count("1") == 1 else 1.0) for m in range(1, 15)}
    four[0b1001] = 0.7  # {a, d}; a is criterion 0, d criterion 3
    yield [0.3, 0.1, 0.2, 0.4], four, 0.295
    rng = random.Random(49)
    for n in range(1, 6):
        for _ in range(6):
            scores = [round(rng.random(), 4) for _ in range(n)]
            table = {m: round(rng.random(), 4) for m in range(1, (1 << n) - 1)}
            yield scores, table, None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    all_cases = list(cases())
    text = []
    for scores, table, _ in all_cases:
        text.append("CASE %d" % len(scores))
        text.append("SCORES " + " ".join(repr(x) for x in scores))
        for mask, mu in sorted(table.items()):
            text.append("WEIGHT %d %r" % (mask, mu))
        text.append("END")
    run = subprocess.run([sys.argv[1]], input="\n".join(text) + "\n", capture_output=True,
                         text=True, encoding="latin-1", check=True)
    values = [float(line.split()[1]) for line in run.stdout.splitlines() if line.startswith("VALUE ")]
    counters = [line.split()[1:] for line in run.stdout.splitlines() if line.startswith("COUNTERS ")]
    failures = 0
    if len(values) != len(all_cases):
        print("expected %d values, got %d" % (len(all_cases), len(values)))
        return 1
    for (scores, table, stated), value in zip(all_cases, values):
        expected = textbook(scores, capacity(len(scores), table))
        ok = abs(expected - value) <= TOLERANCE
        if stated is not None:
            ok = ok and abs(stated - expected) <= 1e-9
        print("%s n=%d scores=%s layer=%.7f textbook=%.7f" % ("ok  " if ok else "FAIL", len(scores), scores,
                                                                value, expected))
        failures += 0 if ok else 1
    if not counters or counters[0][0] != counters[0][1]:
        print("criterion-set counters do not balance: %s" % counters)
        failures += 1
    print("%d cases, %d failures" % (len(all_cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
