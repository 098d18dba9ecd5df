"""The script bundle as a browser fetches it from `marrowin serve`: the time
to the first byte of the answer with the Accept-Encoding that Chromium sends,
against the same request that accepts only `identity`. The two alternate on
one server, so each pair shares the machine's state of the moment; a fresh
server per round.

    python3 bench/page_files_through_serve.py [--rounds 5] [--pairs 9] [--build build]
"""

import argparse
import os
import re

from serve_process import CHROMIUM_ACCEPT_ENCODING, ServeProcess
from whole_process import in_turn, report, repository_root, scratch_folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--pairs", type=int, default=9, help="pairs per server")
    parser.add_argument("--build", default=os.path.join(repository_root(), "build"))
    args = parser.parse_args()
    marrowin = os.path.join(args.build, "bin/marrowin")

    chromium_times, identity_times, ratios = [], [], []
    sizes = {}
    with scratch_folder() as folder:
        for round_number in range(args.rounds):
            server = ServeProcess(marrowin, os.path.join(folder, f"data-{round_number}"))
            try:
                _, index = server.get("/", "identity")
                bundle = re.search(rb'src="(/assets/[^"]+\.js)"', index).group(1).decode()

                def fetch(encoding):
                    first_byte, data = server.get(bundle, encoding)
                    sizes[encoding] = len(data)
                    return first_byte

                a, b, r = in_turn(args.pairs, lambda: fetch(CHROMIUM_ACCEPT_ENCODING),
                                  lambda: fetch("identity"))
            finally:
                server.stop()
            chromium_times += a
            identity_times += b
            ratios += r
    report(f"script bundle's first byte through marrowin serve ({sizes[CHROMIUM_ACCEPT_ENCODING] / 1e3:.0f} kB "
           f"on the wire for Chromium, {sizes['identity'] / 1e3:.0f} kB for identity)",
           "Chromium's encodings", "identity", chromium_times, identity_times, ratios)


if __name__ == "__main__":
    main()
