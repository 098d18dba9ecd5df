"""The live preview as the page gets it: resume_render through `marrowin
serve`, over its loopback HTTP bridge. Each round starts a fresh server and
asks for the preview of the same one-page resume several times: the first
answer (cold) includes starting the typesetting worker, the later ones
(warm) are what every edit costs. The pairs are (warm, cold) of one server.

    python3 bench/preview_through_serve.py [--rounds 7] [--warm 5] [--build build]
"""

import argparse
import http.client
import json
import os
import signal
import statistics
import subprocess
import time

from whole_process import report, repository_root, run_timed, scratch_folder


class Server:
    def __init__(self, marrowin, data_dir):
        self.process = subprocess.Popen([marrowin, "serve"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                        env=dict(os.environ, MARROWIN_DATA_DIR=data_dir))
        line = self.process.stdout.readline().decode()
        address = line.split("Open Marrowin at ", 1)[1].strip()
        host_port, token = address.removeprefix("http://").split("/?token=")
        self.host_port = host_port
        self.port = int(host_port.split(":")[1])
        self.headers = {
            "Host": host_port,
            "Origin": f"http://{host_port}",
            "Cookie": f"marrowin_session_{self.port}={token}",
            "Content-Type": "application/json",
        }
        self.connection = None

    def invoke(self, command, args):
        """Seconds from sending the call to the last byte of its answer, and
        the answer's size; a connection is opened once and kept, as a
        browser does."""
        body = json.dumps({"command": command, "args": args}).encode()
        start = time.perf_counter()
        if self.connection is None:
            self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        self.connection.request("POST", "/bridge/invoke", body=body, headers=self.headers)
        answer = self.connection.getresponse()
        data = answer.read()
        elapsed = time.perf_counter() - start
        if answer.status != 200 or not data.startswith(b'{"ok":'):
            raise SystemExit(f"{command} answered {answer.status}: {data[:300]!r}")
        return elapsed, len(data)

    def stop(self):
        if self.connection is not None:
            self.connection.close()
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--warm", type=int, default=5, help="warm answers per server")
    parser.add_argument("--build", default=os.path.join(repository_root(), "build"))
    args = parser.parse_args()
    marrowin = os.path.join(args.build, "bin/marrowin")
    inputs = os.path.join(args.build, "bin/marrowin_bench_inputs")

    with scratch_folder() as folder:
        resume_file = os.path.join(folder, "resume.json")
        run_timed([inputs, "sample-resume", resume_file])
        with open(resume_file) as f:
            call = {"doc": json.load(f), "template": "clean"}
        colds, warms, ratios = [], [], []
        size = 0
        for round_number in range(args.rounds):
            server = Server(marrowin, os.path.join(folder, f"data-{round_number}"))
            try:
                cold, size = server.invoke("resume_render", call)
                warm = statistics.median(server.invoke("resume_render", call)[0] for _ in range(args.warm))
            finally:
                server.stop()
            colds.append(cold)
            warms.append(warm)
            ratios.append(warm / cold)
    report(f"resume_render through marrowin serve (answer of {size / 1e3:.0f} kB), "
           f"{args.warm} warm answers per fresh server",
           "warm (median per server)", "cold (first answer)", warms, colds, ratios)


if __name__ == "__main__":
    main()
