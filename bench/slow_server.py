"""A loopback HTTP(S) server that holds every request for a while before it
answers one fixed JSON body: a slow AI provider or a slow job board. It
counts the requests that have arrived, so that a benchmark can tell when
the work it started is waiting there.
"""

import http.server
import ssl
import threading
import time


class SlowServer:
    def __init__(self, hold, body, certificate=None):
        """`certificate` is a (cert, key) pair of PEM files for HTTPS."""
        self.arrived = 0
        lock = threading.Lock()
        outer = self

        class Held(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def answer(self):
                self.rfile.read(int(self.headers.get("Content-Length", 0)))
                with lock:
                    outer.arrived += 1
                time.sleep(hold)
                try:
                    self.send_response(200)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                except OSError:
                    pass  # the client has gone

            do_GET = answer
            do_POST = answer

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Held)
        self.server.daemon_threads = True
        if certificate:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*certificate)
            self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    @property
    def port(self):
        return self.server.server_address[1]

    def wait_until_still(self, settle=1.0, most=10.0):
        """Returns once no request has arrived for `settle` seconds: all the
        work that can reach the server has."""
        deadline = time.perf_counter() + most
        seen = -1
        while self.arrived != seen and time.perf_counter() < deadline:
            seen = self.arrived
            time.sleep(settle)

    def shutdown(self):
        self.server.shutdown()
