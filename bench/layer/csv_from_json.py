#!/usr/bin/env python3
"""Writes a Google Benchmark JSON report (--benchmark_out_format=json) as CSV.

Usage: csv_from_json.py REPORT.json > REPORT.csv

The cases of bench_layer report different counters by family, which the
library's own CSV writer refuses in one file; here every counter is a column
(empty where a case does not report it), and a skipped case keeps its reason
in error_message.
"""
import csv
import json
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    with open(sys.argv[1]) as f:
        runs = json.load(f)["benchmarks"]
    fixed = ["name", "iterations", "real_time", "cpu_time", "time_unit", "error_occurred", "error_message"]
    counters = sorted({k for r in runs for k in r if k not in fixed and k not in (
        "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "label", "aggregate_name", "aggregate_unit")})
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(fixed + counters)
    for r in runs:
        out.writerow([r.get(k, "") for k in fixed + counters])


if __name__ == "__main__":
    main()
