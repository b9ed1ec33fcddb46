#!/usr/bin/python3
"""Runs a workshop shape on the layer, on SimPy and on the greedy floor,
interleaved, and prints the figures side by side.

Usage: /usr/bin/python3 bench/scaled_compare.py BUILD_DIR [n ...] [--shape S] [--repeat R] [--budget S]
  BUILD_DIR   a build with the benchmarks (bench_activity_scaled_workshop_run,
              bench_scaled_greedy, bench_activity_contended_workshop_run,
              bench_contended_greedy)
  n ...       the sizes, jobs in one block (default: the shape's)
  --shape S   the workshop (default scaled):
                scaled      each job its own machine and worker, no
                            condition (bench/layer/ScaledWorkshop.h;
                            default sizes 10 100 300 1000);
                contended   cuts on M1 or M2, welds on M3, workers W1 or W2,
                            under the two exclusivity conditions
                            (bench/layer/ContendedWorkshop.h; default sizes
                            10 25 50 100);
                contended-welds    the same, welds on M3 or M4;
                contended-workers  the same, each job its own worker
  --repeat R  runs each program R times at each size, in turns (layer,
              SimPy, greedy), and prints the median of each figure (default 1)
  --budget S  skips the layer at a size its smaller sizes say would take
              more than S CPU seconds (default 120): the last run time
              scaled by the growth between the last two sizes, or as
              jobs^2 when only one size ran before it

Each run is a process of its own (the layer's program, the shape's SimPy
script, the shape's greedy program, each given n and the shape's options)
that reports the CPU time of the run only (not the start, the installation,
the building or the teardown) and its peak resident size; the table gives
the CPU time and the peak resident size above the same process's before
building ("+"), the layer's CPU time over SimPy's, and the last clock of
each (with the layer's decisions when it counts them). The layer's run
also says whether everything was CLOSED at the end (a run that leaves
something open fails), and SimPy and the greedy floor whether every job was
done.
Prints the load average before and after: the machine may be shared.
"""
import math
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


# Per shape: the layer's program, the SimPy script, the greedy program (in
# BUILD_DIR, in bench/, in BUILD_DIR), the options each is given after n,
# and the default sizes.
SHAPES = {
    "scaled": ("bench_activity_scaled_workshop_run", "scaled_simpy.py", "bench_scaled_greedy", [],
               [10, 100, 300, 1000]),
    "contended": ("bench_activity_contended_workshop_run", "contended_simpy.py", "bench_contended_greedy", [],
                  [10, 25, 50, 100]),
    "contended-welds": ("bench_activity_contended_workshop_run", "contended_simpy.py", "bench_contended_greedy",
                        ["--weld-machines", "2"], [10, 25, 50, 100]),
    "contended-workers": ("bench_activity_contended_workshop_run", "contended_simpy.py", "bench_contended_greedy",
                          ["--own-workers"], [10, 25, 50, 100]),
}


def run(command):
    """The key=value figures of the command's last line that starts with its
    tag (layer, simpy, greedy): the reading of the model may print lines
    before it."""
    out = subprocess.run(command, stdout=subprocess.PIPE, universal_newlines=True)
    if out.returncode != 0:
        raise RuntimeError("%s failed (status %d): %s" % (" ".join(command), out.returncode, out.stdout))
    lines = [l for l in out.stdout.splitlines() if l.split()[:1] and l.split()[0] in ("layer", "simpy", "greedy")]
    if not lines:
        raise RuntimeError("%s printed no figures: %s" % (" ".join(command), out.stdout))
    words = lines[-1].split()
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
    repeat, budget, shape = 1, 120.0, "scaled"
    if "--shape" in args:
        i = args.index("--shape")
        shape = args[i + 1]
        del args[i:i + 2]
        if shape not in SHAPES:
            sys.exit("unknown shape %s (%s)" % (shape, ", ".join(SHAPES)))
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
    layer_program, simpy_script, greedy_program, options, default_sizes = SHAPES[shape]
    sizes = [int(a) for a in args[1:]] or default_sizes
    layer = [os.path.join(build, layer_program)]
    simpy = ["/usr/bin/python3", os.path.join(HERE, simpy_script)]
    greedy = [os.path.join(build, greedy_program)]

    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    results = {n: {"layer": [], "simpy": [], "greedy": []} for n in sizes}
    layer_times = {}
    for _ in range(repeat):
        for n in sorted(sizes):
            if expected_layer(layer_times, n) <= budget:
                r = run(layer + [str(n)] + options)
                if r["not_closed"] != 0:
                    raise RuntimeError("layer at %d jobs left %d activities open" % (n, r["not_closed"]))
                results[n]["layer"].append(r)
                layer_times[n] = r["cpu_s"]
            for who, command in (("simpy", simpy), ("greedy", greedy)):
                r = run(command + [str(n)] + options)
                if r.get("jobs_done", n) != n:
                    raise RuntimeError("%s at %d jobs left %d jobs undone" % (who, n, n - r["jobs_done"]))
                results[n][who].append(r)
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())

    def med(rs, key):
        return statistics.median(r[key] for r in rs)

    print()
    print("shape: %s%s" % (shape, (" (" + " ".join(options) + ")") if options else ""))
    print("| jobs | layer | SimPy | greedy C++ | layer / SimPy | last clock: layer (decisions), SimPy, greedy |")
    print("|---|---|---|---|---|---|")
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
        clocks = []
        for who in ("layer", "simpy", "greedy"):
            rs = results[n][who]
            if not rs:
                clocks.append("-")
            elif who == "layer" and "decisions" in rs[0]:
                clocks.append("%d (%d)" % (med(rs, "clock"), med(rs, "decisions")))
            else:
                clocks.append("%d" % med(rs, "clock"))
        print("| %d | %s | %s | %s |" % (n, " | ".join(cells), ratio, ", ".join(clocks)))
    print()
    print("CPU time of the run only, median of %d; + is the peak resident size above the process's "
          "before building. Layer: everything CLOSED at the end." % repeat)


if __name__ == "__main__":
    main()
