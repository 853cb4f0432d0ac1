#!/usr/bin/env python3
"""The docs check against small checkouts: links that point at nothing (a missing file,
a heading that the page does not have, in the README and in a page of docs/) are each
named with their page and line; the same pages with their links mended pass."""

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


def check(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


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


if __name__ == "__main__":
    unittest.main()
