#!/usr/bin/env python3
"""The docs check against small checkouts: links that point at nothing (a missing file,
a heading that the page does not have, in the README and in a page of docs/), names in
backticks that the checkout does not hold (a renamed function, a removed file, a variable
no code reads) and an example block that is not what its runner prints are each named
with their page and line; the same pages with the checkout as they describe it pass."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check_docs.py")

PAGES = {
    "README.md": "# The set-up\n\n![The menu](docs/menu.png)\n\nSee [the flows](docs/flows.md#a-click-from-the-event-to-the-frame).\n\n    [not a link](inside/a/code/block.md)\n",
    "CONTRIBUTING.md": "# Contributing\n\nThe [map](platform/README.md).\n",
    "platform/README.md": "# The map\n\nBack to [the README](../README.md#the-set-up).\n",
    "docs/flows.md": "# Flows\n\n## A click: from the event to the frame\n\n[Up](../README.md), [a page](other.md).\n",
    "docs/other.md": "# Other\n\n[The flows](flows.md#a-click-from-the-event-to-the-frame), [the web](https://example.org/x).\n",
    "docs/menu.png": "",
    "docs/names.md": "# Names\n\n`platform::lists::SwapInScratch` in `lists/rewrite.cpp`\n"
                     "(`rewrite.cpp`, folder `lists/`) reads `VIQ_FAULT` and `VIQ_DRIVE_X`;\n"
                     "`headless`, `--help`, `C:\\VIQ\\VIQ.TMP`, `~/.dosbox/x.conf` and `docs/NAME.dot` are no names.\n"
                     "\n<!-- output: docs/hello.sh two words -->\n\n    hello two\n    words\n",
    "docs/hello.sh": "#!/bin/sh\necho hello \"$1\"\necho \"$2\"\n",
    "lists/rewrite.cpp": "namespace platform::lists {\nvoid SwapInScratch() {\n"
                         "  Read(\"VIQ_FAULT\"); Read(\"VIQ_DRIVE_\");\n}\n}\n",
}

BROKEN = {
    "README.md": ("docs/flows.md#a-click-from-the-event-to-the-frame", "docs/flows.md#a-click"),
    "docs/other.md": ("[The flows](flows.md", "[The flows](flow.md"),
}


def make(root, pages):
    for name, text in pages.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as page:
            page.write(text)


def check(root, *options):
    os.chmod(os.path.join(root, "docs", "hello.sh"), 0o755)
    return subprocess.run([sys.executable, CHECKER, root, *options], capture_output=True,
                          text=True)


class DocsCheck(unittest.TestCase):
    def test_pages_whose_links_all_resolve_pass(self):
        with tempfile.TemporaryDirectory() as root:
            make(root, PAGES)
            result = check(root)
            self.assertEqual(result.returncode, 0, f"expected exit 0, got {result.stdout}")

    def test_each_link_that_points_at_nothing_is_named_with_its_page_and_line(self):
        pages = dict(PAGES)
        for name, (good, bad) in BROKEN.items():
            pages[name] = pages[name].replace(good, bad)
        with tempfile.TemporaryDirectory() as root:
            make(root, pages)
            result = check(root)
            self.assertEqual(result.returncode, 1, f"expected exit 1, got {result.returncode}")
            for expected in ("README.md:5: docs/flows.md#a-click: no heading #a-click",
                             "docs/other.md:3: flow.md#a-click-from-the-event-to-the-frame: no such file"):
                self.assertIn(expected, result.stdout, f"expected {expected!r}, got {result.stdout}")
            self.assertNotIn("code/block.md", result.stdout, "a code block's text is no link")
            self.assertNotIn("example.org", result.stdout, "an address outside is not checked")

    def test_names_in_backticks_that_the_checkout_does_not_hold_are_named(self):
        pages = dict(PAGES)
        code = pages.pop("lists/rewrite.cpp")
        cases = {  # what changed in the checkout: the line the check must print
            "the function renamed": (
                {"lists/rewrite.cpp": code.replace("SwapInScratch", "SwapThroughScratch")},
                ["docs/names.md:3: `platform::lists::SwapInScratch`: no SwapInScratch in the code"]),
            "the file moved": (
                {"lists/rewritten.cpp": code},
                ["docs/names.md:3: `lists/rewrite.cpp`: no such file or folder",
                 "docs/names.md:4: `rewrite.cpp`: no such file or folder"]),
            "the variable no longer read": (
                {"lists/rewrite.cpp": code.replace('"VIQ_FAULT"', '"VIQ_FAULTS"')},
                ["docs/names.md:4: `VIQ_FAULT`: no such name in the code"]),
            "no variable of the drives": (
                {"lists/rewrite.cpp": code.replace('"VIQ_DRIVE_"', '"DRIVE"')},
                ["docs/names.md:4: `VIQ_DRIVE_X`: no such name in the code"]),
        }
        for case, (files, expected) in cases.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                make(root, {**pages, **files})
                result = check(root)
                self.assertEqual(result.returncode, 1, f"{case}: expected exit 1, got {result.stdout}")
                for line in expected:
                    self.assertIn(line, result.stdout, f"{case}: expected {line!r}, got {result.stdout}")
                self.assertEqual(result.stdout.count("docs/names.md"), len(expected),
                                 f"{case}: expected only {expected}, got {result.stdout}")

    def test_an_output_block_is_checked_against_what_its_runner_prints(self):
        with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as programs:
            make(root, PAGES)
            result = check(root, "--programs", programs)
            self.assertEqual(result.returncode, 0, f"expected exit 0, got {result.stdout}")
            self.assertIn("1 examples print what they show", result.stdout)
            make(root, {"docs/hello.sh": PAGES["docs/hello.sh"].replace("hello", "hullo")})
            result = check(root, "--programs", programs)
            self.assertEqual(result.returncode, 1, f"expected exit 1, got {result.stdout}")
            self.assertIn("docs/names.md:7: the output of docs/hello.sh two words: expected\n"
                          "hello two\nwords\ngot\nhullo two\nwords\n", result.stdout)
            # Without the programs the examples are not run.
            self.assertEqual(check(root).returncode, 0)


if __name__ == "__main__":
    unittest.main()
