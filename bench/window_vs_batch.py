#!/usr/bin/env python3
"""Times a run from the window against `vistrel generate` on the same camera-sized JPEGs.

The window run is the whole program started without arguments on Qt's offscreen platform,
with VISTREL_GENERATE_ON_START set so that it presses "Generate Web Site" itself; it shows
every picture in its preview and ends after the run, as it does for a user. Both runs make
the default gallery of a private copy of the program's folder, whose "sample images" hold
the pictures, into an emptied "testweb". Prints the median of interleaved runs of each and
their ratio (the window run should stay within 1.5 times the batch run).

    python3 bench/window_vs_batch.py [--build build] [--count 150] [--runs 5]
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


def make_pictures(folder: Path, count: int, width: int, height: int) -> None:
    """Photo-like JPEGs of a camera's size (plasma fractals with sensor-like noise, about
    7 MB each): a few different ones, copied under every name."""
    convert = shutil.which("convert")
    if convert is None:
        sys.exit("making the pictures needs ImageMagick: apt-get install imagemagick")
    folder.mkdir(parents=True)
    originals = []
    for seed in range(3):
        picture = folder.parent / f"original{seed}.jpg"
        subprocess.run([convert, "-seed", str(seed + 1), "-size", f"{width}x{height}",
                        "plasma:fractal", "-attenuate", "0.4", "+noise", "Gaussian", "-quality", "92",
                        str(picture)], check=True)
        originals.append(picture)
    for i in range(count):
        shutil.copyfile(originals[i % len(originals)], folder / f"IMG_{i:05d}.jpg")


def make_app_folder(build: Path, app: Path, pictures: Path) -> None:
    """The executable, its modules and data files, with the pictures as its samples."""
    app.mkdir()
    for entry in build.iterdir():
        if entry.is_file() and not entry.name.startswith(("CMake", "Makefile", "cmake_",
                                                          "compile_", "CTest", "Dart")):
            shutil.copy2(entry, app / entry.name)
    (app / "sample images").symlink_to(pictures)


def fresh_destination(app: Path) -> None:
    shutil.rmtree(app / "testweb", ignore_errors=True)
    (app / "testweb").mkdir()


def timed(command: list[str], env: dict[str, str]) -> float:
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    elapsed = time.perf_counter() - start
    if result.returncode:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr}")
    return elapsed


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--count", type=int, default=150)
    parser.add_argument("--width", type=int, default=4000)
    parser.add_argument("--height", type=int, default=3000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    build = args.build.resolve()
    if not (build / "vistrel").exists() or not (build / "vistrel_window.so").exists():
        sys.exit(f"no vistrel with its window module in {build}: build it first")

    with tempfile.TemporaryDirectory(prefix="vistrel-window-bench-") as temp:
        temp = Path(temp)
        pictures = temp / "pictures"
        print(f"making {args.count} JPEGs of {args.width}x{args.height} ...", flush=True)
        make_pictures(pictures, args.count, args.width, args.height)
        app = temp / "app"
        make_app_folder(build, app, pictures)
        vistrel = str(app / "vistrel")

        # The finished gallery would open in a browser: a stand-in opener does nothing.
        stubs = temp / "bin"
        stubs.mkdir()
        opener = stubs / "xdg-open"
        opener.write_text("#!/bin/sh\nexit 0\n")
        opener.chmod(0o755)
        env = dict(os.environ, PATH=f"{stubs}:{os.environ['PATH']}", QT_QPA_PLATFORM="offscreen",
                   VISTREL_GENERATE_ON_START="1", XDG_RUNTIME_DIR=str(temp))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)

        commands = {
            "vistrel generate": [vistrel, "generate", "--overwrite"],
            "window run": [vistrel],
        }
        times: dict[str, list[float]] = {name: [] for name in commands}
        # One untimed run of each warms the file cache and the loader.
        for run in range(args.runs + 1):
            for name, command in commands.items():
                fresh_destination(app)
                elapsed = timed(command, env)
                if name == "window run" and not (app / "testweb" / "test0.htm").exists():
                    sys.exit("the window run made no gallery")
                if run > 0:
                    times[name].append(elapsed)

        print(f"{args.count} JPEGs of {args.width}x{args.height}, median of {args.runs} runs:")
        medians = {name: statistics.median(values) for name, values in times.items()}
        for name, median in medians.items():
            print(f"  {name:<18} {median:7.3f} s")
        ratio = medians["window run"] / medians["vistrel generate"]
        print(f"  window / batch     {ratio:7.2f}  (target <= 1.5)")


if __name__ == "__main__":
    main()
