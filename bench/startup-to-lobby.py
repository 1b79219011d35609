#!/usr/bin/env python3
"""Wall time and peak memory of the optimised game's headless start to the lobby's home screen.

Builds the release preset, starts the local game server on a free port (and the consent document on
another loopback port), then starts the game headless
(SDL's dummy drivers, unpaced frames) with a fresh data folder, once per run: the time runs from the
game's start until its log reports the transition into the home screen (Meta -> Builder), and the peak
memory is the game's resident high-water mark (VmHWM) at that moment. The game is stopped there.

    bench/startup-to-lobby.py [--runs N] [--no-build]

Targets: 250 ms and 80 MB; the script says whether the median run meets them (exit code 1 if not).
"""
import argparse
import http.server
import threading
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build/release/app/fablegrove")
SERVER = os.path.join(ROOT, "build/release/tools/localserver/fablegrove-server")
HOME_REACHED = "Transition FINISHED Meta -> Builder"
TARGET_MS = 250.0
TARGET_MB = 80.0
LIMIT_S = 30.0


def start_server(scratch):
    log_path = os.path.join(scratch, "server.log")
    log = open(log_path, "w")
    server = subprocess.Popen([SERVER, "--port", "0", "--assets", os.path.join(ROOT, "assets"),
                               "--data-dir", os.path.join(scratch, "server-data")],
                              stdout=log, stderr=subprocess.STDOUT, cwd=ROOT)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        with open(log_path) as text:
            match = re.search(r"Listening on http://127\.0\.0\.1:(\d+)/", text.read())
        if match:
            return server, int(match.group(1))
        if server.poll() is not None:
            break
        time.sleep(0.02)
    server.kill()
    sys.exit("the local game server did not start:\n" + open(log_path).read())


class ConsentDocument(http.server.BaseHTTPRequestHandler):
    """The consent switch on a loopback port, so the start waits for a reachable document, not a dead host."""

    def do_GET(self):
        body = b'{"consentOnAndroid": false}'
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def one_run(settings, scratch, run):
    data = os.path.join(scratch, f"game-data-{run}")
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    started = time.monotonic()
    game = subprocess.Popen([GAME, "--data-dir", data, "--environment", settings, "--frames", "100000000"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=ROOT, env=environment, text=True)
    try:
        for line in game.stderr:
            if HOME_REACHED in line:
                elapsed_ms = (time.monotonic() - started) * 1000.0
                return elapsed_ms, peak_memory_mb(game.pid)
            if time.monotonic() - started > LIMIT_S:
                break
        sys.exit(f"run {run}: the game did not reach the home screen within {LIMIT_S:.0f} s")
    finally:
        game.send_signal(signal.SIGKILL)
        game.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-build", action="store_true")
    options = parser.parse_args()
    if not options.no_build:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "-j", "3"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
    scratch = tempfile.mkdtemp(prefix="fablegrove-startup-bench-")
    consent = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ConsentDocument)
    threading.Thread(target=consent.serve_forever, daemon=True).start()
    server, port = start_server(scratch)
    try:
        with open(os.path.join(ROOT, "assets/environment.json")) as text:
            settings = json.load(text)
        settings["apiEndpoint"] = f"http://127.0.0.1:{port}/"
        settings["consentConfigEndpoint"] = f"http://127.0.0.1:{consent.server_address[1]}/consent.json"
        settings_path = os.path.join(scratch, "environment.json")
        with open(settings_path, "w") as text:
            json.dump(settings, text)
        runs = [one_run(settings_path, scratch, run) for run in range(options.runs)]
    finally:
        server.terminate()
        server.wait()
        consent.shutdown()
        shutil.rmtree(scratch, ignore_errors=True)
    for index, (ms, mb) in enumerate(runs):
        print(f"run {index + 1}: {ms:7.1f} ms to the home screen, peak memory {mb:6.1f} MB")
    median_ms = statistics.median(ms for ms, _ in runs)
    median_mb = statistics.median(mb for _, mb in runs)
    met = median_ms <= TARGET_MS and median_mb <= TARGET_MB
    print(f"median: {median_ms:.1f} ms (target {TARGET_MS:.0f}), {median_mb:.1f} MB (target {TARGET_MB:.0f}): "
          + ("within the targets" if met else "OVER a target"))
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
