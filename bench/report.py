#!/usr/bin/env python3
"""The table of figures from the JSON of the two benchmark programs.

Every figure is the median over the repetitions of one run, set against the median of its
reference from the same run. Usage: report.py DRAWING_JSON PROGRAMS_JSON [MARKDOWN_OUT]
"""
import json
import statistics
import sys

UNIT_S = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
SESSION_CLICKS = 1000  # bench_files.h: kSessionClicks, the quit included


LOADS = []  # the host's load averages when each program started


def load(path):
    """Per benchmark: its repetitions' times in seconds and counters, or its error."""
    with open(path) as f:
        data = json.load(f)
    LOADS.append(data.get("context", {}).get("load_avg", []))
    runs = {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        name = entry["run_name"].split("/")[0]
        run = runs.setdefault(name, {"times": [], "counters": {}, "error": None})
        if entry.get("error_occurred"):
            run["error"] = entry.get("error_message", "failed")
            continue
        run["times"].append(entry["real_time"] * UNIT_S[entry["time_unit"]])
        for key, value in entry.items():
            if key in ("pages", "cpu_percent", "wall_s"):
                run["counters"].setdefault(key, []).append(value)
    return runs


class Missing(Exception):
    pass


def median(runs, name, counter=None):
    run = runs.get(name)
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


def figures(drawing, programs):
    """Rows of (figure, measured, reference, ratio, budget, result)."""
    rows = []

    def row(title, compute):
        try:
            rows.append((title,) + compute())
        except Missing as missing:
            rows.append((title, "not measured", str(missing), "", "", "MISSING"))

    def within(ratio, limit):
        return "pass" if ratio <= limit else "FAIL"

    def ratio_row(runs, name, reference, reference_text, limit, show=us):
        def compute():
            value, base = median(runs, name), median(runs, reference)
            ratio = value / base
            budget = f"≤ {limit}×" if limit else "none (reported)"
            result = within(ratio, limit) if limit else "—"
            return (show(value), f"{reference_text} {show(base)}", f"{ratio:.2f}×", budget,
                    result)
        return compute

    row("Full-screen Panel(0,0,639,479,4)",
        ratio_row(drawing, "BM_Panel", "BM_FrameMemset", "memset of the frame", 3))
    row("Button (300,420)-(450,450) \"Quit without Save\"",
        ratio_row(drawing, "BM_Button", "BM_ButtonDirect", "same pixels written straight", 3))
    row("OutTextXY, 60-character line",
        ratio_row(drawing, "BM_OutTextXY", "BM_TextDirect", "same glyphs written straight", 3))
    row("GetImage + PutImage of 640x480",
        ratio_row(drawing, "BM_SaveRestore", "BM_FrameMemcpy", "memcpy of the frame out and back",
                  3))

    def startup():
        value, floor = median(programs, "BM_StartViqcfg"), median(programs, "BM_StartFloor")
        above = value - floor
        return (ms(value), f"exec-and-exit floor {ms(floor)}", f"{value / floor:.1f}× "
                f"(+{ms(above)})", "< 20 ms above the floor", "pass" if above < 0.020 else "FAIL")
    row("Start-up: headless VIQCFG, exec to exit", startup)

    def session():
        # A click is three script events (move, down, up); the start-up run, which has
        # the quit click alone, is taken off before dividing.
        start = median(programs, "BM_StartViqcfg")
        dialogs = median(programs, "BM_SessionDialogs")
        clicks = median(programs, "BM_SessionMenuClicks")
        per_click = (dialogs - start) / (SESSION_CLICKS - 1)
        return (f"{ms(dialogs)}: {us(per_click)} a click, {us(per_click / 3)} an event",
                f"as many clicks on empty menu space {ms(clicks)}",
                f"{dialogs / clicks:.1f}×", "none (reported)", "—")
    row("Session: 1000 clicks through dialogs and editors", session)

    def idle():
        percent = median(programs, "BM_IdleSdl", "cpu_percent")
        wall = median(programs, "BM_IdleSdl", "wall_s")
        return (f"{percent:.2f} % of one core", f"{wall:.0f} s waiting in the main menu",
                f"{percent / 100:.4f} CPU s/s", "< 2 %", "pass" if percent < 2 else "FAIL")
    row("Idle: VIQCFG on sdl (Xvfb) in its main menu", idle)

    row("Copying: install of a 50 MiB distribution",
        ratio_row(programs, "BM_CopyInstall", "BM_CopyCp", "cp of the same files", 1.2, ms))

    def read_write():
        value, cp = median(programs, "BM_CopyReadWrite"), median(programs, "BM_CopyCp")
        return (ms(value), f"cp {ms(cp)}", f"{value / cp:.2f}×", "none (reported)", "—")
    row("  (plain 64 KiB read/write loop, in process)", read_write)

    def paging():
        value, wc = median(programs, "BM_PagingViqcfg"), median(programs, "BM_PagingWcL")
        only = median(programs, "BM_PagingEditorOnly")
        pages = median(programs, "BM_PagingViqcfg", "pages")
        per_page = (value - only) / (pages - 1)
        return (f"{ms(value)} ({int(pages)} pages, {us(per_page)} a page)", f"wc -l {ms(wc)}",
                f"{value / wc:.0f}×", "none (reported)", "—")
    row("Association editor: PgDn through 100,000 lines", paging)
    return rows


def markdown(rows):
    lines = ["| figure | measured (median) | reference (median, same run) | ratio | budget | result |",
             "|---|---|---|---|---|---|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    loads = "; ".join(", ".join(f"{v:.1f}" for v in l) for l in LOADS if l)
    lines += ["", f"Host load averages (1, 5, 15 min) as each program started: {loads}"]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rows = figures(load(sys.argv[1]), load(sys.argv[2]))
    table = markdown(rows)
    print(table)
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w") as out:
            out.write(table)
    return 1 if any(r[5] in ("FAIL", "MISSING") for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
