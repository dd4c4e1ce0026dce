#!/usr/bin/env python3
"""Times a classic `vistrel generate --albums` over a tree of albums against `cp -r`.

Makes COUNT small pictures spread over ALBUMS folders (a tree three levels deep), then prints,
side by side in one sitting: `cp -r` of the tree, `vistrel generate --albums` of it and their
ratio; a second generate over the unchanged tree; `vistrel regenerate --per-page 6` of the
project; and the peak memory of generate and regenerate.

    python3 bench/albums_vs_copy.py [--count 100000] [--albums 5000] [--size-kb 4]
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_vs_copy import JPEG_HEAD, JPEG_TAIL, ROOT, peak_memory_kib, timed  # noqa: E402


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


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=100_000, help="pictures in the tree")
    parser.add_argument("--albums", type=int, default=5_000, help="folders they are in")
    parser.add_argument("--size-kb", type=int, default=4, help="size of each picture")
    parser.add_argument("--vistrel", type=Path, default=ROOT / "build" / "vistrel")
    args = parser.parse_args()
    if not args.vistrel.exists():
        subprocess.run([str(ROOT / "scripts" / "build.sh")], check=True)

    with tempfile.TemporaryDirectory(prefix="vistrel-albums-", dir=ROOT / "build") as work:
        work = Path(work)
        tree = work / "tree"
        make_tree(tree, args.count, args.albums, args.size_kb * 1024)
        subprocess.run(["sync"], check=True)
        generate = [str(args.vistrel), "generate", "--albums", "--source", str(tree), "--dest"]
        project = work / "site" / "test.pdx"
        regenerate = [str(args.vistrel), "regenerate", str(project), "--per-page", "6"]

        copy_time = timed(["cp", "-r", str(tree), str(work / "copy")])
        generate_time = timed(generate + [str(work / "site")])
        again_time = timed(generate + [str(work / "site"), "--overwrite"])
        regenerate_time = timed(regenerate)
        shutil.rmtree(work / "copy")
        generate_peak = peak_memory_kib(generate + [str(work / "site2")])
        regenerate_peak = peak_memory_kib(regenerate)

        print(f"{args.count} pictures of {args.size_kb} KB in {args.albums} albums, classic")
        print(f"  cp -r                      {copy_time:8.2f} s")
        print(f"  vistrel generate --albums  {generate_time:8.2f} s")
        print(f"  ratio generate/cp          {generate_time / copy_time:8.2f}")
        print(f"  generate, unchanged tree   {again_time:8.2f} s")
        print(f"  regenerate --per-page 6    {regenerate_time:8.2f} s")
        print(f"  peak memory, generate      {generate_peak / 1024:8.1f} MiB")
        print(f"  peak memory, regenerate    {regenerate_peak / 1024:8.1f} MiB")


if __name__ == "__main__":
    main()
