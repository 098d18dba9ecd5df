"""`marrowin serve` while other local processes misbehave, none of them with
the session's token unless said: what the server's memory grows to above
its idle size, whether it lives, and how a well-behaved client fares
meanwhile. Each scenario starts a fresh server.

  big-bodies      peers each send one 16 MiB body on a kept-alive connection,
                  take the refusal and stay idle (48 and 128 peers)
  address-space   the same under a 1 GiB address-space limit: how many
                  peers the server outlives
  unread-answers  600 peers each ask for the script bundle 8 times without
                  reading the answers
  connect-flood   two processes connect as fast as they can while a client
                  sends a GET every 50 ms on a connection of its own
  busy-streams    two event streams (with the token) send bytes without
                  pause while a client sends GETs on a kept-alive connection;
                  the same client alone first, for the baseline
  expect-continue curl posting a 2 KiB call that asks to continue first, as
                  curl's calls over its threshold (1 KiB or 1 MiB by version) do
  slow-readers    1,100 connections each ask for the script bundle 8 times and
                  read about 128 KiB every 3 s, coming back when dropped, while
                  a client sends a fresh GET / and a call with the token every
                  half second
  sent-ahead      1,020 connections each ask for the script bundle with a 63 KiB
                  request sent ahead behind it, reading as slowly, while a client
                  sends a 1 MiB call with the token every half second
  fragment-flood  two processes connect as fast as they can and send half a
                  request line, while one client sends a GET every 50 ms on a
                  connection of its own and another does the same 30 ms after
                  connecting, as a browser's preconnect does

The last three report figures: with --marrowin given more than once, each
round runs every binary in turn, and a table of medians over the rounds
compares them.

    python3 bench/serve_under_hostile_peers.py [--marrowin BINARY ...] [--rounds N] [SCENARIO ...]
"""

import argparse
import multiprocessing
import os
import re
import socket
import statistics
import subprocess
import threading
import time

from serve_process import ServeProcess
from whole_process import repository_root, scratch_folder

MIB = 1024 * 1024
BODY_SIZE = 16 * MIB


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class PeakRss:
    """The largest resident size of a process while it is sampled."""

    def __init__(self, pid):
        self.pid = pid
        self.peak = rss_mib(pid)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()

    def _sample(self):
        while not self._stop.wait(0.02):
            try:
                self.peak = max(self.peak, rss_mib(self.pid))
            except OSError:
                return

    def stop(self):
        self._stop.set()
        self._thread.join()
        return self.peak


def read_answer(sock):
    """The status of the answer on `sock`, with its body read, or None when
    the server closed the connection without one."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    length = re.search(rb"\r\nContent-Length: (\d+)", head, re.IGNORECASE)
    left = int(length.group(1)) - len(rest) if length else 0
    while left > 0:
        chunk = sock.recv(min(left, 1 << 20))
        if not chunk:
            return None
        left -= len(chunk)
    return int(head[9:12])


def get_request(server, path="/", encoding="identity"):
    return (f"GET {path} HTTP/1.1\r\nHost: {server.host}\r\nAccept-Encoding: {encoding}\r\n\r\n"
            ).encode()


def call_request(server, pad=0):
    """A bridge call with the token, of about `pad` bytes more than its
    command needs."""
    body = ('{"command":"pipeline_counts","args":{},"pad":"' + "x" * pad + '"}').encode()
    return (f"POST /bridge/invoke HTTP/1.1\r\nHost: {server.host}\r\n"
            f"Origin: http://{server.host}\r\nAuthorization: Bearer {server.token}\r\n"
            f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n\r\n"
            ).encode() + body


def fresh_get(server, timeout=30, request=None, pause=0.0):
    """Seconds for `request` (GET /) on a new connection, sent `pause`
    seconds after connecting, and the answer's status (None: closed without
    one, "timeout", or "refused" for no connection)."""
    start = time.perf_counter()
    try:
        with socket.create_connection(("127.0.0.1", server.port), timeout=timeout) as sock:
            time.sleep(pause)
            sock.sendall(request or get_request(server))
            status = read_answer(sock)
    except socket.timeout:
        status = "timeout"
    except ConnectionRefusedError:
        status = "refused"
    except OSError:
        status = None
    return time.perf_counter() - start, status


def alive(server):
    return server.process.poll() is None


def send_big_body(server, body):
    """One peer: a 16 MiB call without the token on a connection it keeps.
    The socket, or None when the server dropped it or has gone."""
    try:
        sock = socket.create_connection(("127.0.0.1", server.port), timeout=60)
        sock.sendall(f"POST /bridge/invoke HTTP/1.1\r\nHost: {server.host}\r\n"
                     f"Content-Length: {len(body)}\r\n\r\n".encode() + body)
        if read_answer(sock) is None:
            sock.close()
            return None
        return sock
    except OSError:
        return None


def big_bodies(marrowin, folder, peers, prefix=()):
    server = ServeProcess(marrowin, os.path.join(folder, f"big-{peers}-{len(prefix)}"),
                          prefix=prefix)
    fresh_get(server)
    idle = rss_mib(server.process.pid)
    peak = PeakRss(server.process.pid)
    body = b"x" * BODY_SIZE
    held, outlived = [], 0
    for _ in range(peers):
        sock = send_big_body(server, body)
        if not alive(server):
            break
        outlived += 1
        if sock:
            held.append(sock)
    time.sleep(0.5)
    living = alive(server)
    now = rss_mib(server.process.pid) if living else 0.0
    waited, status = fresh_get(server) if living else (0.0, "no server")
    top = peak.stop()
    for sock in held:
        sock.close()
    server.stop()
    return dict(idle=idle, now=now, peak=top, kept=len(held), outlived=outlived,
                living=living, waited=waited, status=status)


def scenario_big_bodies(marrowin, folder):
    for peers in (48, 128):
        r = big_bodies(marrowin, folder, peers)
        print(f"big-bodies, {peers} peers: RSS {r['idle']:.0f} MiB idle, "
              f"+{r['now'] - r['idle']:.0f} MiB with the peers idle (peak +{r['peak'] - r['idle']:.0f}); "
              f"{r['kept']} connections kept; a fresh GET / {r['status']} in {r['waited'] * 1000:.0f} ms")


def scenario_address_space(marrowin, folder):
    peers = 64
    r = big_bodies(marrowin, folder, peers, prefix=("prlimit", f"--as={1024 * MIB}"))
    fate = "still running" if r["living"] else "ended"
    print(f"address-space (1 GiB), {peers} peers: the server {fate} after {r['outlived']} peers; "
          f"{r['kept']} connections kept; a fresh GET / {r['status']} in {r['waited'] * 1000:.0f} ms")


def scenario_unread_answers(marrowin, folder, peers=600, asks=8):
    server = ServeProcess(marrowin, os.path.join(folder, "unread"))
    index = socket.create_connection(("127.0.0.1", server.port))
    index.sendall(get_request(server))
    index.settimeout(10)
    page = b""
    while b"</html>" not in page:
        page += index.recv(65536)
    index.close()
    bundle = re.search(rb'src="(/assets/[^"]+\.js)"', page).group(1).decode()
    fresh_get(server)
    idle = rss_mib(server.process.pid)
    peak = PeakRss(server.process.pid)
    sockets = []
    for _ in range(peers):
        sock = socket.create_connection(("127.0.0.1", server.port))
        sock.sendall(get_request(server, bundle) * asks)
        sockets.append(sock)
    time.sleep(1.0)
    now = rss_mib(server.process.pid)
    waited, status = fresh_get(server)
    top = peak.stop()
    for sock in sockets:
        sock.close()
    server.stop()
    print(f"unread-answers, {peers} peers x {asks} asks: RSS {idle:.0f} MiB idle, "
          f"+{now - idle:.0f} MiB with the peers waiting (peak +{top - idle:.0f}); "
          f"a fresh GET / {status} in {waited * 1000:.0f} ms")


def flood(port, stop, opening=b""):
    """Connects as fast as it can, sending `opening` on each connection and
    keeping the last thousand."""
    held = []
    while not stop.is_set():
        try:
            held.append(socket.create_connection(("127.0.0.1", port), timeout=1))
            held[-1].sendall(opening)
        except OSError:
            continue
        if len(held) > 1000:
            held.pop(0).close()


def percentile_ms(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))] * 1000


def scenario_connect_flood(marrowin, folder, seconds=10, every=0.05):
    server = ServeProcess(marrowin, os.path.join(folder, "flood"))
    fresh_get(server)
    stop = multiprocessing.Event()
    flooders = [multiprocessing.Process(target=flood, args=(server.port, stop)) for _ in range(2)]
    for process in flooders:
        process.start()
    time.sleep(0.5)
    outcomes = []
    lock = threading.Lock()

    def one():
        result = fresh_get(server, timeout=10)
        with lock:
            outcomes.append(result)

    run_every(every, seconds, one)
    stop.set()
    for process in flooders:
        process.join()
    server.stop()
    answered = [waited for waited, status in outcomes if status == 200]
    unanswered = {}
    for _, status in outcomes:
        if status != 200:
            unanswered[str(status)] = unanswered.get(str(status), 0) + 1
    print(f"connect-flood: {len(answered)} of {len(outcomes)} GETs answered "
          f"({100 * len(answered) / len(outcomes):.1f}%), others {unanswered or 'none'}; "
          f"answered in p50 {statistics.median(answered) * 1000:.1f} ms, "
          f"p95 {percentile_ms(answered, 0.95):.0f} ms, max {max(answered) * 1000:.0f} ms"
          if answered else f"connect-flood: none of {len(outcomes)} GETs answered: {unanswered}")


def run_every(every, seconds, task):
    """Starts `task` on a thread of its own every `every` seconds for
    `seconds`, and waits for them all."""
    threads = []
    start = time.perf_counter()
    for n in range(int(seconds / every)):
        time.sleep(max(0.0, start + n * every - time.perf_counter()))
        threads.append(threading.Thread(target=task))
        threads[-1].start()
    for thread in threads:
        thread.join()


def run_probes(probes, every, seconds):
    """Runs each probe every `every` seconds for `seconds`, side by side,
    and waits for all their exchanges."""
    threads = [threading.Thread(target=run_every, args=(every, seconds, probe.once))
               for probe in probes]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


class Probe:
    """A well-behaved client's exchanges of one kind on fresh connections:
    how many were answered, and how long the answered ones took."""

    def __init__(self, server, request, pause=0.0, timeout=20):
        self.server, self.request, self.pause, self.timeout = server, request, pause, timeout
        self.outcomes = []
        self._lock = threading.Lock()

    def once(self):
        result = fresh_get(self.server, self.timeout, self.request, self.pause)
        with self._lock:
            self.outcomes.append(result)

    def figures(self, name):
        answered = [waited for waited, status in self.outcomes if status == 200]
        share = 100 * len(answered) / len(self.outcomes) if self.outcomes else 0.0
        return {f"{name} answered %": share,
                f"{name} wait p50 ms": statistics.median(answered) * 1000 if answered else None,
                f"{name} wait max ms": max(answered) * 1000 if answered else None}


def script_bundle(server):
    with socket.create_connection(("127.0.0.1", server.port), timeout=10) as index:
        index.sendall(get_request(server))
        page = b""
        while b"</html>" not in page:
            page += index.recv(65536)
    return re.search(rb'src="(/assets/[^"]+\.js)"', page).group(1).decode()


def slow_readers(port, request, count, stop):
    """`count` connections that each send `request` and read about 128 KiB
    every 3 s, connecting again whenever the server drops one."""
    def connect():
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=1)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
            sock.sendall(request)
            sock.setblocking(False)
            return sock
        except OSError:
            return None

    held = [connect() for _ in range(count)]
    while not stop.wait(3):
        for i, sock in enumerate(held):
            try:
                if sock is not None and sock.recv(128 * 1024):
                    continue
            except BlockingIOError:
                continue
            except OSError:
                pass
            if sock is not None:
                sock.close()
            held[i] = connect()


def under_slow_readers(marrowin, folder, name, request_of, probes_of, peers=1100,
                       seconds=10, every=0.5):
    """Probes a server while `peers` slow readers, in four processes, hold
    what they can; the probes' figures and the server's peak RSS over idle."""
    server = ServeProcess(marrowin, os.path.join(folder, name))
    request = request_of(server)
    fresh_get(server)
    idle = rss_mib(server.process.pid)
    peak = PeakRss(server.process.pid)
    stop = multiprocessing.Event()
    readers = [multiprocessing.Process(target=slow_readers,
                                       args=(server.port, request, peers // 4, stop))
               for _ in range(4)]
    for process in readers:
        process.start()
    time.sleep(5)
    probes = probes_of(server)
    run_probes(probes, every, seconds)
    stop.set()
    for process in readers:
        process.join()
    figures = {"RSS peak over idle MiB": peak.stop() - idle}
    for label, probe in zip(("GET /", "call"), probes):
        figures.update(probe.figures(label))
    server.stop()
    return figures


def scenario_slow_readers(marrowin, folder):
    return under_slow_readers(
        marrowin, folder, "slow-readers",
        lambda server: get_request(server, script_bundle(server)) * 8,
        lambda server: [Probe(server, get_request(server)), Probe(server, call_request(server))])


def scenario_sent_ahead(marrowin, folder):
    def request_of(server):
        ahead = (f"GET / HTTP/1.1\r\nHost: {server.host}\r\nX-Pad: {'x' * 63 * 1024}\r\n\r\n"
                 ).encode()
        return get_request(server, script_bundle(server)) + ahead

    return under_slow_readers(
        marrowin, folder, "sent-ahead", request_of,
        lambda server: [Probe(server, get_request(server)), Probe(server, call_request(server, MIB))],
        peers=1020)


def scenario_fragment_flood(marrowin, folder, seconds=10, every=0.05):
    server = ServeProcess(marrowin, os.path.join(folder, "fragments"))
    fresh_get(server)
    idle = rss_mib(server.process.pid)
    peak = PeakRss(server.process.pid)
    stop = multiprocessing.Event()
    flooders = [multiprocessing.Process(target=flood, args=(server.port, stop, b"GET / HT"))
                for _ in range(2)]
    for process in flooders:
        process.start()
    time.sleep(0.5)
    at_once = Probe(server, get_request(server), timeout=10)
    preconnect = Probe(server, get_request(server), pause=0.03, timeout=10)
    run_probes((at_once, preconnect), every, seconds)
    stop.set()
    for process in flooders:
        process.join()
    figures = {"RSS peak over idle MiB": peak.stop() - idle}
    figures.update(at_once.figures("GET at once"))
    figures.update(preconnect.figures("GET after 30 ms"))
    server.stop()
    return figures


def chatter(port, host, token, stop):
    """An event stream whose peer sends bytes without pause."""
    sock = socket.create_connection(("127.0.0.1", port))
    sock.sendall(f"GET /bridge/events HTTP/1.1\r\nHost: {host}\r\n"
                 f"Authorization: Bearer {token}\r\n\r\n".encode())
    sock.recv(4096)
    noise = b"x" * 65536
    try:
        while not stop.is_set():
            sock.sendall(noise)
    except OSError:
        pass
    sock.close()


def kept_alive_gets(server, count, every=0.01):
    times = []
    with socket.create_connection(("127.0.0.1", server.port), timeout=30) as sock:
        for _ in range(count):
            start = time.perf_counter()
            sock.sendall(get_request(server))
            if read_answer(sock) != 200:
                raise SystemExit("GET / was not answered")
            times.append(time.perf_counter() - start)
            time.sleep(every)
    return times


def scenario_busy_streams(marrowin, folder, count=300):
    server = ServeProcess(marrowin, os.path.join(folder, "streams"))
    alone = kept_alive_gets(server, count)
    stop = multiprocessing.Event()
    streams = [multiprocessing.Process(target=chatter,
                                       args=(server.port, server.host, server.token, stop))
               for _ in range(2)]
    for process in streams:
        process.start()
    time.sleep(0.5)
    busy = kept_alive_gets(server, count)
    stop.set()
    for process in streams:
        process.join()
    server.stop()
    print(f"busy-streams: GET / alone p50 {statistics.median(alone) * 1000:.2f} ms, "
          f"max {max(alone) * 1000:.1f} ms; beside two busy streams "
          f"p50 {statistics.median(busy) * 1000:.2f} ms, max {max(busy) * 1000:.1f} ms "
          f"({count} GETs each)")


def scenario_expect_continue(marrowin, folder, calls=5):
    server = ServeProcess(marrowin, os.path.join(folder, "expect"))
    body = os.path.join(folder, "call.json")
    with open(body, "w") as call:
        call.write('{"command":"list_boards","args":{},"pad":"' + "x" * 2048 + '"}')
    times = []
    for _ in range(calls):
        done = subprocess.run(
            ["curl", "-sS", "-o", "/dev/null", "-w", "%{http_code} %{time_total}",
             "-H", f"Authorization: Bearer {server.token}",
             "-H", f"Origin: http://{server.host}", "-H", "Content-Type: application/json",
             "-H", "Expect: 100-continue",
             "--data-binary", f"@{body}", f"http://{server.host}/bridge/invoke"],
            capture_output=True, text=True, check=True)
        code, seconds = done.stdout.split()
        if code != "200":
            raise SystemExit(f"curl's call answered {code}")
        times.append(float(seconds))
    server.stop()
    print(f"expect-continue: curl posting a {os.path.getsize(body)} byte call: "
          f"median {statistics.median(times) * 1000:.0f} ms, max {max(times) * 1000:.0f} ms "
          f"({calls} calls)")


SCENARIOS = {
    "big-bodies": scenario_big_bodies,
    "address-space": scenario_address_space,
    "unread-answers": scenario_unread_answers,
    "connect-flood": scenario_connect_flood,
    "busy-streams": scenario_busy_streams,
    "expect-continue": scenario_expect_continue,
    "slow-readers": scenario_slow_readers,
    "sent-ahead": scenario_sent_ahead,
    "fragment-flood": scenario_fragment_flood,
}


def print_medians(results, binaries):
    """One table per scenario: each figure's median over the rounds, a
    column per binary."""
    for name, by_binary in results.items():
        print(f"\n{name} (median of {len(next(iter(by_binary.values())))} rounds)")
        print("| figure | " + " | ".join(binaries) + " |")
        print("|---" * (len(binaries) + 1) + "|")
        for figure in next(iter(by_binary.values()))[0]:
            cells = []
            for binary in binaries:
                values = [r[figure] for r in by_binary[binary] if r[figure] is not None]
                cells.append(f"{statistics.median(values):.1f}" if values else "-")
            print(f"| {figure} | " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--marrowin", action="append",
                        help="a binary to run; give it twice or more to compare them")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("scenarios", nargs="*", metavar="SCENARIO",
                        help="any of " + ", ".join(SCENARIOS) + " (default: all)")
    args = parser.parse_args()
    unknown = [name for name in args.scenarios if name not in SCENARIOS]
    if unknown:
        parser.error(f"no scenario {', '.join(unknown)}")
    binaries = args.marrowin or [os.path.join(repository_root(), "build/bin/marrowin")]
    results = {}
    with scratch_folder() as folder:
        for _ in range(args.rounds):
            for name in args.scenarios or SCENARIOS:
                for binary in binaries:
                    print(f"{name}: {binary}", flush=True)
                    figures = SCENARIOS[name](binary, folder)
                    if figures:
                        print(figures, flush=True)
                        results.setdefault(name, {}).setdefault(binary, []).append(figures)
    print_medians(results, binaries)


if __name__ == "__main__":
    main()
