#!/usr/bin/env python3
"""What one `marrowin call` costs as a whole process, against yardsticks.

Two pairs, each timed in turn (A B A B ...) so that a machine whose speed
drifts moves both sides of a pair alike; every figure is the median over the
runs:

  call providers        against a C++ program that only prints a JSON array
  call pipeline_counts  against the sqlite3 shell running the same count,
                        both on one database of 50,000 jobs

    bench/startup_bench.py build/bin/marrowin [--runs 7]

The yardstick program is compiled here with the system's C++ compiler; the
sqlite3 shell is Debian's `sqlite3` package. Peak resident sizes are the
kernel's accounting of each finished process.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

JOBS = 50_000
COUNT_SQL = "SELECT status, COUNT(*) AS n FROM job GROUP BY status"
STATUSES = ["new", "saved", "evaluated", "applied", "interview", "rejected"]

EMPTY_PROGRAM = r"""
#include <cstdio>
int main() { std::puts("[]"); }
"""


def run_once(argv, env):
    """Wall seconds and peak resident MiB of one run; its output is dropped."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(argv)} exited with {child.returncode}")
    return wall, usage.ru_maxrss / 1024


def compare(name, a, b, env, runs):
    run_once(a, env)  # warm-up: caches and page cache, not counted
    run_once(b, env)
    ratios, a_walls, b_walls, a_peaks = [], [], [], []
    for _ in range(runs):
        a_wall, a_peak = run_once(a, env)
        b_wall, _ = run_once(b, env)
        ratios.append(a_wall / b_wall)
        a_walls.append(a_wall)
        b_walls.append(b_wall)
        a_peaks.append(a_peak)
    print(f"{name}: ratio {statistics.median(ratios):.2f} "
          f"(A {statistics.median(a_walls) * 1000:.1f} ms, "
          f"B {statistics.median(b_walls) * 1000:.1f} ms, "
          f"A peak {statistics.median(a_peaks):.1f} MiB)")


def build_empty_program(folder):
    source = os.path.join(folder, "empty.cpp")
    binary = os.path.join(folder, "empty")
    with open(source, "w") as out:
        out.write(EMPTY_PROGRAM)
    subprocess.run(["c++", "-O2", source, "-o", binary], check=True)
    return binary


def fill_jobs(marrowin, env, database):
    """Lets the program create and migrate its database, then adds the jobs
    in one statement."""
    run_once([marrowin, "call", "providers"], env)
    statuses = ", ".join(f"'{s}'" for s in STATUSES)
    sql = f"""
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {JOBS}),
           s(words) AS (SELECT json_array({statuses}))
      INSERT INTO job (dedup_key, url, canonical_url, source, company, title,
                       first_seen_at, last_seen_at, status, status_at)
      SELECT 'key-' || i, 'https://example.org/' || i, 'https://example.org/' || i,
             'manual', 'Company ' || (i % 500), 'Engineer ' || i,
             '2024-03-01T00:00:00+00:00', '2024-03-01T00:00:00+00:00',
             json_extract(words, '$[' || (i % {len(STATUSES)}) || ']'),
             '2024-03-01T00:00:00+00:00'
      FROM n, s;
    """
    subprocess.run(["sqlite3", database, sql], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("marrowin", help="the marrowin executable")
    parser.add_argument("--runs", type=int, default=7, help="pairs per comparison (at least 5)")
    args = parser.parse_args()
    if args.runs < 5:
        sys.exit("--runs must be at least 5")
    if not shutil.which("sqlite3"):
        sys.exit("the sqlite3 shell is missing (Debian package sqlite3)")
    marrowin = os.path.abspath(args.marrowin)

    with tempfile.TemporaryDirectory(prefix="marrowin-startup-") as work:
        env = dict(os.environ, MARROWIN_DATA_DIR=os.path.join(work, "data"))
        empty = build_empty_program(work)
        compare("call providers / empty C++ program",
                [marrowin, "call", "providers"], [empty], env, args.runs)
        database = os.path.join(work, "data", "marrowin.db")
        fill_jobs(marrowin, env, database)
        compare(f"call pipeline_counts / sqlite3 shell ({JOBS:,} jobs)",
                [marrowin, "call", "pipeline_counts"], ["sqlite3", database, COUNT_SQL],
                env, args.runs)


if __name__ == "__main__":
    main()
