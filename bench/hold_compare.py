#!/usr/bin/python3
"""Runs the hold model on the kernel (bench_hold_model) and on SimPy
(bench/hold_simpy.py) in one run and prints the figures side by side.

Usage: /usr/bin/python3 bench/hold_compare.py BUILD_DIR [BASELINE_BENCH]
  BUILD_DIR       a build with the benchmarks (bench_hold_model)
  BASELINE_BENCH  optional: another bench_hold_model (an older kernel, with
                  its libzk.so in the same folder) to measure in the same run
Prints the load average before and after: the figures are only as good as
the machine was quiet.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def kernel(binary):
    # A baseline binary loads the kernel library that sits beside it.
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(os.path.abspath(binary)))
    out = subprocess.run([binary, "--benchmark_format=json"], check=True, capture_output=True, text=True,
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
    out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "hold_simpy.py")], check=True,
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


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(0)
    print("load average before: %.1f %.1f %.1f" % os.getloadavg())
    steady, create = kernel(os.path.join(sys.argv[1], "bench_hold_model"))
    base = kernel(sys.argv[2]) if len(sys.argv) > 2 else None
    peer, peer_create = simpy()
    print("load average after: %.1f %.1f %.1f" % os.getloadavg())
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
