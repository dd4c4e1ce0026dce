#!/usr/bin/env python3
"""Times a web-ready `vistrel generate` against its floor and its peers, side by side.

Makes COUNT camera-like JPEGs of 3000x2000 (about 2.5 MB, with EXIF; see
bench/web_ready_pictures.py) and times, in one sitting on the same folder:

- `vistrel generate --web-ready` (two per page: display copies of 1600 and 800, WebP
  thumbnails 379 high in rows, up to four times 505 wide, and twice that), a first run and
  a second one over the unchanged folder;
- the floor (bench/web_ready_floor): the same four copies of each picture made by the same
  libraries in one process, one picture per core, and nothing else;
- lazygal and llgal (from Debian's packages; other projects, used only as yardsticks);
- vipsthumbnail making the display copy and the 2x thumbnail, one process per core.

Prints wall and processor seconds and peak memory of each, then the ratios: Vistrel /
floor, lazygal / Vistrel, llgal / Vistrel and vipsthumbnail / Vistrel. With --stages it also
prints what each libvips call of the floor costs a picture, measured in one process.

    python3 bench/web_ready_vs_peers.py [--count 200] [--no-peers] [--stages]

Needs a built vistrel and floor (build/vistrel, build/bench/web_ready_floor), vips,
vipsthumbnail (libvips-tools) and exiv2, and for the peers Debian's lazygal and llgal
packages: the bench installs whichever is missing with apt-get (as root, or through sudo).
They are yardsticks only, run as programs; nothing of theirs is part of Vistrel, so they
are not among the project's own dependencies (scripts/install-deps.sh).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from typing import NamedTuple

sys.path.insert(0, str(Path(__file__).resolve().parent))
from web_ready_pictures import ROOT, make_pictures  # noqa: E402

PEERS = ["lazygal", "llgal"]
TOOLS = ["libvips-tools", "exiv2"]
DISPLAY, THUMB_WIDTH, THUMB_HEIGHT = 1600, 505, 379
# A run lays pictures out in rows by default: a thumbnail fits the row's height and may be up
# to four times as wide as the box, so the floor and vipsthumbnail get that box.
ROW_THUMB_WIDTH = 4 * THUMB_WIDTH
JPEG_OPTIONS = "Q=82,optimize_coding,strip"


class Measure(NamedTuple):
    wall: float
    cpu: float
    # The largest peak resident memory of the processes, in MiB.
    peak: float


def install(packages: list[str]) -> None:
    missing = [name for name in packages
               if subprocess.run(["dpkg", "-s", name], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode]
    if missing:
        root = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run([*root, "apt-get", "update"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([*root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install",
                        "-y", "--no-install-recommends", *missing], check=True,
                       stdout=subprocess.DEVNULL)


def measured(commands: list[list[str]]) -> Measure:
    """Wall time of commands run side by side, their processor time and largest peak memory,
    each process's own (wait4), so that nothing of this script is counted."""
    start = time.perf_counter()
    running = {subprocess.Popen(command, stdout=subprocess.DEVNULL).pid: command
               for command in commands}
    cpu, peak = 0.0, 0
    while running:
        pid, status, usage = os.wait4(-1, 0)
        command = running.pop(pid, None)
        if command is None:
            continue
        if os.waitstatus_to_exitcode(status):
            sys.exit(f"failed: {' '.join(command)}")
        cpu += usage.ru_utime + usage.ru_stime
        peak = max(peak, usage.ru_maxrss)
    return Measure(time.perf_counter() - start, cpu, peak / 1024)


def vipsthumbnail_commands(files: list[str], out: Path) -> list[list[str]]:
    """The display copy and the 2x thumbnail, one process per core and size."""
    cores = os.cpu_count() or 1
    commands = []
    for core in range(cores):
        share = files[core::cores]
        commands.append(["vipsthumbnail", "-s", f"{DISPLAY}x{DISPLAY}>", "-o",
                         f"{out}/%s.jpg[{JPEG_OPTIONS}]", *share])
        commands.append(["vipsthumbnail", "-s", f"{2 * ROW_THUMB_WIDTH}x{2 * THUMB_HEIGHT}>", "-o",
                         f"{out}/%s@2x.jpg[{JPEG_OPTIONS}]", *share])
    return commands


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=200, help="pictures to time with")
    parser.add_argument("--vistrel", default=str(ROOT / "build" / "vistrel"))
    parser.add_argument("--floor", default=str(ROOT / "build" / "bench" / "web_ready_floor"))
    parser.add_argument("--no-peers", action="store_true",
                        help="leave lazygal and llgal out")
    parser.add_argument("--stages", action="store_true",
                        help="also print what each libvips call of the floor costs")
    arguments = parser.parse_args()
    install(TOOLS + ([] if arguments.no_peers else PEERS))
    if not Path(arguments.floor).exists():
        subprocess.run(["cmake", "--build", str(ROOT / "build"), "--target", "web_ready_floor"],
                       check=True)

    results: dict[str, Measure] = {}
    with tempfile.TemporaryDirectory(prefix="vistrel-peers-") as temp:
        work = Path(temp)
        pictures = work / "pictures"
        make_pictures(pictures, arguments.count)
        files = sorted(str(path) for path in pictures.iterdir())
        site = work / "site"
        generate = [arguments.vistrel, "generate", "--web-ready", "--overwrite", "--source",
                    str(pictures), "--dest", str(site)]

        results["vistrel --web-ready"] = measured([generate])
        results["vistrel, second run"] = measured([generate])
        results["floor"] = measured([[arguments.floor, str(pictures), str(work / "floor"),
                                      str(DISPLAY), str(ROW_THUMB_WIDTH), str(THUMB_HEIGHT)]])
        if not arguments.no_peers:
            results["lazygal"] = measured([["lazygal", "--quiet", "-o", str(work / "lazygal"),
                                            str(pictures)]])
            llgal_dir = work / "llgal"
            shutil.copytree(pictures, llgal_dir)
            results["llgal"] = measured([["llgal", "-d", str(llgal_dir), "--sx", str(DISPLAY),
                                          "--sy", str(DISPLAY)]])
        out = work / "vipsthumbnail"
        out.mkdir()
        results["vipsthumbnail (2 sizes)"] = measured(vipsthumbnail_commands(files, out))
        if arguments.stages:
            subprocess.run([arguments.floor, str(pictures), str(work / "stages"), str(DISPLAY),
                            str(ROW_THUMB_WIDTH), str(THUMB_HEIGHT), "--stages"], check=True)

    print(f"{arguments.count} JPEGs of 3000x2000, {os.cpu_count()} cores; wall s, processor s, "
          "peak MiB")
    for name, result in results.items():
        print(f"  {name:34s} {result.wall:8.2f} {result.cpu:8.2f} {result.peak:8.1f}")
    vistrel = results["vistrel --web-ready"]
    floor = results["floor"]
    print(f"  vistrel / floor                    {vistrel.wall / floor.wall:8.2f} "
          f"{vistrel.cpu / floor.cpu:8.2f}   (aim: processor at most 1.15)")
    for peer in ("lazygal", "llgal", "vipsthumbnail (2 sizes)"):
        if peer in results:
            other = results[peer]
            aim = "   (aim: wall at least 6)" if peer in PEERS else ""
            print(f"  {peer + ' / vistrel':34s} {other.wall / vistrel.wall:8.2f} "
                  f"{other.cpu / vistrel.cpu:8.2f}{aim}")
    print(f"  peak memory of vistrel             {vistrel.peak:8.1f} MiB  (aim: at most 250)")


if __name__ == "__main__":
    main()
