#!/usr/bin/env python3
"""Times classic `vistrel generate` against a plain `cp -r` of the same pictures, side by side.

For COUNT pictures of SIZE_KB and for each of the SMALL_COUNTS numbers of 2 KB pictures, in
one sitting: cp -r and generate into an empty folder; both again into the folder they made
(generate --overwrite); and `vistrel regenerate` of the project against the same cp -r. Prints
the median wall time of each over interleaved runs, the ratio vistrel / cp and Vistrel's peak
memory, so that a gallery ten times as large shows whether memory stays flat. Every command
starts from a settled disk (sync), so that none pays for the writes of the one before.

Into an empty gallery it also times the floor (bench/classic_floor.cpp): the system calls that
make the same files as Vistrel — the copies, and every page and other file at its size — and
nothing else, so that floor / cp shows what making the gallery's extra files costs and
vistrel / floor what the program adds to that.

    python3 bench/generate_vs_copy.py [--count 2000] [--size-kb 300]
                                      [--small-counts 10000,100000] [--runs 3] [--quick]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Start and end of a JPEG stream around random bytes: the program copies pictures without
# decoding them, so only their names and sizes matter here.
JPEG_HEAD = bytes.fromhex("ffd8ffe000104a46494600010100000100010000")
JPEG_TAIL = bytes.fromhex("ffd9")


def make_pictures(folder: Path, count: int, size: int) -> None:
    folder.mkdir(parents=True)
    payload = os.urandom(max(size - len(JPEG_HEAD) - len(JPEG_TAIL), 0))
    for i in range(count):
        # Vary the first bytes so that no two files are the same.
        body = i.to_bytes(4, "big") + payload[4:]
        (folder / f"IMG_{i:05d}.jpg").write_bytes(JPEG_HEAD + body + JPEG_TAIL)


def timed(command: list[str]) -> float:
    """Wall time in seconds of one command."""
    start = time.perf_counter()
    if subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
        sys.exit(f"failed: {' '.join(command)}")
    return time.perf_counter() - start


def peak_memory_kib(command: list[str]) -> int:
    """Peak resident memory of one command, as GNU time reports it.

    A child forked from this Python process would count Python's own pages in its peak, so
    the small `time` program starts the command instead.
    """
    gnu_time = shutil.which("time", path="/usr/bin:/bin")
    if gnu_time is None:
        sys.exit("peak memory needs GNU time: apt-get install time")
    result = subprocess.run([gnu_time, "-f", "%M", *command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1])


def generate(vistrel: Path, source: Path, dest: Path) -> list[str]:
    return [str(vistrel), "generate", "--source", str(source), "--dest", str(dest), "--overwrite"]


def settled() -> None:
    """Writes out what earlier steps left in memory, and finishes their removals, so that no
    command pays for the one before it."""
    subprocess.run(["sync"], check=True)


def measured(command: list[str]) -> tuple[float, int]:
    """Wall seconds and peak resident KiB of one command, from a settled disk."""
    settled()
    start = time.perf_counter()
    peak = peak_memory_kib(command)
    return time.perf_counter() - start, peak


class Row:
    """One case: cp -r and Vistrel on the same tree (and the floor, into an empty gallery),
    the median of the runs and Vistrel's largest peak memory."""

    def __init__(self, label: str):
        self.label, self.copy, self.vistrel, self.floor, self.peak = label, [], [], [], 0

    def add(self, copy: float, vistrel: float, peak: int, floor: float | None = None) -> None:
        self.copy.append(copy)
        self.vistrel.append(vistrel)
        if floor is not None:
            self.floor.append(floor)
        self.peak = max(self.peak, peak)

    def line(self) -> str:
        copy, vistrel = statistics.median(self.copy), statistics.median(self.vistrel)
        text = (f"  {self.label:40s} {copy:7.3f} {vistrel:8.3f} {vistrel / copy:7.2f}"
                f" {self.peak / 1024:8.1f}")
        if self.floor:
            floor = statistics.median(self.floor)
            text += f" {floor:7.3f} {floor / copy:8.2f} {vistrel / floor:9.2f}"
        return text


def other_files(site: Path) -> Path:
    """Lists the sizes and names of the files of the gallery Vistrel made other than its
    picture copies, for the floor to make at the same sizes."""
    listing = site.parent / "other-files.txt"
    lines = []
    for entry in sorted(site.iterdir()):
        if entry.is_file() and not re.fullmatch(r"test\d+\.jpg", entry.name):
            lines.append(f"{entry.stat().st_size} {entry.name}")
    listing.write_text("\n".join(lines) + "\n")
    return listing


def compare(vistrel: Path, source: Path, work: Path, runs: int, label: str,
            floor_program: Path) -> list[Row]:
    """cp -r and generate into an empty folder; again into the folder they made (cp writes
    every file over, generate --overwrite keeps what is up to date); regenerate against the
    same cp. Each pair alternates which goes first."""
    rows = [Row(f"{label}, empty gallery"), Row(f"{label}, generate again"),
            Row(f"{label}, regenerate")]
    copy, site = work / "copy", work / "site"
    for run in range(runs):
        for folder in (copy, site):
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir()
        steps = [("copy", ["cp", "-r", f"{source}/.", str(copy)]),
                 ("vistrel", generate(vistrel, source, site))]
        again = [("copy", ["cp", "-r", f"{source}/.", str(copy)]),
                 ("vistrel", generate(vistrel, source, site))]
        rerun = [("copy", ["cp", "-r", f"{source}/.", str(copy)]),
                 ("vistrel", [str(vistrel), "regenerate", str(site / "test.pdx")])]
        for index, (row, pair) in enumerate(zip(rows, (steps, again, rerun))):
            if run % 2:
                pair.reverse()
            times, peak = {}, 0
            for name, command in pair:
                elapsed, used = measured(command)
                times[name] = elapsed
                peak = used if name == "vistrel" else peak
            floor = None
            if index == 0:
                listing = other_files(site)
                floor_site = work / "floor"
                shutil.rmtree(floor_site, ignore_errors=True)
                floor_site.mkdir()
                floor, _ = measured([str(floor_program), str(source), str(floor_site),
                                     str(listing)])
                shutil.rmtree(floor_site)
            row.add(times["copy"], times["vistrel"], peak, floor)
    for folder in (copy, site):
        shutil.rmtree(folder, ignore_errors=True)
    return rows


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=2000, help="large pictures to time with")
    parser.add_argument("--size-kb", type=int, default=300, help="size of each large picture")
    parser.add_argument("--small-counts", default="10000,100000",
                        help="numbers of small (2 KB) pictures to time with")
    parser.add_argument("--runs", type=int, default=3, help="interleaved runs of each")
    parser.add_argument("--quick", action="store_true",
                        help="a short sitting: a tenth of the pictures, one run")
    parser.add_argument("--vistrel", type=Path, default=ROOT / "build" / "vistrel")
    args = parser.parse_args()
    small_counts = [int(n) for n in args.small_counts.split(",") if n]
    if args.quick:
        args.count, args.runs = max(args.count // 10, 1), 1
        small_counts = [max(n // 10, 1) for n in small_counts]

    if not args.vistrel.exists():
        subprocess.run([str(ROOT / "scripts" / "build.sh")], check=True)
    floor_program = args.vistrel.parent / "bench" / "classic_floor"
    subprocess.run(["cmake", "--build", str(args.vistrel.parent), "--target", "classic_floor"],
                   check=True, stdout=subprocess.DEVNULL)

    rows: list[Row] = []
    with tempfile.TemporaryDirectory(prefix="vistrel-bench-", dir=ROOT / "build") as work:
        work = Path(work)
        cases = [(args.count, args.size_kb * 1024, f"{args.count} x {args.size_kb} KB")]
        cases += [(count, 2048, f"{count} x 2 KB") for count in small_counts]
        for count, size, label in cases:
            source = work / "pictures"
            make_pictures(source, count, size)
            rows += compare(args.vistrel, source, work, args.runs, label, floor_program)
            shutil.rmtree(source)

    load = os.getloadavg()
    print(f"vistrel (classic) against cp -r, median of {args.runs} run(s), "
          f"load {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}, {os.cpu_count()} cores")
    print(f"  {'case':40s} {'cp -r s':>7s} {'vistrel':>8s} {'ratio':>7s} {'peak MiB':>8s}"
          f" {'floor':>7s} {'floor/cp':>8s} {'v/floor':>9s}")
    for row in rows:
        print(row.line())
    print("  (generate again: cp -r writes every file over; generate --overwrite keeps the "
          "copies that are up to date)")


if __name__ == "__main__":
    main()
