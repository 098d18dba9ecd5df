"""A new user's first scan of one large Greenhouse board, as whole processes:
`marrowin call scan_all` against python_scan_baseline.py doing the same work.
The board (1,000 postings, some 4 MB of JSON) is played by a loopback HTTPS
server with a certificate made for the run; each run starts from a copy of
a data folder that follows only that board.

    python3 bench/scan_vs_python.py [--runs 9] [--build build]
"""

import argparse
import http.server
import json
import os
import shutil
import ssl
import threading

from whole_process import (in_turn, report, repository_root, run_timed, scratch_folder,
                           self_signed_certificate)

BOARD_PATH = "/v1/boards/acme/jobs"


def serve(answer, cert, key):
    class Board(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            if self.path.split("?")[0] != BOARD_PATH:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Board)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--build", default=os.path.join(repository_root(), "build"))
    args = parser.parse_args()
    marrowin = os.path.join(args.build, "bin/marrowin")
    inputs = os.path.join(args.build, "bin/marrowin_bench_inputs")
    baseline = os.path.join(os.path.dirname(os.path.abspath(__file__)), "python_scan_baseline.py")

    with scratch_folder() as folder:
        cert, key = self_signed_certificate(folder, ["boards-api.greenhouse.io", "127.0.0.1"])
        answer_file = os.path.join(folder, "answer.json")
        run_timed([inputs, "greenhouse-answer", answer_file])
        with open(answer_file, "rb") as f:
            answer = f.read()
        server = serve(answer, cert, key)
        port = server.server_address[1]

        env = dict(os.environ, MARROWIN_CA_BUNDLE=cert, MARROWIN_CONNECT_TO=f"::127.0.0.1:{port}")
        template = os.path.join(folder, "template")
        run_timed([marrowin, "call", "add_board",
                   json.dumps({"provider": "greenhouse", "slug": "acme", "company": "Acme"})],
                  env=dict(env, MARROWIN_DATA_DIR=template))
        python_template = os.path.join(folder, "python.db")
        run_timed(["python3", baseline, "--init", python_template])

        def all_new(out):
            summary = json.loads(out)
            return summary["new_jobs"] == 1000 and summary["errors"] == 0

        runs = {"n": 0}

        def scan_with_marrowin():
            runs["n"] += 1
            data = os.path.join(folder, f"data-{runs['n']}")
            shutil.copytree(template, data)
            try:
                return run_timed([marrowin, "call", "scan_all"], env=dict(env, MARROWIN_DATA_DIR=data),
                                 check_output=all_new)
            finally:
                shutil.rmtree(data)

        def scan_with_python():
            db = os.path.join(folder, "python-run.db")
            shutil.copyfile(python_template, db)
            try:
                return run_timed(["python3", baseline, f"https://127.0.0.1:{port}{BOARD_PATH}?content=true",
                                  cert, db], check_output=all_new)
            finally:
                for suffix in ("", "-wal", "-shm"):
                    if os.path.exists(db + suffix):
                        os.remove(db + suffix)

        times = in_turn(args.runs, scan_with_marrowin, scan_with_python)
        server.shutdown()
    report(f"scan_all of one Greenhouse board ({len(answer) / 1e6:.1f} MB, 1,000 postings), whole processes",
           "marrowin call scan_all", "python baseline", *times)


if __name__ == "__main__":
    main()
