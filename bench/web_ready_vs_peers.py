#!/usr/bin/env python3
"""Times a web-ready `vistrel generate` against the Debian gallery generators, side by side.

Makes COUNT JPEGs of 3000x2000 (as bench/web_ready_pictures.py does) and times, on the same
folder: `vistrel generate --web-ready` (a first run, and a second run over the unchanged
folder), lazygal and llgal (installed here from Debian's packages; other projects, used only
as yardsticks), and vipsthumbnail making the same two sizes (display copy and 2x thumbnail)
with one process per core. Prints each time, the ratios, and peak memory.

    python3 bench/web_ready_vs_peers.py [--count 200]

Needs a built vistrel (build/vistrel), vips and vipsthumbnail (libvips-tools), GNU time.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from web_ready_pictures import ROOT, make_pictures, peak_memory_kib, timed, timed_together  # noqa: E402

PEERS = ["lazygal", "llgal", "libvips-tools", "time"]


def install_peers() -> None:
    missing = [name for name in PEERS
               if subprocess.run(["dpkg", "-s", name], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode]
    if missing:
        root = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run([*root, "apt-get", "update"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([*root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install",
                        "-y", "--no-install-recommends", *missing], check=True,
                       stdout=subprocess.DEVNULL)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=200, help="pictures to time with")
    parser.add_argument("--vistrel", default=str(ROOT / "build" / "vistrel"))
    arguments = parser.parse_args()
    install_peers()

    with tempfile.TemporaryDirectory(prefix="vistrel-peers-") as temp:
        work = Path(temp)
        pictures = work / "pictures"
        make_pictures(pictures, arguments.count)
        files = sorted(str(path) for path in pictures.iterdir())
        site = work / "site"
        generate = [arguments.vistrel, "generate", "--web-ready", "--overwrite", "--source",
                    str(pictures), "--dest", str(site)]

        times = {}
        times["vistrel --web-ready"] = timed(generate).wall
        times["vistrel, second run"] = timed(generate).wall
        vistrel_memory = peak_memory_kib(generate[:-1] + [str(work / "site2")])

        times["lazygal"] = timed(["lazygal", "--quiet", "-o", str(work / "lazygal"),
                                  str(pictures)]).wall
        llgal_dir = work / "llgal"
        shutil.copytree(pictures, llgal_dir)
        times["llgal"] = timed(["llgal", "-d", str(llgal_dir), "--sx", "1600", "--sy",
                                "1600"]).wall

        # The two sizes a default (two per page) web-ready run makes: the display copy and
        # the 2x thumbnail of a 505 x 379 box; one process per core, as vistrel uses them.
        cores = os.cpu_count() or 1
        out = work / "vipsthumbnail"
        out.mkdir()
        commands = []
        for core in range(cores):
            share = files[core::cores]
            commands.append(["vipsthumbnail", "-s", "1600x1600>", "-o",
                             f"{out}/%s.jpg[Q=82,optimize_coding,strip]", *share])
            commands.append(["vipsthumbnail", "-s", "1010x758>", "-o",
                             f"{out}/%s@2x.jpg[Q=82,optimize_coding,strip]", *share])
        times["vipsthumbnail (2 sizes)"] = timed_together(commands).wall

    print(f"{arguments.count} JPEGs of 3000x2000, {os.cpu_count()} cores")
    for name, seconds in times.items():
        print(f"  {name:26s} {seconds:8.2f} s")
    fastest_peer = min(times["lazygal"], times["llgal"])
    first = times["vistrel --web-ready"]
    print(f"  fastest peer / vistrel      {fastest_peer / first:8.2f} x  (aim: at least 6)")
    print(f"  vistrel / vipsthumbnail     {first / times['vipsthumbnail (2 sizes)']:8.2f} x"
          "  (aim: at most 1.3)")
    print(f"  peak memory of vistrel      {vistrel_memory / 1024:8.1f} MiB  (aim: below 300)")


if __name__ == "__main__":
    main()
