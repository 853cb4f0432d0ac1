#!/usr/bin/env python3
"""Fails when a page for people says what the checkout does not hold. The pages are
README.md, CONTRIBUTING.md, platform/README.md and docs/*.md; each is read for:

- links: every relative link names a file or folder of the checkout, and a link's #part
  a heading of the page it names (as the forge makes a heading's anchor: lower case,
  blanks to '-', punctuation dropped);
- names in backticks: a file or folder (`config/main.cpp`, `host/posix/`, `startup.h`)
  is one of the checkout's, by its path from the top, from the page, or as the end of a
  path; a function, type or constant (`RunProgram`, `platform::dos::Commit`,
  `program.RedrawMenu`) and an environment variable (`VIQ_FAULT`, `VIQ_DRIVE_X`) are
  words of the code (every component of a qualified name);
- program output: the indented block right after a line `<!-- output: RUNNER ARG... -->`
  is what RUNNER (a script of the checkout, run from the top with its words ARG and with
  VIQ_BIN set to the folder of the built programs) prints on its standard output. Without --programs these blocks
  are not run.

    scripts/check_docs.py [ROOT] [--programs DIR]   (ctest: docs_links, docs_examples)
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys

parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
parser.add_argument("root", nargs="?", default=str(pathlib.Path(__file__).parent.parent))
parser.add_argument("--programs", help="the folder of the built programs: run the examples")
arguments = parser.parse_args()
root = pathlib.Path(arguments.root).resolve()
pages = [root / "README.md", root / "CONTRIBUTING.md", root / "platform" / "README.md"]
pages += sorted((root / "docs").glob("*.md"))

link = re.compile(r"\]\(([^)\s]+)\)")
heading = re.compile(r"^#{1,6}\s+(.*?)\s*$")
backticked = re.compile(r"`([^`\n]+)`")
output_marker = re.compile(r"^<!--\s*output:\s*(.+?)\s*-->$")

# What a name in backticks is, by its shape. A path: made of path characters, with a
# folder or a known ending; a DOS name (upper case, a backslash), a host path (/, ~) and
# a pattern (*, <part>, NAME) are not paths of the checkout.
SOURCE_ENDINGS = ("h", "cpp", "c", "py", "sh", "md", "dot", "svg", "cmake", "txt", "in", "mjs",
                  "js", "json", "png", "html", "css", "desktop", "rc", "manifest", "conf")
path_shape = re.compile(r"^[a-z0-9_.+-]*[a-z0-9_][a-z0-9_./+-]*$", re.IGNORECASE)
environment_shape = re.compile(r"^[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+$")
identifier_shape = re.compile(r"^[A-Za-z_]\w*(?:(?:::|\.)[A-Za-z_]\w*)*$")
word = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def tracked_files():
    """The checkout's files: git's, with those not yet added, where ROOT is a checkout's
    top; else every file below ROOT but those of hidden folders and build trees."""
    try:
        top = subprocess.run(["git", "-C", str(root), "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if pathlib.Path(top).resolve() == root:
            listed = subprocess.run(
                ["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
                 "--exclude-standard"], capture_output=True, text=True, check=True).stdout
            return sorted(n for n in listed.split("\0") if n and (root / n).is_file())
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if not d.startswith(".") and
                         not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
        found += [os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")
                  for f in files]
    return sorted(found)


files = tracked_files()
folders = {"/".join(f.split("/")[:i]) + "/" for f in files for i in range(1, f.count("/") + 1)}
# The words of the code: of the C, C++ and JavaScript sources, the scripts and the build.
CODE_ENDINGS = (".h", ".cpp", ".c", ".in", ".js", ".mjs", ".sh", ".py", ".cmake",
                "CMakeLists.txt")
code_words = set()
for name in files:
    if not name.endswith(CODE_ENDINGS):
        continue
    try:
        code_words.update(word.findall((root / name).read_text(encoding="utf-8")))
    except (UnicodeDecodeError, OSError):
        continue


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


# Paths that the build, an install or the zip make, not the checkout; and media types.
made_folders = re.compile(r"^(build[\w-]*|bin|lib|usr|etc|share)/")
media_type = re.compile(r"^(application|text|image|audio|video|font)/[\w.+-]+$")


def is_path(name):
    if not path_shape.match(name) or name.startswith((".", "_")) or "//" in name:
        return False
    if made_folders.match(name) or media_type.match(name):
        return False
    if "/" in name:
        return not name.startswith("/")
    ending = name.rsplit(".", 1)[1] if "." in name else ""
    return ending in SOURCE_ENDINGS


def found(page, name):
    if (root / name).exists() or (page.parent / name).exists():
        return True
    if name.endswith("/"):
        return any(f == name or f.endswith("/" + name) for f in folders)
    return any(f == name or f.endswith("/" + name) for f in files)


def path_exists(page, name):
    if found(page, name):
        return True
    stems = [part.split(".")[0] for part in name.split("/")]
    if any(len(stem) > 1 and stem.isupper() for stem in stems):
        return True  # a placeholder (docs/NAME.dot) or a made file for Windows (README.txt)
    # made by the configure from its template (version.h from version.h.in)
    return not name.endswith("/") and found(page, name + ".in")


def missing_name(page, name):
    """What is wrong with a name in backticks, or None where it is there (or is no
    name the check knows how to look up)."""
    name = re.sub(r"(\(\)|\{[^}]*\})$", "", name.strip())
    if is_path(name):
        return None if path_exists(page, name) else "no such file or folder"
    variable = name.split("=", 1)[0]
    if environment_shape.match(variable):
        if variable in code_words:
            return None
        # VIQ_DRIVE_X for the 26 variables VIQ_DRIVE_A .. VIQ_DRIVE_Z
        stem = variable.rsplit("_", 1)
        if len(stem[1]) == 1 and any(w.startswith(stem[0] + "_") for w in code_words):
            return None
        return "no such name in the code"
    if not identifier_shape.match(name) or name.startswith("_"):
        return None
    parts = re.split(r"::|\.", name)
    qualified = len(parts) > 1
    code_like = qualified or re.search(r"[A-Z]", name) and re.search(r"[a-z]", name) or (
        "_" in name and name.lower() == name)
    if not code_like:
        return None  # a lone word (`headless`, `Columns`): a value or a label, not code
    absent = [p for p in parts if p not in code_words]
    return f"no {' '.join(absent)} in the code" if absent else None


def examples(lines):
    """(line number, runner, expected text) of each program-output block of a page: the
    indented lines after the marker, up to the next line indented less, without their
    common indentation."""
    found = []
    for index, line in enumerate(lines):
        marker = output_marker.match(line.strip())
        if not marker:
            continue
        indent = len(line) - len(line.lstrip()) + 4
        block = []
        for text in lines[index + 1:]:
            if text.strip() and len(text) - len(text.lstrip()) < indent:
                break
            block.append(text)
        while block and not block[0].strip():
            block.pop(0)
        while block and not block[-1].strip():
            block.pop()
        margin = min((len(t) - len(t.lstrip()) for t in block if t.strip()), default=0)
        found.append((index + 1, marker.group(1),
                      "".join(t[margin:] + "\n" for t in block)))
    return found


def run_example(runner):
    environment = dict(os.environ, VIQ_BIN=str(pathlib.Path(arguments.programs).resolve()))
    try:
        command = runner.split()
        done = subprocess.run([str(root / command[0])] + command[1:], cwd=root, env=environment,
                              capture_output=True, text=True, timeout=120)
    except OSError as error:
        return None, str(error)
    return done.stdout, done.stderr


broken = []
names_checked = examples_run = 0
for page in pages:
    if not page.exists():
        broken.append(f"{page.relative_to(root)}: the page is missing")
        continue
    lines = page.read_text(encoding="utf-8").splitlines()
    inside_fence = False
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            inside_fence = not inside_fence
        if line.startswith("    ") or inside_fence:
            continue  # a code block
        where_line = f"{page.relative_to(root)}:{number}"
        for target in link.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue  # an address outside the checkout
            path, _, anchor = target.partition("#")
            named = (page.parent / path).resolve() if path else page
            where = f"{where_line}: {target}"
            if not named.exists():
                broken.append(f"{where}: no such file")
            elif anchor and named.suffix == ".md" and anchor not in anchors(named):
                broken.append(f"{where}: no heading #{anchor} in {named.relative_to(root)}")
        for name in backticked.findall(re.sub(r"\]\([^)]*\)", "]", line)):
            names_checked += 1
            wrong = missing_name(page, name)
            if wrong:
                broken.append(f"{where_line}: `{name}`: {wrong}")
    if arguments.programs:
        for number, runner, expected in examples(lines):
            examples_run += 1
            where = f"{page.relative_to(root)}:{number}: the output of {runner}"
            got, errors = run_example(runner)
            if got is None:
                broken.append(f"{where}: cannot be run: {errors}")
            elif got != expected:
                broken.append(f"{where}: expected\n{expected}got\n{got}{errors}")

if broken:
    print("docs check: these pages say what the checkout does not hold:")
    print("\n".join(f"  {line}" for line in broken))
    sys.exit(1)
ran = f", and {examples_run} examples print what they show" if arguments.programs else ""
print(f"docs check: every link and the {names_checked} names in backticks of {len(pages)} "
      f"pages are in the checkout{ran}")
