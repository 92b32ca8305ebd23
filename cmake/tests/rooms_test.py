#!/usr/bin/env python3
"""The rooms check (cmake/rooms.py) over a small tree it is run on as the build runs it.

The tree: a class library of four rooms (classes; the message box, no window; the controls,
named as its windows; the forms on the controls), and a wing "desk" of a ground floor, a room
of windows above it and a roof. Each case writes one change into a fresh copy of the tree and
names the fault the check must print, or none.
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rooms.py")

LIBRARY_ROOMS = """\
windows: controls
classes        classes
dialogmessage  dialogmessage  uses classes
controls       controls       uses classes dialogmessage
forms          forms          uses controls
"""

WING_ROOMS = """\
ground: base
base     base/
screens  screens/ *panel  uses base
roof     roof/ main.cpp   uses screens base
"""

README = """\
# desk

## Rooms

| room | what it holds |
|---|---|
| `base/` | the values |
| `screens` | the windows |
| `roof/` | the program |

## Later

| `not/` | a table of another section |
"""

TREE = {
    "platform/vcl/rooms.txt": LIBRARY_ROOMS,
    "platform/vcl/classes.h": "",
    "platform/vcl/dialogmessage.h": '#include "platform/vcl/classes.h"\n',
    "platform/vcl/controls.h": '#include "platform/vcl/dialogmessage.h"\n',
    "platform/vcl/forms.h": '#include "platform/vcl/controls.h"\n',
    "desk/rooms.txt": WING_ROOMS,
    "desk/README.md": README,
    "desk/base/values.h": '#include "platform/vcl/classes.h"\n#include "platform/vcl/dialogmessage.h"\n',
    "desk/base/values.cpp": '#include "desk/base/values.h"\n',
    "desk/screens/form.h": '#include "desk/base/values.h"\n#include "platform/vcl/forms.h"\n',
    "desk/cardpanel.h": '#include "platform/vcl/controls.h"\n',
    "desk/roof/shell.cpp": '#include "desk/screens/form.h"\n#include "desk/cardpanel.h"\n',
    "desk/main.cpp": '#include "desk/roof/shell.cpp"\n',
    "desk/tests/anything_test.cpp": '#include "desk/roof/shell.cpp"\n',
}

# (what the case does, files written over the tree, the fault printed or None)
CASES = [
    ("the tree as it stands passes", {}, None),
    ("a ground floor that includes a room above it",
     {"desk/base/values.cpp": '#include "desk/screens/form.h"\n'},
     "desk/base/values.cpp:1: includes desk/screens/form.h: screens is not a room that base may use"),
    ("a room of windows that includes the roof",
     {"desk/screens/list.cpp": '\n#include "desk/roof/shell.cpp"\n'},
     "desk/screens/list.cpp:2: includes desk/roof/shell.cpp: roof is not a room that screens may use"),
    ("a file in a folder that no room names",
     {"desk/loose/thing.h": ""},
     "desk/loose/thing.h: belongs to no room"),
    ("a ground floor that includes the class library's controls",
     {"desk/base/input.h": '#include "platform/vcl/controls.h"\n'},
     "desk/base/input.h:1: includes platform/vcl/controls.h: base is a ground floor and includes "
     "none of the class library's windows"),
    ("a ground floor that includes a room built on the controls",
     {"desk/base/input.h": '#include "platform/vcl/forms.h"\n'},
     "desk/base/input.h:1: includes platform/vcl/forms.h: base is a ground floor"),
    ("a room that uses one listed below it",
     {"desk/rooms.txt": WING_ROOMS.replace("base     base/", "base     base/ uses roof")},
     "room base uses roof, which is not a room listed above it"),
    ("a ground floor that is no room",
     {"desk/rooms.txt": WING_ROOMS.replace("ground: base", "ground: base cellar")},
     "ground floor cellar is no room"),
    ("a pattern and a pair that name one file twice",
     {"desk/rooms.txt": WING_ROOMS.replace("roof/ main.cpp", "roof/ main.cpp cardpanel")},
     "desk/cardpanel.h: belongs to rooms screens, roof"),
    ("a README that leaves a room out",
     {"desk/README.md": README.replace("| `screens` | the windows |\n", "")},
     "the table of rooms leaves out screens"),
    ("a README whose rooms are out of order",
     {"desk/README.md": README.replace("| `base/` | the values |\n", "").replace(
         "| `roof/` | the program |\n", "| `roof/` | the program |\n| `base/` | the values |\n")},
     "names base above roof, which rooms.txt lists after it"),
    ("a README that names no room",
     {"desk/README.md": README.replace("`screens`", "`screens`, `attic/`")},
     "names attic, which is no room of rooms.txt"),
]


def write(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class RoomsCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, changes, fault in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write(root, TREE)
                write(root, changes)
                run = subprocess.run(
                    [sys.executable, ROOMS, root, "desk", os.path.join(root, "desk/rooms.txt"),
                     os.path.join(root, "desk/README.md")],
                    capture_output=True, text=True)
                if fault is None:
                    self.assertEqual((run.returncode, run.stderr), (0, ""))
                else:
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertIn(fault, run.stderr)


if __name__ == "__main__":
    unittest.main()
