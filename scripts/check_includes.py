#!/usr/bin/env python3
"""The include rules: checks every #include of the project's C and C++ files against the
table in scripts/include_rules.txt (which folder may include which; docs/include-rules.md).

    scripts/check_includes.py [--root DIR] [--rules FILE]

Prints each broken rule as "FILE:LINE: includes HEADER: RULE (TABLE:ROW)" and exits 1;
also, in the folders of the table's [acyclic] section, each include cycle between units
(a unit is a header and the sources of its name: config/main_menu.h with
config/main_menu.cpp) as "FILE:LINE: includes HEADER: an include cycle, A -> B -> A: RULE
(TABLE:ROW)", one line per include on the cycle; exits 0 when every include keeps
the rules and no unit reaches itself, and 2 when the table cannot be read. DIR is
the tree checked (default: this checkout), FILE the table (default: the one beside this
script).
"""

import argparse
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".h.in")
INCLUDE = re.compile(r"^\s*#\s*include\b\s*(.*)$")
INCLUDE_NAME = re.compile(r'^(<([^>]+)>|"([^"]+)")')


class TableError(Exception):
    pass


@dataclass
class Entry:
    """One entry of the table: its patterns, what follows them, its words, its line."""

    patterns: list
    tokens: list
    words: str
    line: int


@dataclass
class Row:
    patterns: list
    ours: list = field(default_factory=list)
    kinds: set = field(default_factory=set)
    words: str = ""
    line: int = 0


def glob_regex(pattern, star):
    """A pattern as a regular expression: * is `star`; a pattern ending in / takes that
    folder and everything below it."""
    body = "".join(star if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)
    return re.compile(body + (".*" if pattern.endswith("/") else "") + r"\Z")


def closeness(pattern):
    """How closely a pattern names what it matches: its characters that are not *."""
    return len(pattern) - pattern.count("*")


def read_entries(path):
    """The table's sections, each a list of entries "PATTERNS: TOKENS -- WORDS"."""
    sections = {}
    current = None
    logical = []  # [first line number, text]
    with open(path, encoding="utf-8") as table:
        lines = list(enumerate(table, 1))
    for number, raw in lines + [(len(lines) + 1, "[end]")]:
        text = raw.rstrip("\n")
        if text.strip().startswith("#") or not text.strip():
            continue
        if text[0].isspace():
            if not logical:
                raise TableError(f"{path}:{number}: a continued line with nothing above it")
            logical[-1][1] += " " + text.strip()
            continue
        section = re.fullmatch(r"\[(\w+)\]", text.strip())
        if section:
            current = section.group(1)
            sections.setdefault(current, [])
            logical = sections[current]
            continue
        if current is None:
            raise TableError(f"{path}:{number}: an entry before the first [section]")
        logical.append([number, text.strip()])
    entries = {}
    for name, items in sections.items():
        entries[name] = []
        for number, text in items:
            head = re.fullmatch(r"(.+?):\s+(.*?)\s+--\s+(.+)", text)
            if not head:
                raise TableError(f"{path}:{number}: not \"PATTERNS: TOKENS -- WORDS\": {text}")
            entries[name].append(
                Entry(head.group(1).split(), head.group(2).split(), head.group(3), number))
    return entries


class Rules:
    def __init__(self, path):
        entries = read_entries(path)
        for needed in ("kinds", "rows"):
            if needed not in entries:
                raise TableError(f"{path}: no [{needed}] section")
        # The kinds: a header's name against each pattern (* is any characters).
        self.kinds = {}
        for entry in entries["kinds"]:
            if len(entry.patterns) != 1:
                raise TableError(f"{path}:{entry.line}: a kind has one name")
            self.kinds[entry.patterns[0]] = (
                [(p, glob_regex(p, ".*")) for p in entry.tokens], entry.words)
        self.rows = []
        for entry in entries["rows"]:
            row = Row(entry.patterns, words=entry.words, line=entry.line)
            for token in entry.tokens:
                if "/" in token:
                    row.ours.append(glob_regex(token, "[^/]*"))
                elif token in self.kinds:
                    row.kinds.add(token)
                else:
                    raise TableError(f"{path}:{entry.line}: no kind is called {token}")
            self.rows.append(row)
        self.file_patterns = [(p, glob_regex(p, "[^/]*"), row)
                              for row in self.rows for p in row.patterns]
        # The folders whose units may not reach themselves through includes.
        self.acyclic = [(glob_regex(p, "[^/]*"), entry.words, entry.line)
                        for entry in entries.get("acyclic", []) for p in entry.patterns]
        # The project's own folders: those the rows name.
        self.our_folders = {p.split("/")[0] for p, _, _ in self.file_patterns}

    def row_of(self, path):
        best = None
        for pattern, regex, row in self.file_patterns:
            if regex.match(path) and (best is None or closeness(pattern) > best[0]):
                best = (closeness(pattern), row)
        return best[1] if best else None

    def kind_of(self, header):
        best = None
        for name, (patterns, _) in self.kinds.items():
            for pattern, regex in patterns:
                if regex.match(header) and (best is None or closeness(pattern) > best[0]):
                    best = (closeness(pattern), name)
        return best[1] if best else None


def project_files(root):
    """The C and C++ files of the tree: git's files where the tree is a checkout (with those
    not yet added), else every file but those of hidden folders and of build trees."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(root):
            listed = subprocess.run(
                ["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                 "--exclude-standard"], capture_output=True, text=True, check=True).stdout
            names = {n for n in listed.split("\0") if n}
            return sorted(n for n in names if n.endswith(SOURCE_ENDINGS)
                          and os.path.isfile(os.path.join(root, n)))
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith(".") and not
                               os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(p.replace(os.sep, "/") for p in found)


def includes(root, path):
    """(line, written text, path of ours or None, header name) of each #include of a file."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            directive = INCLUDE.match(line)
            if directive:
                yield (number,) + directive_target(root, path, directive.group(1))


def directive_target(root, path, rest):
    name = INCLUDE_NAME.match(rest)
    if not name:
        return rest.strip(), None, None
    written, header = name.group(1), name.group(2) or name.group(3)
    if name.group(3) is not None:
        beside = os.path.normpath(os.path.join(os.path.dirname(path), header))
        if not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)):
            return written, beside.replace(os.sep, "/"), header
    return written, None, header


def check(root, rules, table_name):
    broken = []
    files = project_files(root)
    count = 0
    for path in files:
        row = rules.row_of(path)
        if row is None:
            broken.append(f"{path}:1: no row of {table_name} names this file: give its "
                          f"folder a row")
            continue
        for number, written, ours, header in includes(root, path):
            count += 1
            where = f"{path}:{number}: includes "
            rule = f"{row.words} ({table_name}:{row.line})"
            if header is None:
                broken.append(f"{where}{written}: an include the check cannot read")
                continue
            if ours is None and header.split("/")[0] in rules.our_folders:
                ours = os.path.normpath(header).replace(os.sep, "/")
            if ours is not None:
                if not any(regex.match(ours) for regex in row.ours):
                    broken.append(f"{where}{ours}: {rule}")
                continue
            kind = rules.kind_of(header)
            if kind not in row.kinds:
                what = rules.kinds[kind][1] if kind else "a header no kind names"
                broken.append(f"{where}{written} ({what}): {rule}")
    return files, count, broken


def unit_of(path):
    """A file's unit: its path without its endings (config/main_menu)."""
    for ending in sorted(SOURCE_ENDINGS, key=len, reverse=True):
        if path.endswith(ending):
            return path[: -len(ending)]
    return path


def cycles(root, files, rules, table_name):
    """The include cycles between units of the folders of the [acyclic] section: for each
    unit that reaches itself through the includes of others, one line per include on its
    shortest cycle."""
    def rule_of(unit):
        for regex, words, line in rules.acyclic:
            if regex.match(unit):
                return f"{words} ({table_name}:{line})"
        return None

    edges = {}  # unit -> {unit it includes: (file, line, header)}
    for path in files:
        if rule_of(unit_of(path)) is None:
            continue
        for number, _, ours, header in includes(root, path):
            if ours is None and header and header.split("/")[0] in rules.our_folders:
                ours = os.path.normpath(header).replace(os.sep, "/")
            if ours is None:
                continue
            source, target = unit_of(path), unit_of(ours)
            if source != target and rule_of(target) is not None:
                edges.setdefault(source, {}).setdefault(target, (path, number, ours))
    reported, lines = set(), []
    for start in sorted(edges):
        if start in reported:
            continue
        # Breadth first from `start`: the shortest way back to it.
        before, frontier, found = {start: None}, [start], None
        while frontier and found is None:
            following = []
            for unit in frontier:
                for target in sorted(edges.get(unit, {})):
                    if target == start:
                        found = unit
                        break
                    if target not in before:
                        before[target] = unit
                        following.append(target)
                if found is not None:
                    break
            frontier = following
        if found is None:
            continue
        ring = [found]
        while ring[-1] != start:
            ring.append(before[ring[-1]])
        ring.reverse()
        reported.update(ring)
        words = " -> ".join(ring + [start])
        for unit, target in zip(ring, ring[1:] + [start]):
            path, number, ours = edges[unit][target]
            lines.append(f"{path}:{number}: includes {ours}: an include cycle, {words}: "
                         f"{rule_of(unit)}")
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--rules", default=os.path.join(here, "include_rules.txt"))
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    table_name = os.path.relpath(os.path.abspath(arguments.rules), root)
    if table_name.startswith(".."):
        table_name = arguments.rules
    try:
        rules = Rules(arguments.rules)
    except (OSError, TableError) as error:
        print(f"include check: {error}", file=sys.stderr)
        return 2
    files, count, broken = check(root, rules, table_name)
    broken += cycles(root, files, rules, table_name)
    for line in broken:
        print(line)
    if broken:
        print(f"include check: {len(broken)} of {count} includes in {len(files)} files break "
              f"the rules of {table_name} or close a cycle", file=sys.stderr)
        return 1
    print(f"include check: the {count} includes of {len(files)} files keep the rules of "
          f"{table_name}, with no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
