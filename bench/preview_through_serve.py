"""The live preview as the page gets it: resume_render through `marrowin
serve`, over its loopback HTTP bridge. Each round starts a fresh server and
asks for the preview of the same one-page resume several times: the first
answer (cold) includes starting the typesetting worker, the later ones
(warm) are what every edit costs. The pairs are (warm, cold) of one server.

    python3 bench/preview_through_serve.py [--rounds 7] [--warm 5] [--build build]
"""

import argparse
import json
import os
import statistics

from serve_process import ServeProcess
from whole_process import report, repository_root, run_timed, scratch_folder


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
            server = ServeProcess(marrowin, os.path.join(folder, f"data-{round_number}"))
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
