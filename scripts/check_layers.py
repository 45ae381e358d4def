#!/usr/bin/env python3
"""Checks the include structure of karvo/: the subsystem folders depend on each other only as the
architecture allows, and no file outside karvo/main includes the main window class.

karvo/main owns and wires every subsystem, so it may include them all. The other subsystems reach the
main window through karvo/common (the context, the roles, the command table, the shared dialogs) and may
use the shared models of karvo/panes and karvo/settings; they never include each other or karvo/main.
Prints each offending include and exits 1, or says nothing and exits 0.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"karvo/([a-z_]+)/([^"]+)"', re.M)

# What each folder may include besides itself; a folder not named here is a subsystem.
SHARED = {"common", "panes", "settings"}
ALLOWED = {
    "main": None,  # anything
    "settings": set(),
    "panes": {"settings"},
    "common": {"panes", "settings"},
}


def allowed(source: str, target: str) -> bool:
    if source == target:
        return True
    rule = ALLOWED.get(source, SHARED)
    return rule is None or target in rule


def folder_graph(files):
    edges = {}
    problems = []
    for path in files:
        source = path.relative_to(ROOT / "karvo").parts[0]
        for target, rest in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            rel = path.relative_to(ROOT)
            if not allowed(source, target):
                problems.append(f"{rel}: karvo/{source} may not include karvo/{target}/{rest}")
            if target == "main" and rest == "win/main_form.h" and source != "main":
                problems.append(f"{rel}: only karvo/main includes the main window class")
            if source != target:
                edges.setdefault(source, set()).add(target)
    return edges, problems


def cycles(edges):
    found, state = [], {}

    def visit(node, path):
        state[node] = 1
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                found.append(path[path.index(nxt):] + [nxt] if nxt in path else path + [nxt])
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node, [node])
    return found


def main() -> int:
    files = sorted(p for p in (ROOT / "karvo").rglob("*") if p.suffix in {".h", ".cpp", ".rc"})
    edges, problems = folder_graph(files)
    for cycle in cycles(edges):
        problems.append("include cycle between folders: " + " -> ".join(f"karvo/{c}" for c in cycle))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
