#!/usr/bin/env python3
"""The table of figures from the JSON of the two benchmark programs.

Within one run, every figure is the median over its repetitions, set against the median
of its reference from the same run. Given several runs, the table shows for each figure
the median over the runs of those per-run values and ratios.

Usage: report.py [--markdown OUT] [--doc PAGE] DRAWING_JSON PROGRAMS_JSON [...]

With --doc, the table also goes into PAGE (docs/performance.md) between its two marker
lines, with the day and the machine's load, so that the page shows the bench's own figures.
"""
import datetime
import json
import re
import statistics
import sys

UNIT_S = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
SESSION_CLICKS = 1000  # bench_files.h: kSessionClicks, the quit included
COUNTERS = ("pages", "cpu_percent", "wall_s", "rss_mb", "threads", "write_calls", "cpu_s")
LONG_LIST_LINES = 300000  # bench_files.h: kLongListLines


class Missing(Exception):
    pass


class Run:
    """One program's results: per benchmark its repetitions' times (s), counters, error."""

    def __init__(self, path):
        with open(path) as f:
            data = json.load(f)
        self.load_avg = data.get("context", {}).get("load_avg", [])
        self.runs = {}
        for entry in data["benchmarks"]:
            if entry.get("run_type") != "iteration":
                continue
            name = entry["run_name"].split("/")[0]
            run = self.runs.setdefault(name, {"times": [], "counters": {}, "error": None})
            if entry.get("error_occurred"):
                run["error"] = entry.get("error_message", "failed")
                continue
            run["times"].append(entry["real_time"] * UNIT_S[entry["time_unit"]])
            for key in COUNTERS:
                if key in entry:
                    run["counters"].setdefault(key, []).append(entry[key])

    def median(self, name, counter=None):
        run = self.runs.get(name)
        if run is None:
            raise Missing(f"{name} did not run")
        if run["error"]:
            raise Missing(f"{name}: {run['error']}")
        values = run["counters"].get(counter, []) if counter else run["times"]
        if not values:
            raise Missing(f"{name} has no result")
        return statistics.median(values)


def ms(seconds):
    return f"{seconds * 1e3:.2f} ms"


def us(seconds):
    return f"{seconds * 1e6:.1f} µs"


# Each figure: its title, which program's results it reads, how its numbers are computed
# from one run, how they are shown, its budget and the test of the budget.
def ratio_figure(title, program, name, reference, reference_text, limit, show=us):
    def compute(run):
        value, base = run.median(name), run.median(reference)
        return {"value": value, "base": base, "ratio": value / base}

    def shown(n):
        return (show(n["value"]), f"{reference_text} {show(n['base'])}", f"{n['ratio']:.2f}×")

    budget = f"≤ {limit}×" if limit else "none (reported)"
    check = (lambda n: n["ratio"] <= limit) if limit else None
    return (title, program, compute, shown, budget, check)


def startup(run):
    value, floor = run.median("BM_StartViqcfg"), run.median("BM_StartFloor")
    return {"value": value, "floor": floor, "above": value - floor, "ratio": value / floor}


def session(run):
    # A click is three script events (move, down, up). The start-up run, whose script is
    # the quit click alone, is taken off before dividing.
    start = run.median("BM_StartViqcfg")
    dialogs, clicks = run.median("BM_SessionDialogs"), run.median("BM_SessionMenuClicks")
    return {"value": dialogs, "clicks": clicks, "ratio": dialogs / clicks,
            "per_click": (dialogs - start) / (SESSION_CLICKS - 1)}


def idle(run):
    return {"percent": run.median("BM_IdleSdl", "cpu_percent"),
            "wall": run.median("BM_IdleSdl", "wall_s")}


def idle_memory(run):
    # Against the same program headless, at its most through the long session.
    value, base = run.median("BM_IdleSdl", "rss_mb"), run.median("BM_SessionHeadlessMemory", "rss_mb")
    return {"value": value, "base": base, "ratio": value / base}


def idle_threads(run):
    return {"value": run.median("BM_IdleSdl", "threads")}


def paging_up(run):
    # PgUp alone: the run down and back up less the run down; PgDn alone: the run down
    # less the run that only opens the editor and leaves it.
    down, up = run.median("BM_PagingViqcfg"), run.median("BM_PagingUpViqcfg")
    only = run.median("BM_PagingEditorOnly")
    return {"up": up - down, "down": down - only, "ratio": (up - down) / (down - only)}


def rewrite(run):
    # The delete's run less the run that opens the editor and leaves it, on the same list.
    calls = (run.median("BM_RewriteViqcfg", "write_calls")
             - run.median("BM_RewriteEditorOnly", "write_calls"))
    time = run.median("BM_RewriteViqcfg") - run.median("BM_RewriteEditorOnly")
    return {"calls": calls, "time": time, "ratio": calls / LONG_LIST_LINES}


def paging_before(run):
    # PgDn alone in both builds: each paging run less its own editor-only run.
    down = run.median("BM_PagingViqcfg") - run.median("BM_PagingEditorOnly")
    before = (run.median("BM_PagingReferenceViqcfg")
              - run.median("BM_PagingReferenceEditorOnly"))
    return {"down": down, "before": before, "ratio": down / before}


def rewrite_add(run):
    # The add's CPU time less the editor-only run's, against cp's of the same list file.
    cpu = (run.median("BM_RewriteAddViqcfg", "cpu_s")
           - run.median("BM_RewriteEditorOnly", "cpu_s"))
    cp = run.median("BM_RewriteCpList", "cpu_s")
    return {"cpu": cpu, "cp": cp, "ratio": cpu / cp}


def paging(run):
    # The paging alone: the run through every page less the run that only opens the
    # editor and leaves it (start-up, first page, notice, quit).
    value, read = run.median("BM_PagingViqcfg"), run.median("BM_PagingReadLoop")
    only, pages = run.median("BM_PagingEditorOnly"), run.median("BM_PagingViqcfg", "pages")
    return {"value": value, "paging": value - only, "read": read,
            "ratio": (value - only) / read, "per_page": (value - only) / (pages - 1),
            "pages": pages}


FIGURES = [
    ratio_figure("Full-screen Panel(0,0,639,479,4)", 0, "BM_Panel", "BM_PanelDirect",
                 "same pixels written straight, bevels included", 2),
    ratio_figure("Button (300,420)-(450,450) \"Quit without Save\"", 0, "BM_Button",
                 "BM_ButtonDirect", "same pixels written straight", 3),
    ratio_figure("OutTextXY, 60-character line", 0, "BM_OutTextXY", "BM_TextDirect",
                 "same glyphs written straight", 3),
    ratio_figure("GetImage + PutImage of 640x480", 0, "BM_SaveRestore", "BM_FrameMemcpy",
                 "memcpy of the frame out and back", 3),
    ("Start-up: headless VIQCFG, exec to exit", 1, startup,
     lambda n: (ms(n["value"]), f"exec-and-exit floor {ms(n['floor'])}",
                f"{n['ratio']:.1f}× (+{ms(n['above'])})"),
     "< 3 ms above the floor", lambda n: n["above"] < 0.003),
    ("Session: 1000 clicks through dialogs and editors", 1, session,
     lambda n: (f"{ms(n['value'])}: {us(n['per_click'])} a click, "
                f"{us(n['per_click'] / 3)} an event",
                f"as many clicks on empty menu space {ms(n['clicks'])}", f"{n['ratio']:.1f}×"),
     "none (reported)", None),
    ("Idle: VIQCFG on sdl (Xvfb) in its main menu, every thread", 1, idle,
     lambda n: (f"{n['percent']:.3f} % of one core", f"{n['wall']:.0f} s in the main menu",
                f"{n['percent'] / 100:.5f} CPU s/s"),
     "< 0.3 %", lambda n: n["percent"] < 0.3),
    ("  its resident memory", 1, idle_memory,
     lambda n: (f"{n['value']:.1f} MB", f"headless VIQCFG's most in the session {n['base']:.1f} MB",
                f"{n['ratio']:.2f}×"),
     "< 30 MB", lambda n: n["value"] < 30),
    ("  its threads", 1, idle_threads,
     lambda n: (f"{n['value']:.0f}", "—", "—"), "≤ 4", lambda n: n["value"] <= 4),
    ratio_figure("Copying: install of a 50 MiB distribution", 1, "BM_CopyInstall", "BM_CopyCp",
                 "cp of the same files", 1.2, ms),
    ratio_figure("  the whole installation against cp -r of the distribution", 1, "BM_CopyInstall",
                 "BM_CopyCpR", "cp -r of the distribution's directory", 1.3, ms),
    ratio_figure("  (plain 64 KiB read/write loop, in process)", 1, "BM_CopyReadWrite",
                 "BM_CopyCp", "cp", None, ms),
    ratio_figure("Copying over an installation (each copy committed before its rename)", 1,
                 "BM_CopyReinstall", "BM_CopyCpOver", "cp over the same files", None, ms),
    ("Association editor: PgDn through 300,000 lines", 1, paging,
     lambda n: (f"paging {ms(n['paging'])} ({int(n['pages'])} pages, {us(n['per_page'])} "
                f"a page; whole run {ms(n['value'])})",
                f"one read loop over the file {ms(n['read'])}", f"{n['ratio']:.0f}×"),
     "none (reported)", None),
    ("  beside the build that kept the list open between pages", 1, paging_before,
     lambda n: (f"PgDn {ms(n['down'])}", f"the same PgDn in that build {ms(n['before'])}",
                f"{n['ratio']:.2f}×"),
     "≤ 1×", lambda n: n["ratio"] <= 1),
    ("Association editor: PgUp from the end of 300,000 lines back to the start", 1, paging_up,
     lambda n: (f"paging back {ms(n['up'])}", f"PgDn from the start to the end {ms(n['down'])}",
                f"{n['ratio']:.2f}×"),
     "≤ 2×", lambda n: n["ratio"] <= 2),
    ("Rewrite of the 300,000-line list (a delete)", 1, rewrite,
     lambda n: (f"{n['calls']:.0f} write calls, {ms(n['time'])}",
                f"{LONG_LIST_LINES:,} lines", f"{n['ratio']:.4f} calls a line"),
     "≤ 300 write calls", lambda n: n["calls"] <= 300),
    ("  adding one line to it: CPU time", 1, rewrite_add,
     lambda n: (f"{ms(n['cpu'])} of CPU", f"cp of the list file {ms(n['cp'])} of CPU",
                f"{n['ratio']:.2f}×"),
     "≤ 2×", lambda n: n["ratio"] <= 2),
]


def table(runs):
    """Rows of (figure, measured, reference, ratio, budget, result) over all runs."""
    rows = []
    for title, program, compute, shown, budget, check in FIGURES:
        numbers, errors = [], []
        for pair in runs:
            try:
                numbers.append(compute(pair[program]))
            except Missing as missing:
                errors.append(str(missing))
        if not numbers:
            rows.append((title, "not measured", errors[0], "", budget, "MISSING"))
            continue
        median = {key: statistics.median(n[key] for n in numbers) for key in numbers[0]}
        result = "—" if check is None else ("pass" if check(median) else "FAIL")
        rows.append((title,) + shown(median) + (budget, result))
    return rows


def markdown(rows, runs):
    lines = ["| figure | measured (median) | reference (median, same run) | ratio | budget | result |",
             "|---|---|---|---|---|---|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    loads = "; ".join(", ".join(f"{v:.1f}" for v in run.load_avg)
                      for pair in runs for run in pair if run.load_avg)
    lines += ["", f"Runs: {len(runs)}. Host load averages (1, 5, 15 min) as each program "
              f"started: {loads}"]
    return "\n".join(lines) + "\n"


DOC_START = "<!-- figures: written by bench/run.sh (BENCH_DOC=1), not by hand -->"
DOC_END = "<!-- end of figures -->"


def write_doc(page, text):
    with open(page) as f:
        doc = f.read()
    if DOC_START not in doc or DOC_END not in doc:
        sys.exit(f"{page} has no {DOC_START} ... {DOC_END} block for the figures")
    day = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    block = f"{DOC_START}\nMeasured {day} by `bench/run.sh`.\n\n{text}{DOC_END}"
    doc = re.sub(re.escape(DOC_START) + ".*?" + re.escape(DOC_END), lambda _: block, doc,
                 flags=re.S)
    with open(page, "w") as f:
        f.write(doc)


def main(argv):
    out = None
    doc = None
    while argv[:1] in (["--markdown"], ["--doc"]):
        if argv[0] == "--markdown":
            out = argv[1]
        else:
            doc = argv[1]
        argv = argv[2:]
    if not argv or len(argv) % 2:
        sys.exit(__doc__)
    runs = [(Run(argv[k]), Run(argv[k + 1])) for k in range(0, len(argv), 2)]
    rows = table(runs)
    text = markdown(rows, runs)
    print(text)
    if out:
        with open(out, "w") as f:
            f.write(text)
    if doc:
        write_doc(doc, text)
    return 1 if any(r[5] in ("FAIL", "MISSING") for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
