#!/usr/bin/python3
"""The layer's contended workshop (bench/layer/ContendedWorkshop.h) on SimPy.

n jobs, each a cut then a weld of one unit each. Every machine and every
worker is a capacity-1 simpy.Resource: the cut machines M1 and M2, the weld
machine M3 (and M4 with --weld-machines 2), the workers W1 and W2 (or one
worker per job with --own-workers). A step seizes any free one of its
machines, then any free one of its workers (the first granted of a request
to each, the other requests withdrawn), holds them for one unit and
releases both; the weld follows its cut. A ticking process stands for the
layer's update-situation event: one tick per unit until every job is done.

Prints one line:
  simpy jobs=<n> cpu_s=<CPU seconds of env.run()> clock=<last clock>
  jobs_done=<jobs done> peak_rss_kb=<peak resident size of the process, kB>
  base_rss_kb=<the same before the workshop is built>
cpu_s is time.process_time() around env.run() only (not the interpreter's
start, the import or the building). Ends with status 1 when a job is left
unfinished.

Usage: /usr/bin/python3 bench/contended_simpy.py n [--weld-machines 2] [--own-workers]
Needs Debian's python3-simpy3 (scripts/install-packages bench installs it).
"""
import resource
import sys
import time

import simpy


def seize_any(env, resources):
    """Waits for the first free one of resources; answers it and its request."""
    requests = [r.request() for r in resources]
    yield env.any_of(requests)
    held = None
    for r, q in zip(resources, requests):
        if q.triggered and held is None:
            held = (r, q)
        elif q.triggered:
            r.release(q)
        else:
            q.cancel()
    return held


def step(env, machines, workers):
    machine, m = yield env.process(seize_any(env, machines))
    worker, w = yield env.process(seize_any(env, workers))
    yield env.timeout(1)
    worker.release(w)
    machine.release(m)


def job(env, cutters, welders, workers, done):
    yield env.process(step(env, cutters, workers))  # cut
    yield env.process(step(env, welders, workers))  # weld
    done[0] += 1


def ticker(env, n, done):
    while done[0] < n:
        yield env.timeout(1)


def main():
    args = sys.argv[1:]
    weld_machines, own_workers = 1, False
    if "--weld-machines" in args:
        i = args.index("--weld-machines")
        weld_machines = int(args[i + 1])
        del args[i:i + 2]
    if "--own-workers" in args:
        args.remove("--own-workers")
        own_workers = True
    if len(args) != 1 or int(args[0]) < 1 or weld_machines not in (1, 2):
        sys.exit("usage: contended_simpy.py jobs [--weld-machines 2] [--own-workers]")
    n = int(args[0])
    base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    env = simpy.Environment()
    done = [0]
    cutters = [simpy.Resource(env, capacity=1) for _ in range(2)]
    welders = [simpy.Resource(env, capacity=1) for _ in range(weld_machines)]
    shared = [simpy.Resource(env, capacity=1) for _ in range(2)]
    for _ in range(n):
        workers = [simpy.Resource(env, capacity=1)] if own_workers else shared
        env.process(job(env, cutters, welders, workers, done))
    env.process(ticker(env, n, done))
    start = time.process_time()
    env.run()
    cpu = time.process_time() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("simpy jobs=%d cpu_s=%.6f clock=%d jobs_done=%d peak_rss_kb=%d base_rss_kb=%d"
          % (n, cpu, env.now, done[0], peak, base))
    sys.exit(0 if done[0] == n else 1)


if __name__ == "__main__":
    main()
