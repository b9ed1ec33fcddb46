#!/usr/bin/python3
"""Runs the hold model on the kernel (bench_hold_model) and on SimPy
(bench/hold_simpy.py) in one run and prints the figures side by side.

Usage: /usr/bin/python3 bench/hold_compare.py BUILD_DIR [BASELINE_BENCH] [--cpu C] [--repeat R]
  BUILD_DIR       a build with the benchmarks (bench_hold_model)
  BASELINE_BENCH  optional: another bench_hold_model (an older kernel, with
                  its libzk.so in the same folder) to measure in the same run
  --cpu C         pins every run to CPU C (taskset), kernel and SimPy alike
  --repeat R      runs each program R times, in turns, and prints the median
                  of each figure (default 1)
Prints the load average before and after: the figures are only as good as
the machine was quiet.
"""
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


PIN = []  # taskset's words when --cpu is given


def kernel(binary):
    # A baseline binary loads the kernel library that sits beside it.
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(os.path.abspath(binary)))
    out = subprocess.run(PIN + [binary, "--benchmark_format=json"], check=True, capture_output=True, text=True,
                         env=env).stdout
    runs = json.loads(out)["benchmarks"]
    steady, create = {}, {}
    for r in runs:
        name, n = r["name"].split("/")[0], int(r["name"].split("/")[1])
        if name == "BM_HoldModel":
            steady[n] = (r["items_per_second"], r["allocs_per_step"])
        elif name == "BM_HoldCreate":
            create[n] = (r["create_s"], r["bytes_per_triple"], r["allocs_per_triple"])
    return steady, create


def simpy():
    out = subprocess.run(PIN + ["/usr/bin/python3", os.path.join(HERE, "hold_simpy.py")], check=True,
                         capture_output=True, text=True).stdout
    steady, create = {}, {}
    for line in out.splitlines():
        words = line.split()
        fields = dict(w.split("=") for w in words[1:])
        n = int(fields["n"])
        if words[0] == "simpy":
            steady[n] = float(fields["events_per_s"])
        else:
            create[n] = (float(fields["create_s"]), float(fields["bytes_per_triple"]))
    return steady, create


def median_of(runs):
    """Per key, the median of each position of the tuples (or of the
    numbers) that the runs gave for that key."""
    out = {}
    for key in runs[0]:
        values = [r[key] for r in runs]
        if isinstance(values[0], tuple):
            out[key] = tuple(statistics.median(v[i] for v in values) for i in range(len(values[0])))
        else:
            out[key] = statistics.median(values)
    return out


def main():
    args = sys.argv[1:]
    repeat = 1
    for flag in ("--cpu", "--repeat"):
        if flag in args:
            i = args.index(flag)
            value = args[i + 1]
            del args[i:i + 2]
            if flag == "--cpu":
                PIN[:] = ["taskset", "-c", value]
            else:
                repeat = int(value)
    if not args:
        print(__doc__)
        sys.exit(0)
    print("load average before: %.1f %.1f %.1f" % os.getloadavg())
    runs = {"kernel": [], "base": [], "simpy": []}
    for _ in range(repeat):
        runs["kernel"].append(kernel(os.path.join(args[0], "bench_hold_model")))
        if len(args) > 1:
            runs["base"].append(kernel(args[1]))
        runs["simpy"].append(simpy())
        print("load average after run %d: %.1f %.1f %.1f" % ((len(runs["kernel"]),) + os.getloadavg()), flush=True)
    steady = median_of([r[0] for r in runs["kernel"]])
    create = median_of([r[1] for r in runs["kernel"]])
    base = (median_of([r[0] for r in runs["base"]]), median_of([r[1] for r in runs["base"]])) if runs["base"] else None
    peer = median_of([r[0] for r in runs["simpy"]])
    peer_create = median_of([r[1] for r in runs["simpy"]])
    print("%d run(s) of each, medians%s" % (repeat, ", pinned: " + " ".join(PIN) if PIN else ""))
    print()
    print("| pending N | kernel events/s | SimPy events/s | ratio | allocs/step |" + (" baseline events/s |" if base else ""))
    print("|---|---|---|---|---|" + ("---|" if base else ""))
    for n in sorted(steady):
        rate, allocs = steady[n]
        line = "| %d | %.2f M | %.2f M | %.1f | %.2g |" % (n, rate / 1e6, peer[n] / 1e6, rate / peer[n], allocs)
        if base:
            line += " %.2f M |" % (base[0][n][0] / 1e6)
        print(line)
    print()
    print("| triples | kernel create s | bytes/triple | allocs/triple |" + (" baseline create s | baseline bytes/triple |" if base else ""))
    print("|---|---|---|---|" + ("---|---|" if base else ""))
    for n in sorted(create):
        s, b, a = create[n]
        line = "| %d | %.3f | %.0f | %.1f |" % (n, s, b, a)
        if base:
            bs, bb, _ = base[1][n]
            line += " %.3f | %.0f |" % (bs, bb)
        print(line)
    for n, (s, b) in sorted(peer_create.items()):
        print("\nSimPy, %d triples: created in %.3f s, %.0f bytes per triple" % (n, s, b))


if __name__ == "__main__":
    main()
