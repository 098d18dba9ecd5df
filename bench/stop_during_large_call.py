"""Whether `marrowin serve` answers a large bridge call that is still
arriving when it is stopped. Each trial starts a server on a data folder of
many jobs, sends a call of about 15 MiB and, 0 to 9 ms after its first byte
left, SIGTERM; the call is answered (by its command, or 503 with the
sentence that the server is stopping) or its connection is closed without
an answer. With --marrowin given more than once, the trials take the
binaries in turn, and the counts are printed for each.

    python3 bench/stop_during_large_call.py [--trials 20] [--jobs 200000] [--marrowin BINARY ...]
"""

import argparse
import collections
import os
import socket
import sqlite3
import subprocess
import threading
import time

from serve_process import ServeProcess
from serve_under_hostile_peers import call_request, read_answer
from whole_process import repository_root, scratch_folder

CALL_SIZE = 15 * 1024 * 1024


def data_folder_with_jobs(marrowin, folder, jobs):
    """A data folder whose database holds `jobs` jobs."""
    subprocess.run([marrowin, "call", "providers"], check=True, capture_output=True,
                   env=dict(os.environ, MARROWIN_DATA_DIR=folder))
    with sqlite3.connect(os.path.join(folder, "marrowin.db")) as db:
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, "
            "first_seen_at, last_seen_at, status_at) SELECT 'k' || i, 'u', 'u', 'manual', "
            "'c', 't' || i, 'x', 'x', 'x' FROM n", (jobs,))
    return folder


def trial(marrowin, data_dir, delay):
    """How the call sent `delay` seconds before SIGTERM ended: its status,
    or None when its connection closed without an answer."""
    server = ServeProcess(marrowin, data_dir)
    request = call_request(server, pad=CALL_SIZE)
    sock = socket.create_connection(("127.0.0.1", server.port), timeout=120)
    outcome = []

    def send_and_read():
        try:
            sock.sendall(request)
            outcome.append(read_answer(sock))
        except OSError:
            outcome.append(None)

    sending = threading.Thread(target=send_and_read)
    sending.start()
    time.sleep(delay)
    server.stop()
    sending.join()
    sock.close()
    return outcome[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--marrowin", action="append",
                        help="a binary to run; give it twice or more to compare them")
    parser.add_argument("--trials", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=200_000)
    args = parser.parse_args()
    binaries = args.marrowin or [os.path.join(repository_root(), "build/bin/marrowin")]
    endings = {binary: collections.Counter() for binary in binaries}
    unanswered_at = {binary: [] for binary in binaries}
    with scratch_folder() as folder:
        data = {binary: data_folder_with_jobs(binary, os.path.join(folder, str(i)), args.jobs)
                for i, binary in enumerate(binaries)}
        for number in range(args.trials):
            delay_ms = number % 10
            for binary in binaries:
                status = trial(binary, data[binary], delay=delay_ms / 1000)
                endings[binary]["closed unanswered" if status is None else status] += 1
                if status is None:
                    unanswered_at[binary].append(delay_ms)
    for binary, counts in endings.items():
        answered = sum(n for ending, n in counts.items() if ending != "closed unanswered")
        print(f"{binary}: {answered} of {args.trials} calls answered "
              f"({', '.join(f'{ending}: {n}' for ending, n in sorted(counts.items(), key=str))}); "
              f"SIGTERM this many ms after the first byte of those unanswered: "
              f"{sorted(unanswered_at[binary])}")


if __name__ == "__main__":
    main()
