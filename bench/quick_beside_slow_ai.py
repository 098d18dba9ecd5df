"""How promptly a quick command answers while AI calls wait on a slow
provider: pipeline_counts through `marrowin serve`, once with nothing else
running and once with 2 x cores evaluate_job calls outstanding against a
loopback stand-in for the AI provider (OpenAI-compatible, as a local Ollama
server is reached) that answers each request after 15 seconds. Each round
times both on a fresh server, alone first; the ratio loaded/alone is taken
round by round.

    python3 bench/quick_beside_slow_ai.py [--rounds 3] [--delay 15] [--marrowin build/bin/marrowin]
"""

import argparse
import json
import os
import statistics

from serve_process import ServeProcess
from slow_server import SlowServer
from whole_process import report, repository_root, scratch_folder

ALONE_SAMPLES = 5
# What the evaluations get back is of no interest here.
ANSWER = json.dumps({"model": "slow", "choices": [{"message": {"content": "{}"}}]}).encode()


def prepare(server, provider_port):
    """A provider that takes no key, a profile and one job; answers the
    job's id."""
    server.invoke("save_ai_settings", {"config": {"provider": "ollama", "model": "slow",
                                                  "base_url": f"http://127.0.0.1:{provider_port}/v1"}})
    server.invoke("save_profile", {"profile": {"name": "Ada", "skills": ["SQL"]}})
    envelope, _, _ = server.call("add_job_manual", {"job": {"url": "https://example.com/jobs/1",
                                                            "company": "Acme", "title": "Engineer",
                                                            "description": "x" * 200}})
    return envelope["ok"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--delay", type=float, default=15.0, help="seconds the provider holds a request")
    parser.add_argument("--marrowin", default=os.path.join(repository_root(), "build/bin/marrowin"))
    args = parser.parse_args()
    evaluations = 2 * os.cpu_count()

    provider = SlowServer(args.delay, ANSWER)
    alone_times, loaded_times, ratios, waiting = [], [], [], []
    with scratch_folder() as folder:
        for round_number in range(args.rounds):
            server = ServeProcess(args.marrowin, os.path.join(folder, f"data-{round_number}"))
            try:
                job_id = prepare(server, provider.port)
                server.invoke("pipeline_counts")  # warms the connection and the statements
                alone = statistics.median(server.invoke("pipeline_counts")[0] for _ in range(ALONE_SAMPLES))
                before = provider.arrived
                threads = server.call_in_background("evaluate_job", {"jobId": job_id}, evaluations)
                provider.wait_until_still()
                waiting.append(provider.arrived - before)
                loaded, _ = server.invoke("pipeline_counts")
                for thread in threads:
                    thread.join()
            finally:
                server.stop()
            alone_times.append(alone)
            loaded_times.append(loaded)
            ratios.append(loaded / alone)
    provider.shutdown()
    report(f"pipeline_counts through marrowin serve, {evaluations} evaluate_job calls outstanding "
           f"on a provider answering after {args.delay:g} s "
           f"(requests waiting at the provider per round: {waiting})",
           "with evaluations", f"alone (median of {ALONE_SAMPLES})", loaded_times, alone_times, ratios)


if __name__ == "__main__":
    main()
