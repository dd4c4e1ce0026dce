#!/usr/bin/env python3
"""Times the web-ready picture processor against vipsthumbnail, side by side.

Makes COUNT camera-like JPEGs of 3000x2000 (about 2.5 MB, with EXIF) in a temporary folder.
The processor writes a display copy (long edge 1600), a 2x thumbnail (734x550 box) and a 1x thumbnail (367x275 box) of each;
vipsthumbnail is timed making the display copy and the 2x thumbnail, once as one process
(the usual use) and once as one process per core. Prints the median time of each over
several interleaved runs, the ratios, and the peak memory of the processor and of one
vipsthumbnail process.

    python3 bench/web_ready_pictures.py [--count 200] [--runs 3] [--threads 0]

Needs vips and vipsthumbnail (Debian: libvips-tools), exiv2 and GNU time (Debian: time).
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from typing import NamedTuple

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_vs_copy import peak_memory_kib  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
JPEG_OPTIONS = "Q=82,optimize_coding,strip"
DISTINCT = 8


class Times(NamedTuple):
    wall: float
    cpu: float

    def __add__(self, other: "Times") -> "Times":
        return Times(self.wall + other.wall, self.cpu + other.cpu)


def vips(*arguments: str) -> None:
    subprocess.run(["vips", *arguments], check=True)


# What a camera writes beside the pixels, set with exiv2: maker, model, exposure, the time and
# the place it was taken.
CAMERA_EXIF = [
    "set Exif.Image.Make Canon",
    "set Exif.Image.Model Canon EOS 80D",
    "set Exif.Image.Orientation 1",
    "set Exif.Image.Software Firmware Version 1.0.2",
    "set Exif.Photo.DateTimeOriginal 2023:06:01 12:00:00",
    "set Exif.Photo.ExposureTime 1/250",
    "set Exif.Photo.FNumber 56/10",
    "set Exif.Photo.ISOSpeedRatings 200",
    "set Exif.Photo.FocalLength 35/1",
    "set Exif.GPSInfo.GPSLatitudeRef N",
    "set Exif.GPSInfo.GPSLatitude 48/1 51/1 2400/100",
    "set Exif.GPSInfo.GPSLongitudeRef E",
    "set Exif.GPSInfo.GPSLongitude 2/1 21/1 300/100",
]


def make_pictures(folder: Path, count: int) -> None:
    """A few distinct camera-like pictures (smooth shapes and sensor grain, 3000x2000, quality
    92 with 4:2:0 chroma, about 2.5 MB, with camera EXIF), copied to count names."""
    if shutil.which("exiv2") is None:
        sys.exit("exiv2 is missing: apt-get install exiv2")
    folder.mkdir(parents=True)
    work = folder.parent / "making"
    work.mkdir()
    for seed in range(DISTINCT):
        bands = []
        for band in range(3):
            shapes, grain, lifted, mixed = (str(work / f"{name}{band}.v")
                                            for name in ("s", "g", "l", "m"))
            vips("perlin", shapes, "3000", "2000", "--cell-size", "300",
                 "--seed", str(seed * 3 + band))
            vips("gaussnoise", grain, "3000", "2000", "--sigma", "15", "--mean", "0",
                 "--seed", str(seed * 3 + band + 100))
            vips("linear", shapes, lifted, "110", "128")
            vips("add", lifted, grain, mixed)
            bands.append(mixed)
        joined, picture = str(work / "joined.v"), str(work / "picture.v")
        vips("bandjoin", " ".join(bands), joined)
        vips("cast", joined, picture, "uchar")
        base = work / f"base{seed}.jpg"
        vips("copy", picture, f"{base}[Q=92,subsample_mode=on]", "--interpretation", "srgb")
        subprocess.run(["exiv2", *(f"-M{line}" for line in CAMERA_EXIF), str(base)], check=True)
    for i in range(count):
        shutil.copyfile(work / f"base{i % DISTINCT}.jpg", folder / f"IMG_{i:04d}.jpg")
    shutil.rmtree(work)


def children_cpu() -> float:
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed_together(commands: list[list[str]], env: dict | None = None) -> Times:
    """Wall and processor time in seconds of commands run side by side."""
    start, cpu = time.perf_counter(), children_cpu()
    running = [subprocess.Popen(command, stdout=subprocess.DEVNULL, env=env)
               for command in commands]
    if any(process.wait() for process in running):
        sys.exit(f"failed: {' '.join(commands[0])}")
    return Times(time.perf_counter() - start, children_cpu() - cpu)


def timed(command: list[str]) -> Times:
    return timed_together([command])


def thumbnail_commands(files: list[str], dest: Path) -> list[list[str]]:
    """vipsthumbnail making the display copy and the 2x thumbnail of files."""
    return [["vipsthumbnail", "-s", "1600x1600>", "-o", f"{dest}/%s.jpg[{JPEG_OPTIONS}]", *files],
            ["vipsthumbnail", "-s", "734x550>", "-o", f"{dest}/%s@2x.jpg[{JPEG_OPTIONS}]",
             *files]]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=200, help="pictures to time with")
    parser.add_argument("--runs", type=int, default=3, help="interleaved runs of each")
    parser.add_argument("--threads", type=int, default=0,
                        help="pictures the processor works on at once (0: one per core)")
    parser.add_argument("--vips-threads", type=int, default=0,
                        help="threads inside each picture (0: the processor's choice)")
    parser.add_argument("--driver", type=Path,
                        default=ROOT / "build" / "bench" / "picture_processor_bench")
    args = parser.parse_args()

    for tool in ("vips", "vipsthumbnail"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing: apt-get install libvips-tools")
    if not args.driver.exists():
        subprocess.run(["cmake", "--build", str(ROOT / "build"), "--target",
                        "picture_processor_bench"], check=True)

    cores = os.cpu_count() or 1
    single = dict(os.environ, VIPS_CONCURRENCY="1")
    with tempfile.TemporaryDirectory(prefix="vistrel-bench-") as work:
        work = Path(work)
        source = work / "pictures"
        make_pictures(source, args.count)
        files = sorted(str(path) for path in source.iterdir())
        run = 0

        def fresh() -> Path:
            nonlocal run
            run += 1
            folder = work / f"out{run}"
            folder.mkdir()
            return folder

        def driver() -> list[str]:
            command = [str(args.driver), str(source), str(fresh()), str(args.threads)]
            return command + ([str(args.vips_threads)] if args.vips_threads else [])

        ours, reference, parallel = [], [], []
        for _ in range(args.runs):
            ours.append(timed(driver()))
            dest = fresh()
            display, thumb2x = thumbnail_commands(files, dest)
            reference.append(timed(display) + timed(thumb2x))
            dest = fresh()
            chunks = [thumbnail_commands(files[i::cores], dest) for i in range(cores)]
            parallel.append(timed_together([chunk[0] for chunk in chunks], single) +
                            timed_together([chunk[1] for chunk in chunks], single))

        def median(times: list[Times]) -> Times:
            return Times(statistics.median(t.wall for t in times),
                         statistics.median(t.cpu for t in times))

        mine = median(ours)
        print(f"{args.count} pictures of 3000x2000, {cores} cores, median of {args.runs} runs; "
              "wall and processor seconds, ratios of the processor's to each")
        print(f"  processor (display, 2x, 1x)           {mine.wall:7.2f} {mine.cpu:7.2f}")
        for name, times in (("vipsthumbnail (display, 2x)", reference),
                            (f"vipsthumbnail x{cores} (display, 2x)", parallel)):
            other = median(times)
            print(f"  {name:38} {other.wall:7.2f} {other.cpu:7.2f}   ratio "
                  f"{mine.wall / other.wall:.2f} {mine.cpu / other.cpu:.2f}")
        reference_peak = max(peak_memory_kib(command)
                             for command in thumbnail_commands(files, fresh()))
        print(f"  peak memory: processor {peak_memory_kib(driver()) // 1024} MiB, "
              f"vipsthumbnail {reference_peak // 1024} MiB")


if __name__ == "__main__":
    main()
