"""`marrowin serve` on a data folder of its own, spoken to as a browser does:
one kept-alive connection, the page's own Host and Origin, the session's
credential, and the Accept-Encoding that Chromium sends.
"""

import http.client
import json
import os
import signal
import subprocess
import time

CHROMIUM_ACCEPT_ENCODING = "gzip, deflate, br, zstd"


class ServeProcess:
    def __init__(self, marrowin, data_dir):
        self.process = subprocess.Popen([marrowin, "serve"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                        env=dict(os.environ, MARROWIN_DATA_DIR=data_dir))
        line = self.process.stdout.readline().decode()
        address = line.split("Open Marrowin at ", 1)[1].strip()
        host_port, token = address.removeprefix("http://").split("/?token=")
        self.port = int(host_port.split(":")[1])
        self.page_headers = {"Host": host_port}
        self.call_headers = dict(self.page_headers, Origin=f"http://{host_port}",
                                 Authorization=f"Bearer {token}",
                                 **{"Content-Type": "application/json"})
        self.connection = None

    def _exchange(self, method, path, headers, body=None):
        """Seconds to the answer's head, seconds to its last byte, its status,
        its bytes as they crossed the wire and its Content-Encoding."""
        if self.connection is None:
            self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        start = time.perf_counter()
        self.connection.request(method, path, body=body, headers=headers)
        answer = self.connection.getresponse()
        first_byte = time.perf_counter() - start
        data = answer.read()
        last_byte = time.perf_counter() - start
        return first_byte, last_byte, answer.status, data, answer.getheader("Content-Encoding")

    def invoke(self, command, args, accept_encoding=CHROMIUM_ACCEPT_ENCODING):
        """Seconds from sending the call to the last byte of its answer, and
        the answer's size on the wire."""
        body = json.dumps({"command": command, "args": args}).encode()
        headers = dict(self.call_headers, **{"Accept-Encoding": accept_encoding})
        _, elapsed, status, data, encoding = self._exchange("POST", "/bridge/invoke", headers, body)
        if status != 200 or (encoding is None and not data.startswith(b'{"ok":')):
            raise SystemExit(f"{command} answered {status}: {data[:300]!r}")
        return elapsed, len(data)

    def get(self, path, accept_encoding):
        """Seconds to the first byte of the answer's head, and the answer's
        bytes on the wire."""
        headers = dict(self.page_headers, **{"Accept-Encoding": accept_encoding})
        first_byte, _, status, data, _ = self._exchange("GET", path, headers)
        if status != 200:
            raise SystemExit(f"GET {path} answered {status}: {data[:300]!r}")
        return first_byte, data

    def stop(self):
        if self.connection is not None:
            self.connection.close()
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
