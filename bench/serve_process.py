"""`marrowin serve` as a benchmark drives it: started on a free port with a
data folder of its own, spoken to as a browser does (kept-alive connections,
the page's own Host and Origin, the session's credential, the Accept-Encoding
that Chromium sends), and stopped with SIGTERM as a user's Ctrl+C or logout
would stop it.
"""

import http.client
import json
import os
import signal
import subprocess
import threading
import time

from whole_process import report

CHROMIUM_ACCEPT_ENCODING = "gzip, deflate, br, zstd"


class ServeProcess:
    def __init__(self, marrowin, data_dir, env=None, prefix=()):
        """`prefix` is a command that runs the server, such as prlimit with
        its options."""
        self.process = subprocess.Popen([*prefix, marrowin, "serve"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                        env=dict(env or os.environ, MARROWIN_DATA_DIR=data_dir))
        line = self.process.stdout.readline().decode()
        address = line.split("Open Marrowin at ", 1)[1].strip()
        host_port, token = address.removeprefix("http://").split("/?token=")
        self.port = int(host_port.split(":")[1])
        self.host = host_port
        self.token = token
        self.page_headers = {"Host": host_port}
        self.call_headers = dict(self.page_headers, Origin=f"http://{host_port}",
                                 Authorization=f"Bearer {token}",
                                 **{"Content-Type": "application/json"})
        self.connection = None

    def connect(self, timeout=600):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)

    def _exchange(self, method, path, headers, body=None, connection=None):
        """Seconds to the answer's head, seconds to its last byte, its status,
        its bytes as they crossed the wire and its Content-Encoding. Without
        a connection of the caller's, one is opened once and kept."""
        if connection is None:
            if self.connection is None:
                self.connection = self.connect(timeout=60)
            connection = self.connection
        start = time.perf_counter()
        connection.request(method, path, body=body, headers=headers)
        answer = connection.getresponse()
        first_byte = time.perf_counter() - start
        data = answer.read()
        last_byte = time.perf_counter() - start
        return first_byte, last_byte, answer.status, data, answer.getheader("Content-Encoding")

    def call(self, command, args=None, connection=None,
             accept_encoding=CHROMIUM_ACCEPT_ENCODING):
        """The answer's envelope ({"ok": ...} or {"error": ...}), its size on
        the wire and the seconds from sending the call to the last byte of
        the answer."""
        body = json.dumps({"command": command, "args": args or {}}).encode()
        headers = dict(self.call_headers, **{"Accept-Encoding": accept_encoding})
        _, elapsed, status, data, encoding = self._exchange("POST", "/bridge/invoke", headers,
                                                            body, connection)
        if status != 200 or encoding is not None:
            raise SystemExit(f"{command} answered {status} ({encoding}): {data[:300]!r}")
        return json.loads(data), len(data), elapsed

    def invoke(self, command, args=None, accept_encoding=CHROMIUM_ACCEPT_ENCODING):
        """Seconds and answer size of a call that must succeed."""
        envelope, size, elapsed = self.call(command, args, accept_encoding=accept_encoding)
        if "ok" not in envelope:
            raise SystemExit(f"{command} failed: {envelope}")
        return elapsed, size

    def call_in_background(self, command, args, count):
        """Starts `count` calls of the command, each on a connection of its
        own, as several tabs of the page would; answers their threads. A
        call that the server's stop leaves unanswered ends quietly."""
        def call():
            connection = self.connect()
            try:
                self.call(command, args, connection)
            except (OSError, SystemExit):
                pass
            finally:
                connection.close()

        threads = [threading.Thread(target=call) for _ in range(count)]
        for thread in threads:
            thread.start()
        return threads

    def get(self, path, accept_encoding):
        """Seconds to the first byte of the answer's head, and the answer's
        bytes on the wire."""
        headers = dict(self.page_headers, **{"Accept-Encoding": accept_encoding})
        first_byte, _, status, data, _ = self._exchange("GET", path, headers)
        if status != 200:
            raise SystemExit(f"GET {path} answered {status}: {data[:300]!r}")
        return first_byte, data

    def stop(self, patience=120):
        """Sends SIGTERM and answers the seconds until the process ended and
        its exit status (negative: the signal that ended it). A process
        still running after `patience` seconds is killed."""
        if self.connection is not None:
            self.connection.close()
        start = time.perf_counter()
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=patience)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return time.perf_counter() - start, self.process.returncode


class StopRounds:
    """Rounds that each stop a server twice on one data folder: idle, once
    `set_up(server)` has run, and busy, once `start_work(server)` has started
    work (the threads of calls in the background, which it answers) and let
    it get under way. Keeps the seconds each stop took, their ratio round
    by round and how each stop ended (0: a clean exit, negative: the signal
    that killed the process)."""

    def __init__(self):
        self.idle_times, self.busy_times, self.ratios, self.endings = [], [], [], []

    def run(self, marrowin, data_dir, env, set_up, start_work):
        server = ServeProcess(marrowin, data_dir, env)
        set_up(server)
        idle, idle_status = server.stop()

        server = ServeProcess(marrowin, data_dir, env)
        threads = start_work(server)
        busy, busy_status = server.stop()
        for thread in threads:
            thread.join()

        self.idle_times.append(idle)
        self.busy_times.append(busy)
        self.ratios.append(busy / idle)
        self.endings.append((idle_status, busy_status))

    def report(self, title, busy_name):
        """Prints the figures under `title`, which says what kept the server
        busy, with the exit statuses (0: a clean exit, negative: the signal
        that killed the process)."""
        report(f"{title}, against stopping it idle "
               f"(exit status idle/busy per round: {self.endings})",
               busy_name, "idle", self.busy_times, self.idle_times, self.ratios)
