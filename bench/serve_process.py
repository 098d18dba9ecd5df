"""`marrowin serve` as a benchmark drives it: started on a free port with a
data folder of its own, called over its loopback HTTP bridge with the
page's credentials, and stopped with SIGTERM as a user's Ctrl+C or logout
would stop it.
"""

import http.client
import json
import os
import signal
import subprocess
import threading
import time


class ServeProcess:
    def __init__(self, marrowin, data_dir, env=None):
        self.process = subprocess.Popen([marrowin, "serve"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                        env=dict(env or os.environ, MARROWIN_DATA_DIR=data_dir))
        line = self.process.stdout.readline().decode()
        address = line.split("Open Marrowin at ", 1)[1].strip()
        host_port, token = address.removeprefix("http://").split("/?token=")
        self.port = int(host_port.split(":")[1])
        self.headers = {
            "Host": host_port,
            "Origin": f"http://{host_port}",
            "Cookie": f"marrowin_session_{self.port}={token}",
            "Content-Type": "application/json",
        }
        self.connection = None

    def call(self, command, args=None, connection=None):
        """The answer's envelope ({"ok": ...} or {"error": ...}), its size
        and the seconds from sending the call to the last byte of the
        answer. Without a connection of the caller's, one is opened once
        and kept, as a browser does."""
        body = json.dumps({"command": command, "args": args or {}}).encode()
        start = time.perf_counter()
        if connection is None:
            if self.connection is None:
                self.connection = self.connect()
            connection = self.connection
        connection.request("POST", "/bridge/invoke", body=body, headers=self.headers)
        answer = connection.getresponse()
        data = answer.read()
        elapsed = time.perf_counter() - start
        if answer.status != 200:
            raise SystemExit(f"{command} answered {answer.status}: {data[:300]!r}")
        return json.loads(data), len(data), elapsed

    def invoke(self, command, args=None):
        """Seconds and answer size of a call that must succeed."""
        envelope, size, elapsed = self.call(command, args)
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

    def connect(self, timeout=600):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)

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
