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
Besides the rates, it measures the peak resident size per pending triple at
the largest n: each program builds its n triples in a process of its own,
whose peak resident size (from the kernel, at the process's end) less that
of a process that builds none is divided by n.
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
RSS_N = 1000000  # triples built for the peak resident size (the largest BM_HoldCreate)


def peak_kib(command, env=None):
    """Peak resident size, in KiB, of the process that runs command."""
    child = subprocess.Popen(PIN + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise RuntimeError("%s failed" % " ".join(command))
    return usage.ru_maxrss


def kernel(binary, rss_n):
    # A baseline binary loads the kernel library that sits beside it.
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(os.path.abspath(binary)))
    out = subprocess.run(PIN + [binary, "--benchmark_format=json"], check=True, capture_output=True, text=True,
                         env=env).stdout
    runs = json.loads(out)["benchmarks"]
    steady, create, bare = {}, {}, {}
    for r in runs:
        name, n = r["name"].split("/")[0], int(r["name"].split("/")[1])
        if name == "BM_HoldModel":
            steady[n] = (r["items_per_second"], r["allocs_per_step"])
        elif name == "BM_HoldBare":
            bare[n] = r["items_per_second"]
        elif name == "BM_HoldCreate":
            create[n] = (r["create_s"], r["bytes_per_triple"], r["allocs_per_triple"],
                         r.get("create_cpu_s", float("nan")))
    # Peak resident size per triple: the build of rss_n triples alone, less a
    # run that builds nothing.
    full = peak_kib([binary, "--benchmark_filter=BM_HoldCreate/%d/" % rss_n], env)
    empty = peak_kib([binary, "--benchmark_filter=^none$"], env)  # runs nothing
    rss = (full - empty) * 1024.0 / rss_n
    return steady, create, bare, rss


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
    script = os.path.join(HERE, "hold_simpy.py")
    n = RSS_N
    full = peak_kib(["/usr/bin/python3", script, "--populate", str(n)])
    empty = peak_kib(["/usr/bin/python3", script, "--populate", "0"])
    return steady, create, (full - empty) * 1024.0 / n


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
        runs["kernel"].append(kernel(os.path.join(args[0], "bench_hold_model"), RSS_N))
        if len(args) > 1:
            runs["base"].append(kernel(args[1], RSS_N))
        runs["simpy"].append(simpy())
        print("load average after run %d: %.1f %.1f %.1f" % ((len(runs["kernel"]),) + os.getloadavg()), flush=True)
    steady = median_of([r[0] for r in runs["kernel"]])
    create = median_of([r[1] for r in runs["kernel"]])
    bare = median_of([r[2] for r in runs["kernel"]])
    rss = statistics.median(r[3] for r in runs["kernel"])
    base = (median_of([r[0] for r in runs["base"]]), median_of([r[1] for r in runs["base"]]),
            statistics.median(r[3] for r in runs["base"])) if runs["base"] else None
    peer = median_of([r[0] for r in runs["simpy"]])
    peer_create = median_of([r[1] for r in runs["simpy"]])
    peer_rss = statistics.median(r[2] for r in runs["simpy"])
    print("%d run(s) of each, medians%s" % (repeat, ", pinned: " + " ".join(PIN) if PIN else ""))
    print()
    print("| pending N | kernel ns/event | SimPy ns/event | SimPy / kernel | bare loop ns/event | kernel / bare |"
          " allocs/step |" + (" baseline ns/event |" if base else ""))
    print("|---|---|---|---|---|---|---|" + ("---|" if base else ""))
    for n in sorted(steady):
        rate, allocs = steady[n]
        line = "| %d | %.0f | %.0f | %.1f | %.0f | %.1f | %.2g |" % (
            n, 1e9 / rate, 1e9 / peer[n], rate / peer[n], 1e9 / bare[n], bare[n] / rate, allocs)
        if base:
            line += " %.0f |" % (1e9 / base[0][n][0])
        print(line)
    if repeat > 1:
        # The ratios of each run (kernel, bare loop and SimPy of the same
        # turn), so that the spread behind the medians shows.
        print()
        print("Per run, SimPy / kernel and kernel / bare loop at each N:")
        for i in range(repeat):
            k, b = runs["kernel"][i][0], runs["kernel"][i][2]
            p = runs["simpy"][i][0]
            print("  run %d: " % (i + 1) + "; ".join(
                "%d: %.1f, %.1f" % (n, k[n][0] / p[n], b[n] / k[n][0]) for n in sorted(k)))
        print()
        print("Per run, kernel / SimPy / bare loop ns per event at each N, and the kernel's CPU s"
              " to create the largest n:")
        for i in range(repeat):
            k, c, b = runs["kernel"][i][0], runs["kernel"][i][1], runs["kernel"][i][2]
            p = runs["simpy"][i][0]
            print("  run %d: " % (i + 1) + "; ".join(
                "%d: %.0f / %.0f / %.0f" % (n, 1e9 / k[n][0], 1e9 / p[n], 1e9 / b[n]) for n in sorted(k))
                + "; create %d: %.2f s" % (max(c), c[max(c)][3]))
    print()
    print("| triples | kernel create s (wall) | CPU s | bytes/triple | allocs/triple |"
          + (" baseline create s (wall) | CPU s | baseline bytes/triple |" if base else ""))
    print("|---|---|---|---|---|" + ("---|---|---|" if base else ""))
    for n in sorted(create):
        s, b, a, c = create[n]
        line = "| %d | %.3f | %.3f | %.0f | %.1f |" % (n, s, c, b, a)
        if base:
            bs, bb, _, bc = base[1][n]
            line += " %.3f | %.3f | %.0f |" % (bs, bc, bb)
        print(line)
    for n, (s, b) in sorted(peer_create.items()):
        print("\nSimPy, %d triples: created in %.3f s, %.0f bytes per triple (traced)" % (n, s, b))
    n = RSS_N
    print("\nPeak resident size per pending triple at %d: kernel %.0f bytes, SimPy %.0f (kernel / SimPy %.2f)%s"
          % (n, rss, peer_rss, rss / peer_rss, ", baseline %.0f" % base[2] if base else ""))


if __name__ == "__main__":
    main()
