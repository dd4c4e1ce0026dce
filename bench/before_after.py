#!/usr/bin/env python3
"""Times two builds of Vistrel side by side on the same galleries: a baseline (an earlier
commit's build) and the current one, so that a change of the code's shape shows whether it
cost speed or memory.

Runs, interleaved, RUNS times each: a classic `generate` of SMALL tiny pictures into an empty
folder and again over it (--overwrite), `regenerate` of its project, and a web-ready
`generate` of WEB camera-sized pictures into an empty folder and again unchanged. Prints the
median wall time, processor time (user + system) and peak memory of each build, and the ratio
current / baseline.

    python3 bench/before_after.py --baseline ../old/build/vistrel [--current build/vistrel]
                                  [--small 5000] [--web 40] [--runs 5]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_vs_copy import make_pictures as make_tiny_pictures  # noqa: E402
from web_ready_pictures import ROOT, make_pictures as make_camera_pictures  # noqa: E402


def measured(command: list[str]) -> tuple[float, float, float]:
    """Wall seconds, processor seconds and peak MiB of one command, from a settled disk."""
    subprocess.run(["sync"], check=True)
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status):
        sys.exit(f"failed: {' '.join(command)}\n{process.stderr.read().decode()}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def cases(source_small: Path, source_web: Path, work: Path):
    """(label, commands from a build and its own folder, whether the folder starts empty)."""
    def classic(vistrel: str, dest: Path) -> list[str]:
        return [vistrel, "generate", "--source", str(source_small), "--dest", str(dest),
                "--overwrite"]

    def web(vistrel: str, dest: Path) -> list[str]:
        return [vistrel, "generate", "--web-ready", "--source", str(source_web), "--dest",
                str(dest), "--overwrite"]

    return [
        ("classic, empty folder", lambda v, d: classic(v, d / "classic"), True),
        ("classic, again", lambda v, d: classic(v, d / "classic"), False),
        ("regenerate", lambda v, d: [v, "regenerate", str(d / "classic" / "test.pdx")], False),
        ("web-ready, empty folder", lambda v, d: web(v, d / "web"), True),
        ("web-ready, unchanged", lambda v, d: web(v, d / "web"), False),
    ]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--baseline", required=True, help="the earlier build's vistrel")
    parser.add_argument("--current", default=str(ROOT / "build" / "vistrel"))
    parser.add_argument("--small", type=int, default=5000, help="tiny pictures, classic runs")
    parser.add_argument("--web", type=int, default=40, help="camera pictures, web-ready runs")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    builds = {"baseline": str(Path(args.baseline).resolve()),
              "current": str(Path(args.current).resolve())}

    with tempfile.TemporaryDirectory(prefix="vistrel-before-after-") as temp:
        work = Path(temp)
        make_tiny_pictures(work / "small", args.small, 2048)
        make_camera_pictures(work / "web", args.web)
        results = {}
        for label, command, empty in cases(work / "small", work / "web", work):
            for _ in range(args.runs):
                for build, vistrel in builds.items():
                    dest = work / build
                    if empty:
                        shutil.rmtree(dest / ("web" if "web" in label else "classic"),
                                      ignore_errors=True)
                    results.setdefault((label, build), []).append(measured(command(vistrel, dest)))
        print(f"{args.small} tiny pictures (classic), {args.web} camera pictures (web-ready), "
              f"median of {args.runs}")
        columns = f"{'wall s':>8}{'cpu s':>8}{'MiB':>8}"
        print(f"{'':26}{'baseline':>24}{'current':>24}{'current / baseline':>26}")
        print(f"{'':26}{columns}{columns}{'':2}{columns}")
        for label, _, _ in cases(work, work, work):
            row = []
            for build in builds:
                runs = results[(label, build)]
                row.append([statistics.median(r[i] for r in runs) for i in range(3)])
            ratio = [c / b if b else 0 for b, c in zip(*row)]
            print(f"{label:26}" + "".join(f"{v[0]:8.2f}{v[1]:8.2f}{v[2]:8.0f}" for v in row)
                  + f"{ratio[0]:10.2f}{ratio[1]:8.2f}{ratio[2]:8.2f}")


if __name__ == "__main__":
    main()
