#!/usr/bin/python3
"""The hold model on SimPy, as bench/hold_model.cpp runs it on the kernel.

n processes are pending, each working on an entity of its own; every applied
event resumes its process, which touches its entity and yields a timeout at
a delay drawn uniformly in [1, 2n]. One step of env.step() is one such
event. Prints one line per measurement, "key=value" separated by blanks:

  simpy n=<n> events_per_s=<steady-state events per CPU second>
  simpy_create n=<n> create_s=<seconds> bytes_per_triple=<heap growth / n>

Usage: /usr/bin/python3 bench/hold_simpy.py [n ...]   (default 100 10000 1000000)
       /usr/bin/python3 bench/hold_simpy.py --populate n
         builds the n triples and ends, printing nothing: the peak resident
         size of that process, less that of --populate 0, is the memory the
         triples cost (bench/hold_compare.py reads it)
Needs Debian's python3-simpy3 (scripts/install-packages installs it).
"""
import gc
import random
import sys
import time
import tracemalloc

import simpy


class Entity:
    __slots__ = ("number",)

    def __init__(self, number):
        self.number = number


def holder(env, entity, n, rng, counter):
    while True:
        counter[0] += entity.number & 1
        yield env.timeout(rng.randint(1, 2 * n))


def build(env, n, rng, counter):
    for i in range(n):
        entity = Entity(i)
        env.process(holder(env, entity, n, rng, counter))


def steady(n):
    rng = random.Random(42)
    env = simpy.Environment()
    counter = [0]
    build(env, n, rng, counter)
    # Warm-up: the n start events, then as many holds as the kernel's run.
    warm = n + (2 * n if n < 200000 else 200000)
    for _ in range(warm):
        env.step()
    steps = 300000 if n >= 1000000 else 1000000
    # CPU time of this process, as the kernel's benchmark counts its rate:
    # on a shared machine wall time also counts the time spent waiting for
    # a processor.
    start = time.process_time()
    for _ in range(steps):
        env.step()
    elapsed = time.process_time() - start
    print("simpy n=%d events_per_s=%.0f" % (n, steps / elapsed), flush=True)


def populate(n):
    """The n triples, each process started: it now holds a pending timeout,
    as each of the kernel's triples holds a pending event."""
    rng = random.Random(42)
    env = simpy.Environment()
    counter = [0]
    build(env, n, rng, counter)
    for _ in range(n):
        env.step()
    return env


def create(n):
    gc.collect()
    start = time.perf_counter()
    env = populate(n)
    elapsed = time.perf_counter() - start
    del env
    gc.collect()
    # Memory in a second build: tracing slows the allocator down.
    tracemalloc.start()
    env = populate(n)
    current, _ = tracemalloc.get_traced_memory()
    tracemalloc.stop()
    del env
    print("simpy_create n=%d create_s=%.3f bytes_per_triple=%.0f" % (n, elapsed, current / n), flush=True)


def main():
    if sys.argv[1:2] == ["--populate"]:
        env = populate(int(sys.argv[2]))
        return
    sizes = [int(a) for a in sys.argv[1:]] or [100, 10000, 1000000]
    for n in sizes:
        steady(n)
    create(sizes[-1])


if __name__ == "__main__":
    main()
