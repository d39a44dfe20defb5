#!/usr/bin/env python3
"""Checks the include graph of the sources against the table of layers.

Each folder of src/ is a layer; a file may include its own layer and the
layers its row of ALLOWED names, never a higher one. Third-party headers
belong to src/platform/linux alone (tools that draw artwork at build time
may use their own). Prints every offending include and exits 1 when there
is one.
"""
import pathlib
import re
import sys

# Layer -> the layers below it that it may include. Lower never includes higher.
ALLOWED = {
    "base": [],
    "platform": ["base"],
    "gfx": ["base", "platform"],
    "input": ["base", "platform", "gfx"],
    "i18n": ["base", "platform"],
    "skin": ["base", "platform", "gfx", "input", "i18n"],
    "skin/compiler": ["base", "platform", "gfx", "input", "i18n", "skin"],
    "widgets": ["base", "platform", "gfx", "input", "i18n", "skin"],
    "app": ["base", "platform", "gfx", "input", "i18n", "skin", "widgets"],
    "device": ["base", "platform"],
    "catalogue": ["base", "platform", "gfx", "i18n", "device"],
    "launcher": ["base", "platform", "gfx", "input", "i18n", "skin", "widgets", "app", "device", "catalogue"],
    "today": ["base", "platform", "gfx", "input", "i18n", "skin", "widgets", "app", "device", "catalogue"],
}
# The implementations of the platform interfaces: only the platform layer
# itself (and the registry tool, which works on the store's file) reach them.
PLATFORM_IMPLEMENTATIONS = "platform/linux"
IMPLEMENTATION_USERS = ("src/platform/linux/", "tools/reg/", "tests/", "fuzz/", "bench/")
THIRD_PARTY = re.compile(
    r"<(SDL[^>]*|X11/[^>]*|wayland-[^>]*|gio/[^>]*|glib[^>]*|ft2build\.h|freetype/[^>]*|fontconfig/[^>]*"
    r"|sqlite3\.h|unicode/[^>]*|png\.h|librsvg/[^>]*|pixman[^>]*|xkbcommon/[^>]*)>")
THIRD_PARTY_USERS = ("src/platform/linux/", "tools/art/", "tests/", "fuzz/", "bench/")
INCLUDE = re.compile(r'^\s*#\s*include\s+(["<][^">]+[">])', re.M)


def layer_of(path):
    """The layer of a path below src/ ("skin/compiler/x.h" -> "skin/compiler")."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 2 and "/".join(parts[:2]) in ALLOWED:
        return "/".join(parts[:2])
    return parts[0] if parts and parts[0] in ALLOWED else None


def problems(root):
    for file in sorted(root.glob("**/*")):
        if file.suffix not in (".h", ".cpp", ".c") or "build" in file.relative_to(root).parts[0]:
            continue
        relative = file.relative_to(root).as_posix()
        if not relative.startswith(("src/", "tools/", "tests/", "fuzz/", "bench/")):
            continue
        own = layer_of(relative[4:]) if relative.startswith("src/") else None
        for match in INCLUDE.finditer(file.read_text(errors="replace")):
            target = match.group(1)
            line = file.read_text(errors="replace").count("\n", 0, match.start()) + 1
            where = f"{relative}:{line}: {target}"
            if target.startswith("<"):
                if THIRD_PARTY.match(target) and not relative.startswith(THIRD_PARTY_USERS):
                    yield f"{where}: a third-party header outside src/platform/linux"
                continue
            name = target[1:-1]
            if name.startswith(PLATFORM_IMPLEMENTATIONS) and not relative.startswith(IMPLEMENTATION_USERS):
                yield f"{where}: a platform implementation; include its interface in src/platform"
            wanted = layer_of(name)
            if own is None or wanted is None or wanted == own:
                continue
            if wanted not in ALLOWED[own]:
                yield f"{where}: layer {own} may not include layer {wanted}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = list(problems(root))
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) break the layering")
        return 1
    print("include graph: every include goes to the same or a lower layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
