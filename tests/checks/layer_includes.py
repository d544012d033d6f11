#!/usr/bin/env python3
"""Fails when an #include crosses the layers: a game folder (rules, shell, map, scoreboard,
modes, scene) reaching SDL, libcurl, SQLite, a backend of platform/, app/ or server/, or a game
folder above it in their order (rules -> shell -> map and scoreboard side by side -> modes ->
scene); platform/
reaching a game folder, app/ or server/; or server/ (the leaderboard service, which stands
beside the game on platform/'s plain pieces) reaching SDL, libcurl, a backend of platform/, a
game folder or app/. The build's include roots stop most of these; this also catches a
relative path ("../platform/sdl/...") and a system header that the roots cannot hide.

    layer_includes.py [ROOT]    (ROOT: the repository, by default the one holding this file)

Prints one line per crossing, FILE:LINE first, and exits 1 if there is any.
"""

import posixpath
import re
import sys
from pathlib import Path, PurePosixPath

GAME = ("rules", "shell", "map", "scoreboard", "modes", "scene")
# What each game folder may include of the others: the folders below it. map and scoreboard
# stand side by side, neither seeing the other; scene sees them all.
BELOW = {
    "rules": (),
    "shell": ("rules",),
    "map": ("rules", "shell"),
    "scoreboard": ("rules", "shell"),
    "modes": ("rules", "shell", "map", "scoreboard"),
    "scene": ("rules", "shell", "map", "scoreboard", "modes"),
}
BACKENDS = ("platform/sdl", "platform/headless", "platform/db/rest", "platform/db/local")
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library(name):
    """The outside library a header belongs to, if it is one the game must not see."""
    if name.startswith("SDL"):  # SDL.h, SDL_ttf.h, SDL2/SDL.h
        return "SDL"
    if name.startswith("curl/"):
        return "libcurl"
    if PurePosixPath(name).name in ("sqlite3.h", "sqlite3ext.h"):
        return "SQLite"
    return None


def under(path, folders):
    return next((f for f in folders if path == f or path.startswith(f + "/")), None)


def resolve(root, source, name, quoted):
    """The repository path an include names: a quoted include looks beside its file first."""
    if quoted:
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(source), name))
        if name.startswith(".") or (root / beside).is_file():
            return beside
    elif "/" not in name:
        return ""  # a standard header such as <map>, not the map/ folder
    return posixpath.normpath(name)


def crossing(source, target, name):
    """Why including `name` (repository path `target`) from `source` breaks the layers."""
    if under(source, ("server",)):
        if library(name) in ("SDL", "libcurl"):
            return f"{library(name)} is the game's; the board stands beside it on platform/"
        if under(target, BACKENDS):
            return f"{under(target, BACKENDS)}/ is a backend of the game's; the board sees only platform/ interfaces"
        if under(target, GAME + ("app",)):
            return f"{under(target, GAME + ('app',))}/ is the game's; the board stands beside it on platform/"
        return None
    if under(target, ("server",)):
        return "server/ is the leaderboard service's own; nothing of the game includes it"
    if under(source, GAME):
        if library(name):
            return f"{library(name)} is for platform/ backends; game folders see only platform/ interfaces"
        if under(target, BACKENDS):
            return f"{under(target, BACKENDS)}/ is a backend; game folders see only platform/ interfaces"
        if under(target, ("app",)):
            return "app/ stands above the game folders"
        mine, theirs = under(source, GAME), under(target, GAME)
        if theirs and theirs != mine and theirs not in BELOW[mine]:
            return f"{theirs}/ is not below {mine}/ in the game folders' order"
    elif under(source, ("platform",)) and under(target, GAME + ("app",)):
        return f"{under(target, GAME + ('app',))}/ stands above platform/"
    return None


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    found = []
    for folder in GAME + ("platform", "server"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            source = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(2)
                target = resolve(root, source, name, match.group(1) == '"')
                why = crossing(source, target, name)
                if why:
                    written = f"<{name}>" if match.group(1) == "<" else f'"{name}"'
                    found.append(f"{source}:{number}: #include {written}: {why}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} includes cross a layer")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
