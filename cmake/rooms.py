#!/usr/bin/env python3
"""Checks a wing's includes against its rooms.

usage: rooms.py <source root> <wing> <rooms file> [<readme>]

The rooms file lists the wing's rooms from the ground up, one a line:

    <room> <member>... [uses <room>...]

A member ending in "/" is a folder of the wing, one with a "." a file, any other a file pair
(<member>.h and <member>.cpp) or, with a "*", the pairs whose stems match it ("form*_jzt"). A room may include its own files and those of the rooms it
uses, and it may use only rooms listed above it, so the arrows run one way. Files under a
tests/ or tools/ folder reach into every room and are not checked. Every other source file of
the wing belongs to exactly one room.

Two lines name sets of rooms rather than a room:

    ground: <room>...     the wing's ground floors, which include none of the class library's
                          windows
    windows: <room>...    (the class library's own file) the rooms that are windows: these and
                          every room that uses one of them, directly or through others

The class library is platform/vcl, its rooms file platform/vcl/rooms.txt under the source root.

When a README is given and its "## Rooms" section holds a table, the first column of the table
names the wing's rooms (in backticks, a folder's "/" aside), from the ground up: every
room of the rooms file once, in the rooms file's order.

Prints each fault and exits 1 when there is one.
"""
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)
LIBRARY = "platform/vcl"


def read_rooms(path):
    rooms = []  # (name, members, uses, line)
    sets = {}   # directive -> (rooms, line)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0].endswith(":"):
                sets[words[0][:-1]] = (words[1:], number)
                continue
            name, rest = words[0], words[1:]
            uses = []
            if "uses" in rest:
                at = rest.index("uses")
                rest, uses = rest[:at], rest[at + 1:]
            rooms.append((name, rest, uses, number))
    return rooms, sets


def room_finder(rooms):
    def room_of(rel):
        found = []
        stem = re.sub(r"\.(h|cpp)$", "", rel)
        for name, members, _, _ in rooms:
            for m in members:
                if (m.endswith("/") and rel.startswith(m)) or m == rel or (
                        "." not in m and fnmatch.fnmatchcase(stem, m)):
                    found.append(name)
                    break
        return found
    return room_of


def window_rooms(root):
    """The class library's rooms that are windows, and a function from a file to its room."""
    path = os.path.join(root, LIBRARY, "rooms.txt")
    if not os.path.exists(path):
        return set(), lambda rel: []
    rooms, sets = read_rooms(path)
    windows = set(sets.get("windows", ([], 0))[0])
    for name, _, uses, _ in rooms:  # the file runs from the ground up
        if windows & set(uses):
            windows.add(name)
    return windows, room_finder(rooms)


def readme_rooms(readme):
    """The rooms a README's "## Rooms" table names, with their lines; None without such a table."""
    if not readme or not os.path.exists(readme):
        return None
    names = []
    inside = found = False
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("## "):
                inside = line.strip() == "## Rooms"
                continue
            if not inside or not line.startswith("|"):
                continue
            found = True
            first = line.split("|")[1]
            if set(first.strip()) <= set("-: "):
                continue
            for name in re.findall(r"`([^`]+)`", first):
                names.append((name.rstrip("/"), number))
    return names if found else None


def check_readme(readme, rooms, faults):
    named = readme_rooms(readme)
    if named is None:
        return
    order = [name for name, _, _, _ in rooms]
    # A room is named by its name or by one of its folders.
    alias = {m.rstrip("/"): name for name, members, _, _ in rooms for m in members if m.endswith("/")}
    seen = []
    for name, number in named:
        name = name if name in order else alias.get(name, name)
        if name not in order:
            faults.append(f"{readme}:{number}: names {name}, which is no room of rooms.txt")
        elif name in seen:
            faults.append(f"{readme}:{number}: names {name} twice")
        else:
            if seen and order.index(name) < order.index(seen[-1]):
                faults.append(f"{readme}:{number}: names {name} above {seen[-1]}, which "
                              "rooms.txt lists after it")
            seen.append(name)
    for name in order:
        if name not in seen:
            faults.append(f"{readme}: the table of rooms leaves out {name}")


def main():
    root, wing, rooms_file = sys.argv[1:4]
    readme = sys.argv[4] if len(sys.argv) > 4 else None
    wing = wing.strip("/")
    base = os.path.join(root, wing)
    rooms, sets = read_rooms(rooms_file)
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
    ground, ground_line = sets.get("ground", ([], 0))
    for name in ground:
        if name not in order:
            faults.append(f"{rooms_file}:{ground_line}: ground floor {name} is no room")
    ground = set(ground)
    windows, library_room_of = window_rooms(root) if ground else (set(), None)

    room_of = room_finder(rooms)
    allowed = {name: set(uses) | {name} for name, _, uses, _ in rooms}
    for folder, dirs, files in os.walk(base):
        dirs.sort()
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
                if mine[0] in ground and target.startswith(LIBRARY + "/"):
                    theirs = library_room_of(target[len(LIBRARY) + 1:])
                    if len(theirs) == 1 and theirs[0] in windows:
                        faults.append(f"{wing}/{rel}:{line_no}: includes {target}: {mine[0]} is "
                                      "a ground floor and includes none of the class library's "
                                      "windows")
                if not target.startswith(wing + "/"):
                    continue
                theirs = room_of(target[len(wing) + 1:])
                if len(theirs) != 1:
                    continue  # a file the wing does not have; the compiler says so
                if theirs[0] not in allowed[mine[0]]:
                    faults.append(f"{wing}/{rel}:{line_no}: includes {target}: {theirs[0]} is "
                                  f"not a room that {mine[0]} may use")
    check_readme(readme, rooms, faults)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
