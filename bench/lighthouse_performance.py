#!/usr/bin/env python3
"""Prints Lighthouse's performance score of web-ready gallery pages beside lazygal's; asserts nothing.

The score is timed on this machine, so a busy moment costs it points: the e2e tests assert
only accessibility, best practices and SEO, and the performance score is read here, with
each run's timings, so that it can be followed over time on a quiet machine.

Makes a gallery of COUNT camera-sized pictures (the shipped samples enlarged by
tests/e2e/make-program-site.sh, repeated under new names up to COUNT) with the program's
defaults, serves it over HTTP from 127.0.0.1 and audits, as a phone, RUNS times each, its
album page and its first picture's own page, printing every score and the median, and the
bytes the phone loaded for its first view (Lighthouse's total byte weight: lazy thumbnails
below the fold are not loaded). In the same sitting it makes a gallery of the same pictures
with lazygal (Debian's package, another project, used only as a yardstick) and audits its
index and first picture's page the same way; a table at the end puts the medians side by
side. The goal is 0.98 or more on every Vistrel page.

    python3 bench/lighthouse_performance.py [--runs 3] [--count 60] [--no-peers]
                                            [--site DIR PAGE...]

Needs a built vistrel (build/vistrel), node with npm (Lighthouse is installed pinned into
build/e2e-tools by tests/e2e/install-tools.sh), Debian's chromium and ImageMagick.
"""

import argparse
import functools
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import urllib.parse
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
E2E = ROOT / "tests" / "e2e"
METRICS = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
           "cumulative-layout-shift", "speed-index"]


class QuietHandler(SimpleHTTPRequestHandler):
    def log_message(self, *_arguments) -> None:
        pass


def serve(site: Path) -> ThreadingHTTPServer:
    server = ThreadingHTTPServer(("127.0.0.1", 0),
                                 functools.partial(QuietHandler, directory=str(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def audit(tools: Path, url: str, report: Path, profile: Path) -> dict:
    subprocess.run(
        ["node", str(tools / "node_modules" / "lighthouse" / "cli" / "index.js"), url, "--quiet",
         "--output=json", f"--output-path={report}", "--only-categories=performance",
         "--form-factor=mobile",
         "--chrome-flags=--headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
         "--disable-background-networking --disable-component-update --disable-sync "
         f"--user-data-dir={profile}"],
        check=True, env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
    return json.loads(report.read_text(encoding="utf-8"))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="audits of each page")
    parser.add_argument("--build", default=str(ROOT / "build"), help="the build folder")
    parser.add_argument("--site", help="an existing gallery to audit instead")
    parser.add_argument("--count", type=int, default=60, help="pictures in the gallery")
    parser.add_argument("--no-peers", action="store_true", help="leave lazygal out")
    parser.add_argument("pages", nargs="*", help="pages of --site (default test0.htm)")
    arguments = parser.parse_args()
    build = Path(arguments.build)
    tools = build / "e2e-tools" / "lighthouse"
    subprocess.run(["bash", str(E2E / "install-tools.sh"), str(tools), "lighthouse"], check=True)

    with tempfile.TemporaryDirectory(prefix="vistrel-lighthouse-") as temp:
        work = Path(temp)
        site = Path(arguments.site) if arguments.site else work / "site"
        pictures = work / "pictures"
        if not arguments.site:
            samples = work / "samples"
            subprocess.run(["bash", str(E2E / "make-program-site.sh"), str(build / "vistrel"),
                            str(ROOT / "appfiles"), str(work / "sample-site"), str(samples)],
                           check=True, stdout=subprocess.DEVNULL)
            made = sorted(samples.glob("*.jpg"))
            pictures.mkdir()
            for number in range(arguments.count):
                shutil.copy(made[number % len(made)], pictures / f"IMG_{number + 1:04d}.jpg")
            subprocess.run([str(build / "vistrel"), "generate", "--web-ready", "--source",
                            str(pictures), "--dest", str(site), "--title", "Holiday"],
                           check=True, stdout=subprocess.DEVNULL)
        first_picture = sorted(p.name for p in site.glob("*.jpg.htm"))[:1]
        galleries = [("vistrel", site, arguments.pages or ["test0.htm"] + first_picture)]
        if not arguments.no_peers and not arguments.site and shutil.which("lazygal"):
            lazygal = work / "lazygal"
            subprocess.run(["lazygal", "--quiet", "-o", str(lazygal), str(pictures)], check=True)
            pages = sorted(p.relative_to(lazygal).as_posix() for p in lazygal.rglob("*.html"))
            index = [p for p in pages if p == "index.html"]
            picture = [p for p in pages if p != "index.html" and not p.startswith("index")][:1]
            galleries.append(("lazygal", lazygal, index + picture))
        elif not arguments.no_peers:
            print("lazygal is not installed (apt-get install lazygal): Vistrel alone")
        medians = []
        for name, folder, pages in galleries:
            server = serve(folder)
            try:
                port = server.server_address[1]
                for page in pages:
                    url = f"http://127.0.0.1:{port}/{urllib.parse.quote(page)}"
                    scores = []
                    weights = []
                    for run in range(1, arguments.runs + 1):
                        report = audit(tools, url, work / f"report-{run}.json",
                                       work / f"profile-{run}")
                        score = report["categories"]["performance"]["score"]
                        scores.append(score)
                        weights.append(report["audits"]["total-byte-weight"]["numericValue"])
                        timings = ", ".join(
                            f"{metric} {report['audits'][metric].get('displayValue', '?')}"
                            for metric in METRICS if metric in report["audits"])
                        print(f"{name} {page} run {run}: performance {score} ({timings})")
                    medians.append((name, page, statistics.median(scores),
                                    statistics.median(weights) / 1024))
                    sys.stdout.flush()
            finally:
                server.shutdown()
        print(f"\nmedian mobile performance of {arguments.runs} runs (load {os.getloadavg()[0]:.1f})")
        print(f"  {'':8} {'page':40} {'score':>6} {'first view KiB':>15}")
        for name, page, median, weight in medians:
            print(f"  {name:8} {page:40} {median:6.2f} {weight:15.0f}")


if __name__ == "__main__":
    main()
