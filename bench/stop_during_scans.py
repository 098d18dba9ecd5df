"""How long `marrowin serve` takes to stop (SIGTERM) while three scan_all
calls wait on slow job boards, against stopping the same server with
nothing running. The boards are six Greenhouse boards played by a loopback
HTTPS server with a certificate made for the run, which holds every
request for 20 seconds before it answers. Each round starts a server,
stops it idle, starts it again on the same data and stops it during the
scans; the ratio is taken round by round. How each stop ended is printed
too: 0 is a clean exit, a negative status the signal that killed the
process.

    python3 bench/stop_during_scans.py [--rounds 5] [--hold 20] [--marrowin build/bin/marrowin]
"""

import argparse
import os
import time

from serve_process import StopRounds
from slow_server import SlowServer
from whole_process import repository_root, scratch_folder, self_signed_certificate

BOARDS = [f"board{i}" for i in range(1, 7)]
SCANS = 3


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--hold", type=float, default=20.0, help="seconds a board holds its answer")
    parser.add_argument("--marrowin", default=os.path.join(repository_root(), "build/bin/marrowin"))
    args = parser.parse_args()

    def add_boards(server):
        for slug in BOARDS:
            server.invoke("add_board", {"provider": "greenhouse", "slug": slug, "company": slug})

    def start_scans(server):
        before = boards.arrived
        threads = server.call_in_background("scan_all", {}, SCANS)
        # Some fetches at the board, the others waiting for their pacing slot.
        while boards.arrived - before < SCANS:
            time.sleep(0.05)
        time.sleep(0.5)
        return threads

    rounds = StopRounds()
    with scratch_folder() as folder:
        certificate = self_signed_certificate(folder, ["boards-api.greenhouse.io", "127.0.0.1"])
        boards = SlowServer(args.hold, b'{"jobs":[]}', certificate)
        env = dict(os.environ, MARROWIN_CA_BUNDLE=certificate[0],
                   MARROWIN_CONNECT_TO=f"::127.0.0.1:{boards.port}")
        for round_number in range(args.rounds):
            rounds.run(args.marrowin, os.path.join(folder, f"data-{round_number}"), env,
                       add_boards, start_scans)
        boards.shutdown()
    rounds.report(f"marrowin serve stopped with SIGTERM during {SCANS} scans of {len(BOARDS)} "
                  f"boards that answer after {args.hold:g} s", "during scans")


if __name__ == "__main__":
    main()
