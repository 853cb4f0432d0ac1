#!/usr/bin/env python3
"""The include check against small trees: one that breaks one rule of each kind of
scripts/include_rules.txt (each broken include named on its line, with the row that
forbids it), and one that keeps every rule (no line, exit 0)."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
CHECKER = os.path.join(SCRIPTS, "check_includes.py")
TABLE = os.path.join(SCRIPTS, "include_rules.txt")

sys.dont_write_bytecode = True  # nothing written into scripts/
sys.path.insert(0, SCRIPTS)
import check_includes  # noqa: E402  (the checker itself, from scripts/)
RULES = check_includes.Rules(TABLE)

# (file, include, what the check says): None where the include keeps the rules, else
# (the header as reported, the kind of a library header or None, the pattern of the row
# whose rule it breaks).
CASES = [
    # core at the bottom includes nothing of ours above it.
    ("platform/core/stop.cpp", '"platform/core/stop.h"', None),
    ("platform/core/stop.cpp", '"platform/program/process.h"',
     ("platform/program/process.h", None, "platform/core/")),
    ("platform/core/stop.cpp", "<cstdio>", None),
    # host includes core and host, not what stands on it; its host files the system's
    # headers, and not the other host's files.
    ("platform/host/host_files.h", '"platform/dos/dos.h"',
     ("platform/dos/dos.h", None, "platform/host/")),
    ("platform/host/child_process.cpp", "<unistd.h>",
     ("<unistd.h>", "system", "platform/host/")),
    ("platform/host/posix/host_files_posix.cpp", "<sys/stat.h>", None),
    ("platform/host/posix/host_files_posix.cpp", '"platform/host/host_files.h"', None),
    ("platform/host/posix/host_files_posix.cpp", '"platform/host/windows/wide_text_windows.h"',
     ("platform/host/windows/wide_text_windows.h", None, "platform/host/posix/")),
    ("platform/host/windows/host_files_windows.cpp", "<windows.h>", None),
    # dos on core and host; its private state its own; no way to the host around host/.
    ("platform/dos/dos_files.cpp", '"platform/dos/private/dos_state.h"', None),
    ("platform/dos/dos_files.cpp", '"platform/machine/graphics.h"',
     ("platform/machine/graphics.h", None, "platform/dos/")),
    ("platform/dos/dos_files.cpp", "<cstdio>", ("<cstdio>", "host-std", "platform/dos/")),
    ("platform/dos/private/dos_state.h", "<fcntl.h>",
     ("<fcntl.h>", "system", "platform/dos/")),
    ("platform/machine/mouse.cpp", '"platform/dos/private/dos_state.h"',
     ("platform/dos/private/dos_state.h", None, "platform/machine/")),
    # machine does not run up into program; the console holds to host/ for the host;
    # libpng only in the screenshot writer, SDL only in the window.
    ("platform/machine/speaker.cpp", '"platform/program/process.h"',
     ("platform/program/process.h", None, "platform/machine/")),
    ("platform/machine/console.cpp", "<ctime>",
     ("<ctime>", "host-std", "platform/machine/console.*")),
    ("platform/machine/console.cpp", '"platform/host/host_terminal.h"', None),
    ("platform/machine/screenshot.cpp", "<png.h>", None),
    ("platform/machine/graphics.cpp", "<png.h>",
     ("<png.h>", "png", "platform/machine/")),
    ("platform/machine/graphics.cpp", "<SDL.h>", ("<SDL.h>", "sdl", "platform/machine/")),
    # backend: the interface below machine; the loader alone loads modules; the window
    # sees only the interface.
    ("platform/backend/backend.h", '"platform/machine/mouse.h"',
     ("platform/machine/mouse.h", None, "platform/backend/")),
    ("platform/backend/window_module_posix.cpp", "<dlfcn.h>", None),
    ("platform/backend/backend.cpp", "<dlfcn.h>", ("<dlfcn.h>", "dlfcn", "platform/backend/")),
    ("platform/backend/sdl/sdl.cpp", "<SDL.h>", None),
    ("platform/backend/sdl/sdl.cpp", '"platform/backend/backend.h"', None),
    ("platform/backend/sdl/sdl.cpp", '"platform/core/stop.h"',
     ("platform/core/stop.h", None, "platform/backend/sdl/")),
    ("platform/backend/sdl/sdl.cpp", '"platform/machine/keyboard.h"',
     ("platform/machine/keyboard.h", None, "platform/backend/sdl/")),
    ("platform/program/process.cpp", '"platform/machine/console.h"', None),
    ("platform/program/process.cpp", '"platform/host/posix/x_posix.h"',
     ("platform/host/posix/x_posix.h", None, "platform/program/")),
    # The programs' code: not host/ nor backend/ but in main.cpp, however it is written;
    # no system header, none of the standard library's ways to the host.
    ("product/settings_bytes.cpp", '"platform/dos/dos.h"', None),
    ("product/settings_bytes.cpp", '"platform/host/host_files.h"',
     ("platform/host/host_files.h", None, "product/")),
    ("product/settings_bytes.cpp", "<platform/host/host_files.h>",
     ("platform/host/host_files.h", None, "product/")),
    ("ui/panel.cpp", "<fstream>", ("<fstream>", "host-std", "ui/")),
    ("ui/panel.cpp", '"config/main_menu.h"', ("config/main_menu.h", None, "ui/")),
    ("config/main_menu.cpp", '"platform/backend/backend.h"',
     ("platform/backend/backend.h", None, "config/")),
    ("config/main.cpp", '"platform/backend/backend.h"', None),
    ("config/main.cpp", '"platform/host/host_places.h"', None),
    ("install/slot_writes.cpp", "<cstdlib>", ("<cstdlib>", "env-std", "install/")),
    ("install/slot_writes.cpp", "<sys/stat.h>", ("<sys/stat.h>", "system", "install/")),
    ("install/main.cpp", '"platform/host/host_places.h"', None),
    # The tests: anything of ours but the host files, which only their own host files reach.
    ("tests/platform/dos_files_test.cpp", '"platform/dos/private/dos_state.h"', None),
    ("tests/platform/dos_files_test.cpp", "<unistd.h>", None),
    ("tests/platform/dos_files_test.cpp", '"platform/host/posix/x_posix.h"',
     ("platform/host/posix/x_posix.h", None, "tests/")),
    ("tests/support/streams_posix.cpp", '"platform/host/posix/x_posix.h"', None),
    ("tests/scenarios/scenario.cpp", "<png.h>", ("<png.h>", "png", "tests/")),
    ("tests/scenarios/screenshot_reader.cpp", "<png.h>", None),
    # A header found beside its file is ours; one of a library no kind names is reported.
    ("fuzz/extension_table_fuzz.cpp", '"fuzz_check.h"', None),
    ("tools/viq_loader.cpp", "<nlohmann/json.hpp>", None),
    ("tools/viq_loader.cpp", "<boost/format.hpp>",
     ("<boost/format.hpp>", "unknown", "tools/")),
]
BESIDE = ["fuzz/fuzz_check.h"]  # files that the cases include from beside them


def row(pattern):
    return next(r for r in RULES.rows if pattern in r.patterns)


def expected_line(path, line, reported, kind, pattern):
    shown = f"{reported} ({RULES.kinds[kind][1]})" if kind else reported
    found = row(pattern)
    return f"{path}:{line}: includes {shown}: {found.words} (rules.txt:{found.line})"


def write_tree(root, cases):
    """Writes the cases' includes into their files; the expected lines of the check."""
    lines = {}
    expected = []
    for path, include, broken in cases:
        lines.setdefault(path, ["// a file of the fixture"])
        lines[path].append(f"#include {include}")
        if broken:
            expected.append(expected_line(path, len(lines[path]), *broken))
    for path in list(lines) + BESIDE:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as source:
            source.write("\n".join(lines.get(path, ["#pragma once"])) + "\n")
    with open(os.path.join(root, "rules.txt"), "w", encoding="utf-8") as table, \
            open(TABLE, encoding="utf-8") as original:
        table.write(original.read())
    return expected


def run_check(root):
    result = subprocess.run([sys.executable, CHECKER, "--root", root, "--rules",
                             os.path.join(root, "rules.txt")], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines(), result.stderr


class IncludeCheck(unittest.TestCase):
    def test_each_broken_rule_is_named_on_its_line(self):
        with tempfile.TemporaryDirectory() as root:
            expected = write_tree(root, CASES)
            code, lines, errors = run_check(root)
        self.assertEqual(code, 1, f"expected exit 1, got {code}: {errors}")
        self.assertEqual(sorted(lines), sorted(expected))

    def test_a_tree_that_keeps_the_rules_passes(self):
        with tempfile.TemporaryDirectory() as root:
            kept = [case for case in CASES if case[2] is None]
            write_tree(root, kept)
            code, lines, errors = run_check(root)
        files = len({path for path, _, _ in kept} | set(BESIDE))
        self.assertEqual((code, lines), (0, [f"include check: the {len(kept)} includes of "
                                             f"{files} files keep the rules of rules.txt, "
                                             f"with no cycle"]),
                         errors)

    def test_a_cycle_of_units_is_named_on_each_include_of_it(self):
        # main_menu.cpp -> option_dialogs.h -> main_menu.h: the two units reach each
        # other although no header includes itself. The same shape in platform/ is not
        # checked (the table names only config/ and ui/).
        acyclic = next(entry for entry in check_includes.read_entries(TABLE)["acyclic"])
        rule = f"{acyclic.words} (rules.txt:{acyclic.line})"
        ring = "config/main_menu -> config/option_dialogs -> config/main_menu"
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, [("config/main_menu.h", "<string>", None),
                              ("config/main_menu.cpp", '"config/option_dialogs.h"', None),
                              ("config/option_dialogs.h", '"config/main_menu.h"', None),
                              ("config/option_dialogs.cpp", '"config/option_dialogs.h"', None),
                              ("platform/machine/mouse.cpp", '"platform/machine/display.h"',
                               None),
                              ("platform/machine/display.cpp", '"platform/machine/mouse.h"',
                               None),
                              ("platform/machine/mouse.h", "<cstdint>", None),
                              ("platform/machine/display.h", "<cstdint>", None)])
            code, lines, _ = run_check(root)
        self.assertEqual(code, 1)
        self.assertEqual(sorted(lines), sorted([
            f"config/main_menu.cpp:2: includes config/option_dialogs.h: an include cycle, "
            f"{ring}: {rule}",
            f"config/option_dialogs.h:2: includes config/main_menu.h: an include cycle, "
            f"{ring}: {rule}"]))

    def test_a_file_no_row_names_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, [("platform/core/heap.cpp", "<new>", None),
                              ("platform/heap.cpp", "<new>", None)])
            code, lines, _ = run_check(root)
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["platform/heap.cpp:1: no row of rules.txt names this file: "
                                 "give its folder a row"])

    def test_a_table_that_names_an_unknown_kind_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, [("platform/core/heap.cpp", "<new>", None)])
            with open(os.path.join(root, "rules.txt"), "a", encoding="utf-8") as table:
                table.write("ui/: ui/ stdd -- ui includes ui\n")
            code, lines, errors = run_check(root)
        self.assertEqual((code, lines), (2, []))
        self.assertIn("no kind is called stdd", errors)


if __name__ == "__main__":
    unittest.main()
