#!/usr/bin/env python3
"""Times `vistrel generate` against a plain `cp` of the same pictures, side by side.

Prints the median time of each over several interleaved runs and their ratio, then the
peak memory of `vistrel generate` for two gallery sizes, to show whether memory stays flat
as the number of pictures grows.

    python3 bench/generate_vs_copy.py [--count 2000] [--size-kb 300] [--runs 5]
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


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=2000, help="pictures to time with")
    parser.add_argument("--size-kb", type=int, default=300, help="size of each picture")
    parser.add_argument("--runs", type=int, default=5, help="interleaved runs of each")
    parser.add_argument("--memory-counts", default="2000,10000",
                        help="gallery sizes whose peak memory is compared")
    parser.add_argument("--vistrel", type=Path, default=ROOT / "build" / "vistrel")
    args = parser.parse_args()

    if not args.vistrel.exists():
        subprocess.run([str(ROOT / "scripts" / "build.sh")], check=True)

    with tempfile.TemporaryDirectory(prefix="vistrel-bench-", dir=ROOT / "build") as work:
        work = Path(work)
        source = work / "pictures"
        make_pictures(source, args.count, args.size_kb * 1024)

        copy_times, generate_times = [], []
        for run in range(args.runs):
            for target in ("copy", "site"):
                shutil.rmtree(work / target, ignore_errors=True)
            (work / "copy").mkdir()
            (work / "site").mkdir()
            # Alternate which goes first so that neither always meets a warmer cache.
            steps = [("copy", ["cp", "-r", f"{source}/.", str(work / "copy")]),
                     ("generate", generate(args.vistrel, source, work / "site"))]
            if run % 2:
                steps.reverse()
            for name, command in steps:
                elapsed = timed(command)
                (copy_times if name == "copy" else generate_times).append(elapsed)

        copy_median = statistics.median(copy_times)
        generate_median = statistics.median(generate_times)
        print(f"{args.count} pictures of {args.size_kb} KB, median of {args.runs} runs")
        print(f"  cp -r              {copy_median:8.3f} s")
        print(f"  vistrel generate   {generate_median:8.3f} s")
        print(f"  ratio generate/cp  {generate_median / copy_median:8.2f}")

        peaks = []
        for count in (int(n) for n in args.memory_counts.split(",")):
            folder = work / f"small{count}"
            make_pictures(folder, count, 2048)
            peak = peak_memory_kib(generate(args.vistrel, folder, work / f"site{count}"))
            peaks.append((count, peak))
            shutil.rmtree(folder)
            shutil.rmtree(work / f"site{count}")
        print("Peak memory of vistrel generate")
        for count, peak in peaks:
            print(f"  {count:6d} pictures  {peak / 1024:8.1f} MiB")
        print(f"  ratio {peaks[-1][0]}/{peaks[0][0]} pictures  {peaks[-1][1] / peaks[0][1]:8.2f}")


if __name__ == "__main__":
    main()
