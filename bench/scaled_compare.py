#!/usr/bin/python3
"""Runs the scaled workshop on the layer, on SimPy and on the greedy floor,
interleaved, and prints the figures side by side.

Usage: /usr/bin/python3 bench/scaled_compare.py BUILD_DIR [n ...] [--repeat R] [--budget S]
  BUILD_DIR   a build with the benchmarks (bench_activity_scaled_workshop_run,
              bench_scaled_greedy)
  n ...       the sizes, jobs in one block (default 10 100 300 1000)
  --repeat R  runs each program R times at each size, in turns (layer,
              SimPy, greedy), and prints the median of each figure (default 1)
  --budget S  skips the layer at a size its smaller sizes say would take
              more than S CPU seconds (default 120): the last run time
              scaled by the growth between the last two sizes, or as
              jobs^2 when only one size ran before it

Each run is a process of its own (bench_activity_scaled_workshop_run n,
bench/scaled_simpy.py n, bench_scaled_greedy n) that reports the CPU time of
the run only (not the start, the installation, the building or the
teardown) and its peak resident size; the table gives the CPU time and the
peak resident size above the same process's before building ("+"), and the
layer's CPU time over SimPy's. The layer's run also says whether every
activity was CLOSED at the end (a run that leaves one open fails).
Prints the load average before and after: the machine may be shared.
"""
import math
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(command):
    """The key=value figures of the one line the command prints."""
    out = subprocess.run(command, stdout=subprocess.PIPE, universal_newlines=True)
    if out.returncode != 0:
        raise RuntimeError("%s failed (status %d): %s" % (" ".join(command), out.returncode, out.stdout))
    words = out.stdout.split()
    return {k: float(v) for k, v in (w.split("=", 1) for w in words[1:])}


def fmt_time(s):
    if s >= 1:
        return "%.3g s" % s
    if s >= 1e-3:
        return "%.3g ms" % (s * 1e3)
    return "%.3g us" % (s * 1e6)


def fmt_mem(kb):
    return "+%.3g MB" % (kb / 1024.0)


def expected_layer(times, n):
    """CPU seconds expected at n from the sizes measured before it."""
    done = sorted(k for k in times if k < n)
    if not done:
        return 0.0
    last = done[-1]
    growth = 2.0
    if len(done) > 1:
        before = done[-2]
        growth = max(1.0, math.log(times[last] / times[before]) / math.log(last / before))
    return times[last] * (n / last) ** growth


def main():
    args = sys.argv[1:]
    repeat, budget = 1, 120.0
    if "--repeat" in args:
        i = args.index("--repeat")
        repeat = int(args[i + 1])
        del args[i:i + 2]
    if "--budget" in args:
        i = args.index("--budget")
        budget = float(args[i + 1])
        del args[i:i + 2]
    if not args:
        sys.exit(__doc__)
    build = args[0]
    sizes = [int(a) for a in args[1:]] or [10, 100, 300, 1000]
    layer = [os.path.join(build, "bench_activity_scaled_workshop_run")]
    simpy = ["/usr/bin/python3", os.path.join(HERE, "scaled_simpy.py")]
    greedy = [os.path.join(build, "bench_scaled_greedy")]

    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    results = {n: {"layer": [], "simpy": [], "greedy": []} for n in sizes}
    layer_times = {}
    for _ in range(repeat):
        for n in sorted(sizes):
            if expected_layer(layer_times, n) <= budget:
                r = run(layer + [str(n)])
                if r["not_closed"] != 0:
                    raise RuntimeError("layer at %d jobs left %d activities open" % (n, r["not_closed"]))
                results[n]["layer"].append(r)
                layer_times[n] = r["cpu_s"]
            results[n]["simpy"].append(run(simpy + [str(n)]))
            results[n]["greedy"].append(run(greedy + [str(n)]))
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())

    def med(rs, key):
        return statistics.median(r[key] for r in rs)

    print()
    print("| jobs | layer | SimPy | greedy C++ | layer / SimPy |")
    print("|---|---|---|---|---|")
    for n in sizes:
        cells = []
        for who in ("layer", "simpy", "greedy"):
            rs = results[n][who]
            if not rs:
                cells.append("not run: over %g s expected (%.3g s)" % (budget, expected_layer(layer_times, n)))
                continue
            grown = [r["peak_rss_kb"] - r["base_rss_kb"] for r in rs]
            cells.append("%s, %s" % (fmt_time(med(rs, "cpu_s")), fmt_mem(statistics.median(grown))))
        ratio = "-"
        if results[n]["layer"]:
            ratio = "%.0fx" % (med(results[n]["layer"], "cpu_s") / med(results[n]["simpy"], "cpu_s"))
        print("| %d | %s | %s |" % (n, " | ".join(cells), ratio))
    print()
    print("CPU time of the run only, median of %d; + is the peak resident size above the process's "
          "before building. Layer: every activity CLOSED at the end." % repeat)


if __name__ == "__main__":
    main()
