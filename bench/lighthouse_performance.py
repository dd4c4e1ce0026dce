#!/usr/bin/env python3
"""Prints Lighthouse's performance score of web-ready gallery pages beside lazygal's; asserts nothing.

The score is timed on this machine, so a busy moment costs it points: the e2e tests assert
only accessibility, best practices and SEO, and the performance score is read here, with
each run's timings, so that it can be followed over time on a quiet machine.

Makes the gallery the e2e tests audit (tests/e2e/make-program-site.sh: the shipped samples
enlarged to camera size, 12 to a page, made by the program itself), serves it over HTTP from
127.0.0.1 and audits its first gallery page and its table of contents as a phone, RUNS times
each, printing every score and the median: its table of contents, its first gallery page and
its first picture's own page. In the same sitting it makes a gallery of the same pictures
with lazygal (Debian's package, another project, used only as a yardstick) and audits its
index, first page and first picture's page the same way; a table at the end puts the medians
side by side. The goal is 0.98 or more on every Vistrel page.

    python3 bench/lighthouse_performance.py [--runs 3] [--no-peers] [--site DIR PAGE...]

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
    parser.add_argument("--no-peers", action="store_true", help="leave lazygal out")
    parser.add_argument("pages", nargs="*", help="pages of --site (default test1.htm test0.htm)")
    arguments = parser.parse_args()
    build = Path(arguments.build)
    tools = build / "e2e-tools" / "lighthouse"
    subprocess.run(["bash", str(E2E / "install-tools.sh"), str(tools), "lighthouse"], check=True)

    with tempfile.TemporaryDirectory(prefix="vistrel-lighthouse-") as temp:
        work = Path(temp)
        site = Path(arguments.site) if arguments.site else work / "site"
        pictures = work / "pictures"
        if not arguments.site:
            subprocess.run(["bash", str(E2E / "make-program-site.sh"), str(build / "vistrel"),
                            str(ROOT / "appfiles"), str(site), str(pictures)], check=True,
                           stdout=subprocess.DEVNULL)
        first_picture = sorted(p.name for p in site.glob("*.jpg.htm"))[:1]
        galleries = [("vistrel", site, arguments.pages or ["test0.htm", "test1.htm"] + first_picture)]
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
                    for run in range(1, arguments.runs + 1):
                        report = audit(tools, url, work / f"report-{run}.json",
                                       work / f"profile-{run}")
                        score = report["categories"]["performance"]["score"]
                        scores.append(score)
                        timings = ", ".join(
                            f"{metric} {report['audits'][metric].get('displayValue', '?')}"
                            for metric in METRICS if metric in report["audits"])
                        print(f"{name} {page} run {run}: performance {score} ({timings})")
                    medians.append((name, page, statistics.median(scores)))
                    sys.stdout.flush()
            finally:
                server.shutdown()
        print(f"\nmedian mobile performance of {arguments.runs} runs (load {os.getloadavg()[0]:.1f})")
        for name, page, median in medians:
            print(f"  {name:8} {page:40} {median:.2f}")


if __name__ == "__main__":
    main()
