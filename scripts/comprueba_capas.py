#!/usr/bin/env python3
"""Checks that the libraries of src/ depend on each other one way only.

    scripts/comprueba_capas.py [src folder]

The layers, from the bottom: platform, core, the ui/ libraries, the feature
libraries, mainwindow, and the programs (app, banco). A file may include the
headers of its own folder, of a folder of a lower layer, and of another
folder of its own layer as long as no circle closes between folders; a
folder's CMakeLists.txt may link the libraries of the same folders. Where a
lower library must call an upper one, it defines a callback or a small
interface and the upper one hands its implementation over at start.

Prints every include and link that breaks the order and every circle, and
ends with 1; with 0 when the layers hold. A folder missing from LAYERS is an
error too: a new library takes its place in the table.
"""

import os
import re
import sys

# The folder of each library and its layer (0 is the bottom).
LAYERS = {
    "platform": 0,
    "core": 1,
    "ui/framework": 2,
    "ui/toolbars": 2,
    "ui/search": 2,
    "ui/vista_previa": 2,
    "pages": 3,
    "pages/export": 3,
    "reportkeys": 3,
    "vouchers/numbering": 3,
    "vouchers/viewer": 3,
    "vouchers/entry": 3,
    "reports/ranking": 3,
    "reports/statements": 3,
    "events": 3,
    "sending": 3,
    "printing": 3,
    "mainwindow": 4,
    "app": 5,
    "banco": 5,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
TARGET = re.compile(r"\b(?:teska_library|add_library|add_executable)\s*\(\s*([A-Za-z0-9_]+)")
LIBRARY = re.compile(r"\bteska_[A-Za-z0-9_]+")


def folder_of(path):
    """The library folder a path under src/ belongs to (the longest known prefix), or None."""
    parts = path.replace(os.sep, "/").split("/")
    for n in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in LAYERS:
            return candidate
    return None


def circles(edges):
    """The circles of a graph {node: {node: reason}}: each as a list of nodes, first node repeated last."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for other in sorted(edges.get(node, {})):
            if state.get(other) == 1:
                found.append(stack[stack.index(other):] + [other])
            elif other not in state:
                visit(other)
        stack.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return found


def check(src):
    errors = []
    includes = {}   # folder -> {included folder: first "file -> header"}
    unknown = set()
    files = 0
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            own = folder_of(relative)
            if own is None:
                unknown.add(os.path.dirname(relative) or relative)
                continue
            files += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for header in INCLUDE.findall(text):
                if not os.path.isfile(os.path.join(src, header)):
                    continue   # Qt, the standard library, generated files
                other = folder_of(header)
                if other is None or other == own:
                    continue
                if LAYERS[other] > LAYERS[own]:
                    errors.append(f"{relative} includes {header}: {other} is above {own}")
                else:   # circles among the folders of one layer (an upward include is told above)
                    includes.setdefault(own, {}).setdefault(other, f"{relative} -> {header}")

    # The libraries each folder's CMakeLists.txt defines and links.
    owner, links = {}, {}
    for folder in LAYERS:
        lists = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.isfile(lists):
            continue
        with open(lists, encoding="utf-8") as f:
            text = "\n".join(line.split("#", 1)[0] for line in f)
        for target in TARGET.findall(text):
            owner[target] = folder
        links[folder] = set(LIBRARY.findall(text))
    linked = {}
    for folder, names in links.items():
        for name in sorted(names):
            other = owner.get(name)
            if other is None or other == folder:
                continue
            if LAYERS[other] > LAYERS[folder]:
                errors.append(f"{folder}/CMakeLists.txt links {name}: {other} is above {folder}")
            else:
                linked.setdefault(folder, {})[other] = name

    for circle in circles(includes):
        steps = "; ".join(includes[a][b] for a, b in zip(circle, circle[1:]))
        errors.append("circle of includes " + " -> ".join(circle) + f" ({steps})")
    for circle in circles(linked):
        errors.append("circle of links " + " -> ".join(circle))
    for folder in sorted(unknown):
        errors.append(f"{folder}: a folder with no layer (add it to LAYERS in scripts/comprueba_capas.py)")
    return errors, files


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src):
        print(f"comprueba_capas: no folder {src}", file=sys.stderr)
        return 2
    errors, files = check(src)
    for e in errors:
        print(e)
    if errors:
        print(f"comprueba_capas: {len(errors)} fault{'s' if len(errors) > 1 else ''} in the layers")
        return 1
    print(f"comprueba_capas: {files} files, the layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
