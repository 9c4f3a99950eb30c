#!/usr/bin/env python3
"""Runs every command of a compilation database as it is, in its directory,
JOBS at a time: the plain build that bench/run --project measures the
companion's project mode against. With --add=WORD, each command is run with those
words after its own, {i} in one standing for the entry's number ("-dumpdir
/tmp/d/{i}/"); with --no-output, without its own -o FILE.

usage: run_compile_commands.py DATABASE_DIR JOBS [--no-output] [--add=WORD]...
"""
import argparse
import json
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path


def words_of(entry, no_output, added, i):
    words = entry.get("arguments") or shlex.split(entry["command"])
    if no_output:
        kept = []
        for word in words:
            if kept and kept[-1] == "-o":
                kept.pop()
                continue
            kept.append(word)
        words = kept
    return words + [word.replace("{i}", str(i)) for word in added]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("database", type=Path)
    parser.add_argument("jobs", type=int)
    parser.add_argument("--add", action="append", default=[])
    parser.add_argument("--no-output", action="store_true")
    args = parser.parse_args()
    database = json.loads((args.database / "compile_commands.json").read_text())

    def run(numbered):
        i, entry = numbered
        return subprocess.run(words_of(entry, args.no_output, args.add, i), cwd=entry["directory"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        failed = sum(1 for status in pool.map(run, enumerate(database)) if status != 0)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
