#!/usr/bin/env python3
"""Times `vistrel generate --albums` over a tree of albums against `cp -r` and `ffmpeg`.

Two parts, timed separately in one sitting:

- classic: COUNT small pictures spread over ALBUMS folders (a tree three levels deep). Prints
  side by side `cp -r` of the tree and classic `vistrel generate --albums` of it into an empty
  folder; both again into the folder they made (cp writes every file over, generate
  --overwrite keeps what is up to date); `vistrel regenerate --per-page 6` of the project; and
  the peak memory of generate and regenerate;
- clips: CLIPS short clips (bench/clips_vs_ffmpeg.py makes them) spread over four albums, and
  `vistrel generate --albums --web-ready --videos` of them against the `ffmpeg` command making
  the same copies and poster frames one clip after another, and `cp -r` of the clips.

Every command starts from a settled disk (sync), so that none pays for the one before.

    python3 bench/albums_vs_copy.py [--count 100000] [--albums 5000] [--size-kb 4]
                                    [--clips 20] [--clip-seconds 3] [--quick]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from clips_vs_ffmpeg import ffmpeg_commands, make_clips  # noqa: E402
from clips_vs_ffmpeg import timed as timed_with_cpu  # noqa: E402
from generate_vs_copy import JPEG_HEAD, JPEG_TAIL, ROOT, measured, settled  # noqa: E402


def make_tree(top: Path, count: int, albums: int, size: int) -> None:
    """Albums as top/yYYYY/mMM/aNNNNN, pictures dealt out evenly, a few at the top too."""
    body = bytes(max(size - len(JPEG_HEAD) - len(JPEG_TAIL), 4))
    folders = []
    for index in range(albums):
        folder = top / f"y{index % 10:04d}" / f"m{index % 100:02d}" / f"a{index:05d}"
        folder.mkdir(parents=True, exist_ok=True)
        folders.append(folder)
    for i in range(count):
        folder = folders[i % albums]
        (folder / f"IMG_{i:06d}.jpg").write_bytes(JPEG_HEAD + i.to_bytes(4, "big") + body + JPEG_TAIL)


def classic_part(args: argparse.Namespace, work: Path) -> None:
    tree = work / "tree"
    make_tree(tree, args.count, args.albums, args.size_kb * 1024)
    generate = [str(args.vistrel), "generate", "--albums", "--source", str(tree), "--dest"]
    site, copy = work / "site", work / "copy"
    regenerate = [str(args.vistrel), "regenerate", str(site / "test.pdx"), "--per-page", "6"]
    copy_command = ["cp", "-r", f"{tree}/.", str(copy)]
    copy.mkdir()
    copy_time, _ = measured(copy_command)
    generate_time, generate_peak = measured(generate + [str(site)])
    copy_again, _ = measured(copy_command)
    again_time, again_peak = measured(generate + [str(site), "--overwrite"])
    regenerate_time, regenerate_peak = measured(regenerate)
    for folder in (copy, site, tree):
        shutil.rmtree(folder)
    settled()

    print(f"{args.count} pictures of {args.size_kb} KB in {args.albums} albums, classic")
    print(f"  {'':36s} {'cp -r s':>8s} {'vistrel':>8s} {'ratio':>7s} {'peak MiB':>8s}")
    for label, cp_time, vistrel_time, peak in [
            ("generate --albums, empty gallery", copy_time, generate_time, generate_peak),
            ("generate again (cp over its copy)", copy_again, again_time, again_peak),
            ("regenerate --per-page 6", copy_again, regenerate_time, regenerate_peak)]:
        print(f"  {label:36s} {cp_time:8.2f} {vistrel_time:8.2f} {vistrel_time / cp_time:7.2f}"
              f" {peak / 1024:8.1f}")


def clip_part(args: argparse.Namespace, work: Path) -> None:
    made = work / "made"
    made.mkdir()
    clips = make_clips(made, args.clips, args.clip_seconds)
    tree = work / "clip-tree"
    for number, clip in enumerate(clips):
        album = tree / f"album{number % 4}"
        album.mkdir(parents=True, exist_ok=True)
        clip.rename(album / clip.name)
    clips = sorted(tree.rglob("*.*"))
    site, out, copy = work / "clip-site", work / "ffmpeg", work / "clip-copy"
    out.mkdir()
    generate = [str(args.vistrel), "generate", "--albums", "--web-ready", "--videos",
                "--keep-names", "--source", str(tree), "--dest", str(site)]
    settled()
    vistrel = timed_with_cpu([generate])
    settled()
    command = timed_with_cpu(ffmpeg_commands(clips, out))
    settled()
    copied = timed_with_cpu([["cp", "-r", str(tree), str(copy)]])
    print(f"{len(clips)} clips of {args.clip_seconds:g} s in 4 albums, web-ready")
    print(f"  {'':36s} {'wall s':>8s} {'cpu s':>8s}")
    for label, measure in [("generate --albums --web-ready --videos", vistrel),
                           ("ffmpeg command, clip after clip", command), ("cp -r", copied)]:
        print(f"  {label:36s} {measure.wall:8.2f} {measure.cpu:8.2f}")
    print(f"  vistrel / ffmpeg (wall)              {vistrel.wall / command.wall:8.2f}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=100_000, help="pictures in the tree")
    parser.add_argument("--albums", type=int, default=5_000, help="folders they are in")
    parser.add_argument("--size-kb", type=int, default=4, help="size of each picture")
    parser.add_argument("--clips", type=int, default=20, help="clips of the clip part; 0: none")
    parser.add_argument("--clip-seconds", type=float, default=3.0, help="length of each clip")
    parser.add_argument("--quick", action="store_true",
                        help="a short sitting: a tenth of the pictures and albums, four clips")
    parser.add_argument("--vistrel", type=Path, default=ROOT / "build" / "vistrel")
    args = parser.parse_args()
    if args.quick:
        args.count, args.albums = max(args.count // 10, 1), max(args.albums // 10, 1)
        args.clips = min(args.clips, 4)
    if not args.vistrel.exists():
        subprocess.run([str(ROOT / "scripts" / "build.sh")], check=True)

    load = os.getloadavg()
    print(f"load {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}, {os.cpu_count()} cores")
    with tempfile.TemporaryDirectory(prefix="vistrel-albums-", dir=ROOT / "build") as work:
        classic_part(args, Path(work))
        if args.clips > 0:
            if shutil.which("ffmpeg") is None:
                sys.exit("the clip part needs the ffmpeg program")
            clip_part(args, Path(work))


if __name__ == "__main__":
    main()
