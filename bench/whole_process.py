"""Whole-process timing for the benchmarks that compare Marrowin with other
programs: two commands run in turn, A B A B ..., each from its start to its
exit, with an untimed set-up before every run. The ratio A/B is taken pair by
pair, so that a machine whose speed drifts during the run slows both alike,
and the medians are printed.
"""

import os
import statistics
import subprocess
import tempfile
import time


def run_timed(argv, env=None, check_output=None):
    """Seconds from the start of `argv` to its exit; fails on a non-zero exit
    or when `check_output` (a function of stdout) returns False."""
    start = time.perf_counter()
    done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"{argv[0]} failed ({done.returncode}): {done.stderr.decode()[-2000:]}")
    if check_output and not check_output(done.stdout):
        raise SystemExit(f"{argv[0]} answered {done.stdout[:500]!r}")
    return elapsed


def in_turn(runs, a, b, warmup=1):
    """Runs a() and b() in turn (each returns seconds) and returns the lists
    of seconds and ratios, after `warmup` uncounted pairs."""
    for _ in range(warmup):
        a()
        b()
    a_times, b_times, ratios = [], [], []
    for _ in range(runs):
        a_times.append(a())
        b_times.append(b())
        ratios.append(a_times[-1] / b_times[-1])
    return a_times, b_times, ratios


def report(title, a_name, b_name, a_times, b_times, ratios):
    def ms(values):
        return f"median {statistics.median(values) * 1000:8.1f} ms   (min {min(values) * 1000:.1f}, max {max(values) * 1000:.1f})"

    print(title)
    print(f"  {a_name:<24} {ms(a_times)}")
    print(f"  {b_name:<24} {ms(b_times)}")
    print(f"  ratio {a_name}/{b_name}: median {statistics.median(ratios):.3f}"
          f"   (min {min(ratios):.3f}, max {max(ratios):.3f}; {len(ratios)} pairs)")
    print("  The machine may be shared: the ratio, taken pair by pair, is the figure to quote.")


def scratch_folder():
    return tempfile.TemporaryDirectory(prefix="marrowin-bench-")


def repository_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def self_signed_certificate(folder, names):
    """A certificate and key for the loopback server, made with the openssl
    command; the certificate is also the trusted root the clients use."""
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    san = ",".join(("IP:" if name[0].isdigit() else "DNS:") + name for name in names)
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
         "-keyout", key, "-out", cert, "-subj", f"/CN={names[0]}",
         "-addext", f"subjectAltName={san}", "-addext", "basicConstraints=critical,CA:TRUE"],
        check=True, capture_output=True)
    return cert, key
