"""How long `marrowin serve` takes to stop (SIGTERM) while the typesetting
worker lays out a large resume preview (resume_render of a sample resume
grown to many roles, some 20 seconds of typesetting), against stopping the
same server with nothing running. Each round starts a server, stops it
idle, starts it again on the same data and stops it during the preview;
the ratio is taken round by round. How each stop ended is printed too: 0 is
a clean exit, a negative status the signal that killed the process.

    python3 bench/stop_during_render.py [--rounds 5] [--roles 1500] [--lead 3] [--build build]

`--lead` is the seconds between the call and the stop, long enough for the
worker to start and take the document; `--marrowin` times another build's
program (an installed tree, say) with this build's inputs.
"""

import argparse
import json
import os
import time

from serve_process import StopRounds
from whole_process import repository_root, run_timed, scratch_folder


def large_resume(inputs, folder, roles):
    resume_file = os.path.join(folder, "resume.json")
    run_timed([inputs, "sample-resume", resume_file])
    with open(resume_file) as f:
        doc = json.load(f)
    role = doc["experience"][0]
    doc["experience"] = [
        dict(role, company=f"Company {i}",
             bullets=[f"Bullet {j} of role {i}, with words enough to fill a line of the page."
                      for j in range(6)])
        for i in range(roles)]
    return {"doc": doc, "template": "clean"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--roles", type=int, default=1500)
    parser.add_argument("--lead", type=float, default=3.0, help="seconds from the call to the stop")
    parser.add_argument("--build", default=os.path.join(repository_root(), "build"))
    parser.add_argument("--marrowin", help="the program to time (default: the build's)")
    args = parser.parse_args()
    marrowin = args.marrowin or os.path.join(args.build, "bin/marrowin")
    inputs = os.path.join(args.build, "bin/marrowin_bench_inputs")

    def start_preview(server):
        threads = server.call_in_background("resume_render", call, 1)
        time.sleep(args.lead)
        return threads

    rounds = StopRounds()
    with scratch_folder() as folder:
        call = large_resume(inputs, folder, args.roles)
        for round_number in range(args.rounds):
            rounds.run(marrowin, os.path.join(folder, f"data-{round_number}"), None,
                       lambda server: None, start_preview)
    rounds.report(f"marrowin serve stopped with SIGTERM {args.lead:g} s into the preview of a "
                  f"resume of {args.roles} roles", "during the preview")


if __name__ == "__main__":
    main()
