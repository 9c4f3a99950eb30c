#!/usr/bin/env python3
"""Runs every command of a compilation database as it is, in its directory,
JOBS at a time: the plain build that bench/run --project measures the
companion's project mode against.

usage: run_compile_commands.py DATABASE_DIR JOBS
"""
import json
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path


def run(entry):
    words = entry.get("arguments") or shlex.split(entry["command"])
    return subprocess.run(words, cwd=entry["directory"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode


def main():
    database = json.loads((Path(sys.argv[1]) / "compile_commands.json").read_text())
    with ThreadPoolExecutor(max_workers=int(sys.argv[2])) as pool:
        failed = sum(1 for status in pool.map(run, database) if status != 0)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
