#!/usr/bin/env python3
"""The layer picture's source, made from the includes: prints docs/architecture.dot, one
box per folder of the system (the table below) and one arrow for every pair of folders
that an #include joins, as scripts/check_includes.py reads the includes. A grey arrow
reaches the host's own libraries (the kinds of scripts/include_rules.txt), labelled with
what they are and, where one file alone includes them, with that file.

    scripts/layer_graph.py [--root DIR]    (scripts/make_diagrams.sh runs it)

A file that no box takes is left out of the picture where its folder is in IGNORED (the
tests, the build's own tools); any other is an error, so a new folder gets its box here.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written into scripts/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402  (the include reader of the include check)

# The boxes: (name, cluster, label, colour, the files it takes by path prefix). A file
# takes the box of its longest matching prefix.
BOXES = [
    ("viqcfg", "programs", "VIQCFG\\nconfig/main.cpp", "#fde9c8", ["config/main.cpp"]),
    ("install_main", "programs", "install\\ninstall/main.cpp", "#fde9c8", ["install/main.cpp"]),
    ("tool_mains", "programs", "viq-mkdist, viq-loader\\ntools/viq_mkdist.cpp, tools/viq_loader.cpp",
     "#fde9c8", ["tools/viq_mkdist.cpp", "tools/viq_loader.cpp"]),
    ("config", None, "config/\\nmain menu, dialogs, editors", "#fff6e0", ["config/"]),
    ("install_flow", None, "install/\\nthe installation's pages", "#fff6e0", ["install/"]),
    ("tools", None, "tools/\\nstand-in distribution,\\nthe file manager's reader", "#fff6e0",
     ["tools/"]),
    ("ui", None, "ui/\\nthe toolkit: panel, button,\\nmessage box, line editor", "#e8f2e0", ["ui/"]),
    ("product", None, "product/\\nthe file manager's files:\\nsettings bytes, lists, patch points",
     "#e8f2e0", ["product/"]),
    ("program", "platform", "program/\\nprocess: RunProgram, command line,\\nthe one Reset of every service",
     "#dbe7f5", ["platform/program/"]),
    ("machine", "platform", "machine/\\ngraphics, text, fonts, screenshot,\\nmouse, keyboard, script, "
     "speaker, console;\\nthe display: the picture to the backend", "#dbe7f5", ["platform/machine/"]),
    ("dos", "platform", "dos/\\nDOS file services: names, drives,\\nhandles, error numbers, VIQ_FAULT",
     "#dbe7f5", ["platform/dos/"]),
    ("backend", "platform", "backend/\\nthe backend interface: shows the picture,\\nreports input, "
     "answers Closed;\\nheadless; the window module's loader", "#dbe7f5", ["platform/backend/"]),
    ("host", "platform", "host/\\nthe seam: files, paths, places, terminal,\\ntime, environment, "
     "child processes", "#dbe7f5", ["platform/host/"]),
    ("core", "platform", "core/\\nStop and Halt, the heap, code page 437\\nand text conversions, "
     "the version", "#dbe7f5", ["platform/core/"]),
    ("sdl", "platform", "backend/sdl/ | backend/canvas/\\nthe window (viq-window.so), the page's canvas",
     "#c9d9ee", ["platform/backend/sdl/", "platform/backend/canvas/"]),
    ("hosts", "platform", "host/posix/ | host/linux/ | host/windows/ | host/web/\\nthe host's own calls",
     "#c9d9ee", ["platform/host/posix/", "platform/host/linux/", "platform/host/windows/",
                 "platform/host/web/"]),
]
# Folders that are not the system: the tests, benchmarks and fuzz targets, the build's
# generators and the Windows toolchain's check.
IGNORED = ["tests/", "bench/", "fuzz/", "tools/fontgen/", "packaging/", "scripts/", "web/"]
# The kinds of header that are the host's own libraries, as the picture names them.
LIBRARIES = {"system": "system calls", "sdl": "SDL2", "png": "libpng", "dlfcn": "dlopen",
             "json": "nlohmann-json", "x11": "X11"}
# Arrows drawn as what they are: a folder that fills in the interface above it.
IMPLEMENTS = {("sdl", "backend"), ("hosts", "host")}
CLUSTERS = {
    "programs": 'label="the programs: each main.cpp wires the platform, then runs"; fontsize=10;\n'
                '    style="rounded,dashed"; color="#999999";',
    "platform": 'label="platform/: the only code that knows the host (platform/README.md)"; '
                'fontsize=10;\n    style="rounded"; color="#3b6ea5"; bgcolor="#f2f6fb";',
}
RANKS = [["config", "install_flow", "tools"], ["ui", "product"], ["machine", "dos"],
         ["backend", "host"], ["sdl", "hosts", "core"]]


def box_of(path):
    best = None
    for name, _, _, _, prefixes in BOXES:
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), name)
    for prefix in IGNORED:
        if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
            return None
    if best is None:
        raise LookupError(f"{path}: no box of scripts/layer_graph.py takes this file")
    return best[1]


def edges(root, rules):
    """{(from box, to box)} and {box: {library kind: {files}}} of the tree's includes."""
    ours, libraries = set(), {}
    for path in check_includes.project_files(root):
        source = box_of(path)
        if source is None:
            continue
        for _, _, header_path, header in check_includes.includes(root, path):
            if header is None:
                continue
            if header_path is None and header.split("/")[0] in rules.our_folders:
                header_path = os.path.normpath(header).replace(os.sep, "/")
            if header_path is not None:
                target = box_of(header_path)
                if target is not None and target != source:
                    ours.add((source, target))
                continue
            kind = rules.kind_of(header)
            if kind in LIBRARIES:
                libraries.setdefault(source, {}).setdefault(kind, set()).add(path)
    return ours, libraries


def library_label(kinds):
    words = ", ".join(LIBRARIES[kind] for kind in sorted(kinds, key=list(LIBRARIES).index))
    files = set().union(*kinds.values())
    return f"{words}: {os.path.basename(files.pop())}" if len(files) == 1 else words


def dot(root, rules):
    ours, libraries = edges(root, rules)
    lines = [
        "// The layers of the system, drawn from the includes by scripts/make_diagrams.sh",
        "// (scripts/layer_graph.py) into docs/architecture.svg: do not edit, change the boxes",
        "// in scripts/layer_graph.py. An arrow runs from a folder to one it includes; a grey",
        "// arrow reaches the host's own libraries.",
        "digraph layers {",
        '  graph [rankdir=TB, nodesep=0.35, ranksep=0.45, fontname="Helvetica", fontsize=11,',
        '         bgcolor="white", newrank=true];',
        '  node [shape=box, style="rounded,filled", fontname="Helvetica", fontsize=11,',
        '        fillcolor="#ffffff", color="#555555", margin="0.15,0.06"];',
        '  edge [color="#666666", arrowsize=0.7];',
        "",
    ]
    for cluster in [None, *CLUSTERS]:
        boxes = [b for b in BOXES if b[1] == cluster]
        indent = "    " if cluster else "  "
        if cluster:
            lines += [f"  subgraph cluster_{cluster} {{", f"    {CLUSTERS[cluster]}"]
        for name, _, label, colour, _ in boxes:
            lines.append(f'{indent}{name} [label="{label}", fillcolor="{colour}"];')
        if cluster:
            lines.append("  }")
        lines.append("")
    lines += ['  system [label="the host: POSIX, Windows or the browser,\\nSDL2, libpng, '
              'nlohmann-json", shape=box,', '          style="filled", fillcolor="#eeeeee", '
              'color="#999999"];', ""]
    order = [b[0] for b in BOXES]
    for source, target in sorted(ours, key=lambda e: (order.index(e[0]), order.index(e[1]))):
        style = ' [arrowhead=empty, xlabel="implements", fontsize=9]' if (
            source, target) in IMPLEMENTS else ""
        lines.append(f"  {source} -> {target}{style};")
    for source in sorted(libraries, key=order.index):
        lines.append(f'  {source} -> system [color="#999999", xlabel="'
                     f'{library_label(libraries[source])}", fontsize=9];')
    lines.append("")
    lines += ["  {rank=same; " + " ".join(f"{name};" for name in rank) + "}" for rank in RANKS]
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    try:
        rules = check_includes.Rules(os.path.join(here, "include_rules.txt"))
        sys.stdout.write(dot(root, rules))
    except (OSError, check_includes.TableError, LookupError) as error:
        print(f"layer graph: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
