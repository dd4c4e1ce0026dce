#!/usr/bin/env python3
"""Times the clips of a web-ready `vistrel generate --videos` against the `ffmpeg` command.

Makes COUNT test clips with `ffmpeg -f lavfi` (a mix a phone and a camera write: 1080p
H.264 with AAC, a portrait 1080p H.264 stored sideways with a 90 degree rotation, 720p VP9
with Opus in WebM, VGA Motion-JPEG with PCM in QuickTime, each SECONDS long; none of them
plays as it is, so every one is encoded) and times, in one sitting on the same folder:

- `vistrel generate --web-ready --videos --keep-names`: the web copies (H.264 CRF 23 preset
  fast, yuv420p, AAC, faststart, long edge at most 1600, upright), the poster frames and
  their thumbnails, and the pages; then a second run over the unchanged folder;
- the `ffmpeg` command doing the same scaling and encoding settings, one clip after another,
  and taking the poster frame a second in: what a gallery that shells out to ffmpeg runs.

Prints wall and processor seconds of each and the ratio Vistrel / ffmpeg.

    python3 bench/clips_vs_ffmpeg.py [--count 8] [--seconds 10]

Needs a built vistrel (build/vistrel) and the ffmpeg program.
"""

import argparse
import os
import resource
import shutil
import subprocess
import tempfile
import time
from pathlib import Path
from typing import NamedTuple

ROOT = Path(__file__).resolve().parent.parent
DISPLAY = 1600

# (name, ffmpeg arguments that make it from SECONDS and a clip number); sizes as stored.
KINDS = [
    ("camera{}.mp4", "testsrc2=size=1920x1080:rate=30", "sine=frequency=440",
     ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"]),
    ("phone{}.mp4", "testsrc2=size=1920x1080:rate=30", "sine=frequency=660",
     ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
      "-metadata:s:v:0", "rotate=90"]),
    ("sea{}.webm", "testsrc2=size=1280x720:rate=30", "sine=frequency=330",
     ["-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus"]),
    ("old{}.mov", "testsrc2=size=640x480:rate=30", "sine=frequency=220",
     ["-c:v", "mjpeg", "-c:a", "pcm_s16le"]),
]


class Measure(NamedTuple):
    wall: float
    cpu: float


def timed(commands: list[list[str]]) -> Measure:
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return Measure(wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)


def make_clips(folder: Path, count: int, seconds: float) -> list[Path]:
    clips = []
    for number in range(count):
        name, video, sound, encoding = KINDS[number % len(KINDS)]
        path = folder / name.format(number)
        stored = path.with_suffix(".stored" + path.suffix)
        rotate = "-metadata:s:v:0" in encoding
        first = [a for a in encoding if a not in ("-metadata:s:v:0", "rotate=90")]
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y",
                        "-f", "lavfi", "-i", f"{video}:duration={seconds}",
                        "-f", "lavfi", "-i", f"{sound}:duration={seconds}",
                        *first, str(stored if rotate else path)], check=True)
        if rotate:
            # Stream copy is where ffmpeg 5 turns the rotate tag into a display matrix.
            subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", str(stored),
                            "-c", "copy", "-metadata:s:v:0", "rotate=90", str(path)], check=True)
            stored.unlink()
        clips.append(path)
    return clips


def ffmpeg_commands(clips: list[Path], out: Path) -> list[list[str]]:
    # The same fit as Vistrel's: long edge at most DISPLAY, never enlarged, even sides;
    # ffmpeg turns rotated clips upright by itself.
    fit = (f"scale=w='if(gte(iw,ih),min(iw,{DISPLAY}),-2)':h='if(gte(iw,ih),-2,min(ih,{DISPLAY}))'"
           ":flags=bicubic,format=yuv420p")
    commands = []
    for clip in clips:
        copy = out / (clip.stem + ".mp4")
        commands.append(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", str(clip), "-vf", fit,
                         "-c:v", "libx264", "-preset", "fast", "-crf", "23", "-c:a", "aac",
                         "-b:a", "128k", "-map_metadata", "-1", "-movflags", "+faststart",
                         str(copy)])
        commands.append(["ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", "1", "-i", str(copy),
                         "-frames:v", "1", "-q:v", "2", str(out / (clip.stem + ".jpg"))])
    return commands


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    vistrel = ROOT / "build" / "vistrel"
    if not vistrel.exists() or shutil.which("ffmpeg") is None:
        raise SystemExit("needs build/vistrel and the ffmpeg program")

    with tempfile.TemporaryDirectory(prefix="vistrel-clips-") as work:
        work_path = Path(work)
        source = work_path / "clips"
        source.mkdir()
        clips = make_clips(source, args.count, args.seconds)
        size = sum(clip.stat().st_size for clip in clips) / 1e6
        print(f"{len(clips)} clips of {args.seconds:g} s, {size:.1f} MB, on {os.cpu_count()} cores")

        site = work_path / "site"
        generate = [str(vistrel), "generate", "--source", str(source), "--dest", str(site),
                    "--web-ready", "--videos", "--keep-names", "--overwrite"]
        first = timed([generate])
        again = timed([generate])
        out = work_path / "ffmpeg"
        out.mkdir()
        command = timed(ffmpeg_commands(clips, out))

    print(f"{'':34} {'wall s':>8} {'cpu s':>8}")
    for label, measure in [("vistrel generate --videos", first),
                           ("vistrel, unchanged re-run", again),
                           ("ffmpeg command, clip after clip", command)]:
        print(f"{label:34} {measure.wall:8.2f} {measure.cpu:8.2f}")
    print(f"vistrel / ffmpeg (wall): {first.wall / command.wall:.2f}")


if __name__ == "__main__":
    main()
