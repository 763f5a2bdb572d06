#!/usr/bin/env python3
"""Checks that every folder under src/ includes only folders below it in the
order of docs/architecture.md ("Who depends on whom"), that only shell/ and
the entries include shell/program.h, that no backend includes another
backend, and that nothing in src/ includes code from tools/. Prints each
offending include; exits 1 if there is one."""
import pathlib
import re
import sys

# Top to bottom; a folder may include itself and any folder after it.
LAYERS = ["main", "shell", "learning", "authoring", "lists", "sound", "keys", "opening",
          "screen", "platform"]
PROGRAM_HEADER = "shell/program.h"
# The backends under platform/: each stands alone, sharing only the platform
# folders that are not backends (audio/, display/, pc_keys/, posix/, ...).
BACKENDS = ["sdl", "headless", "web"]
# A backend's entry files sit at the level of main.cpp: they start the
# program, so they may include every folder, but only their own backend.
ENTRIES = {
    "main.cpp": "sdl",
    "platform/web/main_web.cpp": "web",
    "platform/web/web_lists.cpp": "web",
    "platform/web/web_lists.h": "web",
}


def folder_of(relative):
    if relative in ENTRIES:
        return "main"
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else "main"


def backend_of(relative):
    if relative in ENTRIES:
        return ENTRIES[relative]
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) > 2 and parts[0] == "platform" and parts[1] in BACKENDS:
        return parts[1]
    return None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    tools = root / "tools"
    problems = [f"tools/check-layers.py: entry src/{entry} does not exist"
                for entry in ENTRIES if not (src / entry).exists()]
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
            where = f"src/{relative}:{number}"
            if not (src / target).exists():
                if target.startswith("tools/") or (tools / target).exists() or any(
                        (folder / target).exists() for folder in tools.iterdir() if folder.is_dir()):
                    problems.append(f"{where}: src/ includes {target} from tools/")
                continue
            there = folder_of(target)
            if there not in LAYERS or here not in LAYERS:
                continue
            if LAYERS.index(there) < LAYERS.index(here):
                problems.append(f"{where}: {here}/ includes {target} above it")
            if target == PROGRAM_HEADER and here not in ("main", "shell"):
                problems.append(f"{where}: only shell/ and the entries include {target}")
            target_backend = backend_of(target)
            if target_backend and target_backend != backend_of(relative):
                problems.append(f"{where}: only the {target_backend} backend includes {target}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
