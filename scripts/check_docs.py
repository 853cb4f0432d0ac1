#!/usr/bin/env python3
"""Fails when a page for people points at nothing: every relative link of README.md,
CONTRIBUTING.md, platform/README.md and docs/*.md must name a file or folder of the
checkout, and a link's #part a heading of the page it names (as the forge makes a
heading's anchor: lower case, blanks to '-', punctuation dropped).

    scripts/check_docs.py [ROOT]       (ctest: docs_links)
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
pages = [root / "README.md", root / "CONTRIBUTING.md", root / "platform" / "README.md"]
pages += sorted((root / "docs").glob("*.md"))

link = re.compile(r"\]\(([^)\s]+)\)")
heading = re.compile(r"^#{1,6}\s+(.*?)\s*$")


def anchors(page):
    found = set()
    inside_code = False
    for line in page.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            inside_code = not inside_code
        match = heading.match(line)
        if match and not inside_code:
            text = re.sub(r"[`*_]", "", match.group(1)).lower()
            text = re.sub(r"[^\w\- ]", "", text)
            found.add(text.replace(" ", "-"))
    return found


broken = []
for page in pages:
    if not page.exists():
        broken.append(f"{page.relative_to(root)}: the page is missing")
        continue
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("    "):
            continue  # a code block
        for target in link.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue  # an address outside the checkout
            path, _, anchor = target.partition("#")
            named = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(root)}:{number}: {target}"
            if not named.exists():
                broken.append(f"{where}: no such file")
            elif anchor and named.suffix == ".md" and anchor not in anchors(named):
                broken.append(f"{where}: no heading #{anchor} in {named.relative_to(root)}")

if broken:
    print("docs check: these links point at nothing:")
    print("\n".join(f"  {line}" for line in broken))
    sys.exit(1)
print(f"docs check: every link of {len(pages)} pages names a file and heading of the checkout")
