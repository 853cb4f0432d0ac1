#!/usr/bin/env python3
"""The layer picture's source against a small tree: every pair of folders that an include
joins is one arrow (a second include between them adds none, an include inside a folder
none), a host library is a grey arrow naming the one file that includes it, the tests'
includes are left out, and a file in a folder that no box takes is an error."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "layer_graph.py")

TREE = {
    "config/main.cpp": '#include "config/startup.h"\n#include "platform/backend/backend.h"\n',
    "config/startup.h": '#include "config/menu.h"\n#include "platform/dos/dos.h"\n',
    "config/menu.h": '#include "platform/dos/dos.h"\n#include "ui/panel.h"\n',
    "ui/panel.h": '#include "platform/machine/graphics.h"\n',
    "platform/dos/dos.h": "#include <string>\n",
    "platform/machine/graphics.h": '#include "platform/core/stop.h"\n',
    "platform/machine/screenshot.cpp": "#include <png.h>\n",
    "platform/backend/backend.h": "",
    "platform/core/stop.h": "",
    "tests/config/menu_test.cpp": '#include "platform/host/posix/x.h"\n#include <gtest/gtest.h>\n',
}


def arrows(root):
    made = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                          text=True)
    lines = [line.strip() for line in made.stdout.splitlines() if "->" in line]
    return made.returncode, lines, made.stderr


def make(root, tree):
    for name, text in tree.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as source:
            source.write(text)


class LayerGraph(unittest.TestCase):
    def test_each_pair_of_folders_an_include_joins_is_one_arrow(self):
        with tempfile.TemporaryDirectory() as root:
            make(root, TREE)
            status, lines, errors = arrows(root)
            self.assertEqual(status, 0, f"expected exit 0, got {status}: {errors}")
            expected = [
                "viqcfg -> config;", "viqcfg -> backend;", "config -> ui;", "config -> dos;",
                "ui -> machine;", "machine -> core;",
                'machine -> system [color="#999999", xlabel="libpng: screenshot.cpp", fontsize=9];',
            ]
            self.assertEqual(sorted(lines), sorted(expected), f"expected {expected}, got {lines}")

    def test_a_folder_that_no_box_takes_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            make(root, {**TREE, "widgets/knob.cpp": '#include "ui/panel.h"\n'})
            status, _, errors = arrows(root)
            self.assertEqual(status, 2, f"expected exit 2, got {status}")
            self.assertIn("widgets/knob.cpp: no box of scripts/layer_graph.py takes this file",
                          errors)


if __name__ == "__main__":
    unittest.main()
