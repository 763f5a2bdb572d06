#!/usr/bin/env python3
"""Checks that every folder under src/ includes only folders below it in the
order of docs/architecture.md ("Who depends on whom"), and that only shell/
and main include shell/program.h. Prints each offending include; exits 1 if
there is one."""
import pathlib
import re
import sys

# Top to bottom; a folder may include itself and any folder after it.
LAYERS = ["main", "shell", "learning", "authoring", "lists", "sound", "keys", "opening",
          "screen", "platform"]
PROGRAM_HEADER = "shell/program.h"


def folder_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else "main"


def main():
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        here = folder_of(relative)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = re.match(r'\s*#include "([^"]+)"', line)
            if not match:
                continue
            target = match.group(1)
            there = folder_of(target)
            if not (src / target).exists() or there not in LAYERS or here not in LAYERS:
                continue
            if LAYERS.index(there) < LAYERS.index(here):
                problems.append(f"src/{relative}:{number}: {here}/ includes {target} above it")
            if target == PROGRAM_HEADER and here not in ("main", "shell"):
                problems.append(f"src/{relative}:{number}: only shell/ and main include {target}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
