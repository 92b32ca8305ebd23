#!/usr/bin/env python3
"""Checks a wing's includes against its rooms.

usage: rooms.py <source root> <wing> <rooms file>

The rooms file lists the wing's rooms from the ground up, one a line:

    <room> <member>... [uses <room>...]

A member ending in "/" is a folder of the wing, one with a "." a file, any other a file pair
(<member>.h and <member>.cpp). A room may include its own files and those of the rooms it
uses, and it may use only rooms listed above it, so the arrows run one way. Files under a
tests/ or tools/ folder reach into every room and are not checked. Every other source file of
the wing belongs to exactly one room. Prints each fault and exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)


def read_rooms(path):
    rooms = []  # (name, members, uses, line)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            name, rest = words[0], words[1:]
            uses = []
            if "uses" in rest:
                at = rest.index("uses")
                rest, uses = rest[:at], rest[at + 1:]
            rooms.append((name, rest, uses, number))
    return rooms


def main():
    root, wing, rooms_file = sys.argv[1:4]
    wing = wing.strip("/")
    base = os.path.join(root, wing)
    rooms = read_rooms(rooms_file)
    faults = []
    order = {}
    for name, members, uses, number in rooms:
        if name in order:
            faults.append(f"{rooms_file}:{number}: room {name} is listed twice")
        for used in uses:
            if used not in order:
                faults.append(f"{rooms_file}:{number}: room {name} uses {used}, which is not a "
                              "room listed above it")
        order[name] = len(order)

    def room_of(rel):
        found = []
        stem = re.sub(r"\.(h|cpp)$", "", rel)
        for name, members, _, _ in rooms:
            for m in members:
                if (m.endswith("/") and rel.startswith(m)) or m == rel or ("." not in m and m == stem):
                    found.append(name)
                    break
        return found

    allowed = {name: set(uses) | {name} for name, _, uses, _ in rooms}
    for folder, dirs, files in os.walk(base):
        rel_folder = os.path.relpath(folder, base)
        parts = [] if rel_folder == "." else rel_folder.split(os.sep)
        if "tests" in parts or "tools" in parts:
            dirs[:] = []
            continue
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            rel = "/".join(parts + [file])
            mine = room_of(rel)
            if len(mine) != 1:
                faults.append(f"{wing}/{rel}: belongs to "
                              f"{'no room' if not mine else 'rooms ' + ', '.join(mine)} "
                              f"of {rooms_file}")
                continue
            text = open(os.path.join(folder, file), encoding="utf-8", errors="replace").read()
            for line_no, target in ((text.count("\n", 0, m.start()) + 1, m.group(1))
                                    for m in INCLUDE.finditer(text)):
                if not target.startswith(wing + "/"):
                    continue
                theirs = room_of(target[len(wing) + 1:])
                if len(theirs) != 1:
                    continue  # a file the wing does not have; the compiler says so
                if theirs[0] not in allowed[mine[0]]:
                    faults.append(f"{wing}/{rel}:{line_no}: includes {target}: {theirs[0]} is "
                                  f"not a room that {mine[0]} may use")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
