#!/usr/bin/python3
"""The layer's scaled workshop (bench/layer/ScaledWorkshop.h) on SimPy.

n jobs in one block, each a cut then a weld; job j has a machine and a
worker of its own, each a capacity-1 simpy.Resource. A step seizes its
job's machine, then its worker, holds them for 2 units (even jobs, speed
1/2 in the layer) or 3 units (odd jobs, speed 1/3), and releases both; the
weld follows its cut. A ticking process stands for the layer's
update-situation event: one tick per unit until every job is done (its
last tick, at 7, sees the jobs that ended at 6 done: SimPy resumes a job
after its step's end, behind the tick of the same date).

Prints one line:
  simpy jobs=<n> cpu_s=<CPU seconds of env.run()> clock=<last clock>
  peak_rss_kb=<peak resident size of the process, kB>
  base_rss_kb=<the same before the workshop is built>
cpu_s is time.process_time() around env.run() only (not the interpreter's
start, the import or the building). Ends with status 1 when a job is left
unfinished.

Usage: /usr/bin/python3 bench/scaled_simpy.py n
Needs Debian's python3-simpy3 (scripts/install-packages bench installs it).
"""
import resource
import sys
import time

import simpy


def step(env, machine, worker, units):
    with machine.request() as m:
        yield m
        with worker.request() as w:
            yield w
            yield env.timeout(units)


def job(env, machine, worker, units, done):
    yield env.process(step(env, machine, worker, units))  # cut
    yield env.process(step(env, machine, worker, units))  # weld
    done[0] += 1


def ticker(env, n, done):
    while done[0] < n:
        yield env.timeout(1)


def main():
    if len(sys.argv) != 2 or int(sys.argv[1]) < 1:
        sys.exit("usage: scaled_simpy.py jobs")
    n = int(sys.argv[1])
    base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    env = simpy.Environment()
    done = [0]
    for j in range(n):
        machine = simpy.Resource(env, capacity=1)
        worker = simpy.Resource(env, capacity=1)
        env.process(job(env, machine, worker, 2 if j % 2 == 0 else 3, done))
    env.process(ticker(env, n, done))
    start = time.process_time()
    env.run()
    cpu = time.process_time() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("simpy jobs=%d cpu_s=%.6f clock=%d peak_rss_kb=%d base_rss_kb=%d"
          % (n, cpu, env.now, peak, base))
    sys.exit(0 if done[0] == n else 1)


if __name__ == "__main__":
    main()
