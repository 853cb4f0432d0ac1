#include "fault_sweep.h"

#include <algorithm>
#include <atomic>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "tests/support/file_facts.h"

namespace fault_sweep {

namespace {

constexpr unsigned kBatch = 12;  // cases of one operation run side by side
// Calls not reached in a row after the last reached one that end the sweep of an operation;
// where failures may be ignored without a trace, a long row of them is still no end.
constexpr unsigned kMargin = 3;
constexpr unsigned kIgnorableMargin = 24;
constexpr int kMissingFile = 2;

// Copies a directory tree with the modification times of its files, so that a copied
// distribution keeps the date the installer stamps on what it writes.
void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
      fs::last_write_time(target, fs::last_write_time(entry.path()));
    }
  }
}

FileState StateOf(const fs::path& file) {
  FileState state;
  std::error_code error;
  if (!fs::is_regular_file(fs::status(file, error))) return state;
  state.bytes = scenario::ReadBytes(file);
  state.modified = test_support::Modified(file);
  return state;
}

Snapshot Take(const Flow& flow, const fs::path& drive) {
  Snapshot snapshot;
  for (const Watched& watched : flow.watched)
    snapshot[watched.path] = StateOf(drive / watched.path);
  snapshot[flow.scratch] = StateOf(drive / flow.scratch);
  return snapshot;
}

bool SameRun(const scenario::Result& a, const scenario::Result& b) {
  return a.exit_code == b.exit_code && a.out == b.out && a.err == b.err;
}

bool SameFiles(const Snapshot& a, const Snapshot& b, bool with_dates) {
  for (const auto& [path, state] : a) {
    const FileState& other = b.at(path);
    if (state.bytes != other.bytes) return false;
    if (with_dates && state.bytes && state.modified != other.modified) return false;
  }
  return true;
}

int NaturalNumber(const std::string& op) {
  for (const OpInfo& info : kOps) {
    if (op == info.name) return info.natural;
  }
  throw std::invalid_argument("unknown operation " + op);
}

std::string Shown(const std::optional<std::vector<uint8_t>>& bytes) {
  if (!bytes) return "absent";
  return std::to_string(bytes->size()) + " bytes";
}

// Whether `got` holds, stretch by stretch, either `from` or `to` wherever they differ, and
// their common bytes everywhere else.
bool StretchesWhole(const std::vector<uint8_t>& got, const std::vector<uint8_t>& from,
                    const std::vector<uint8_t>& to) {
  if (from.size() != to.size() || got.size() != to.size()) return false;
  size_t i = 0;
  while (i < to.size()) {
    if (from[i] == to[i]) {
      if (got[i] != to[i]) return false;
      ++i;
      continue;
    }
    // A stretch of changed bytes, with gaps of up to 3 unchanged bytes inside it: a slot
    // written in one piece may keep a few bytes it already held.
    size_t end = i, gap = 0;
    for (size_t j = i; j < to.size() && gap <= 3; ++j) {
      if (from[j] != to[j]) {
        end = j + 1;
        gap = 0;
      } else {
        ++gap;
      }
    }
    const bool old = std::equal(got.begin() + i, got.begin() + end, from.begin() + i);
    const bool now = std::equal(got.begin() + i, got.begin() + end, to.begin() + i);
    if (!old && !now) return false;
    i = end;
  }
  return true;
}

// Whether `got` is the first whole lines (CR LF each) of `to`.
bool FirstLinesOf(const std::vector<uint8_t>& got, const std::vector<uint8_t>& to) {
  if (got.size() > to.size() || !std::equal(got.begin(), got.end(), to.begin())) return false;
  return got.size() < 2 || (got[got.size() - 2] == '\r' && got.back() == '\n');
}

// The installer's reports in its output: the bare names after "Error copying" or
// "Error writing", each followed by one BEL.
std::set<std::string> ReportedNames(const std::string& out) {
  std::set<std::string> names;
  static const std::regex report("   Error (copying|writing) ([A-Z_.]+)\a\n");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), report); it != std::sregex_iterator();
       ++it) {
    names.insert((*it)[2].str());
  }
  return names;
}

// The installer's report lines in their order, as it repeats them: without the BEL.
std::string RepeatedReports(const std::string& out) {
  std::string lines;
  static const std::regex report("   Error (copying|writing) [A-Z_.]+\a\n");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), report); it != std::sregex_iterator();
       ++it) {
    std::string line = it->str();
    lines += line.substr(0, line.size() - 2) + "\n";
  }
  return lines;
}

std::string BareName(const std::string& path) {
  return fs::path(path).filename().string();
}

// The judgement of one case; `why` says what was wrong.
Case JudgeFiles(const Flow& flow, const Sweep& sweep, const std::string& op, unsigned k,
                const scenario::Result& run, const Snapshot& files);

// The files one by one, then the archiver pair as a whole.
Case Judge(const Flow& flow, const Sweep& sweep, const std::string& op, unsigned k,
           const scenario::Result& run, const Snapshot& files, const PairState& pair) {
  Case c = JudgeFiles(flow, sweep, op, k, run, files);
  if (!flow.pairing || c.outcome == Outcome::Wrong || c.outcome == Outcome::NotReached) return c;
  auto wrong = [&](const std::string& why) {
    c.outcome = Outcome::Wrong;
    c.why = why + " (exit " + std::to_string(run.exit_code) + ", stderr \"" + run.err + "\")";
    return c;
  };
  const bool old_or_new =
      pair.pairing == sweep.pairing_before || pair.pairing == sweep.pairing_after;
  if (!pair.record) {
    if (!old_or_new)
      return wrong("the archiver pair is a mix, and no redo record mends it: " + pair.pairing);
    return c;
  }
  if (pair.next_start.exit_code != 0) {
    return wrong("the next start, completing the redo record, ended " +
                 std::to_string(pair.next_start.exit_code) + ": " + pair.next_start.err);
  }
  if (pair.next_start.err.find("completed the change of the archivers") == std::string::npos) {
    return wrong("the next start did not say it completed the record: " + pair.next_start.err);
  }
  if (pair.record_redone) return wrong("the redo record is still there after the next start");
  if (pair.pairing_redone != sweep.pairing_after) {
    return wrong("after the next start the archiver pair is not the new one: " +
                 pair.pairing_redone);
  }
  c.redone = true;
  return c;
}

Case JudgeFiles(const Flow& flow, const Sweep& sweep, const std::string& op, unsigned k,
                const scenario::Result& run, const Snapshot& files) {
  Case c;
  c.op = op;
  c.k = k;
  const int number = NaturalNumber(op);
  if (SameRun(run, sweep.baseline) && SameFiles(files, sweep.after, flow.installer)) {
    c.outcome = Outcome::NotReached;
    return c;
  }
  auto wrong = [&](const std::string& why) {
    c.outcome = Outcome::Wrong;
    c.why = why + " (exit " + std::to_string(run.exit_code) + ", stderr \"" + run.err + "\")";
    return c;
  };
  if (run.exit_code == 120) return wrong("the run went on after the failure and ran out of script");

  // What kind of ending it was.
  // The report and, after it, its line for people.
  static const std::regex stop_line(
      "Runtime error ([0-9]+) at [0-9A-F]{4}:[0-9A-F]{4}\\.\n(VIQCFG|install): [^\n]+\n");
  std::smatch stop;
  const std::set<std::string> reported =
      flow.installer ? ReportedNames(run.out) : std::set<std::string>{};
  if (std::regex_match(run.err, stop, stop_line)) {
    const int shown = std::stoi(stop[1].str());
    // The installer repeats what it has reported before it stops.
    std::string out = run.out;
    if (!reported.empty()) {
      const std::string repeated = "\n" + RepeatedReports(run.out);
      if (!out.ends_with(repeated)) return wrong("the reports are not repeated before the stop");
      out.resize(out.size() - repeated.size());
    }
    // The installer's slot writes report a target VIQ.PRG that cannot be opened with a line of
    // their own; the positioning in the unopened file then stops with "file not open".
    const bool unopened_prg =
        flow.installer && shown == 103 && (out.ends_with("error1\n") || out.ends_with("error\n"));
    // A copy that failed and was reported leaves a target that a later slot write cannot
    // open: that write then stops as it would with the file missing.
    const bool after_report = !reported.empty() && (shown == kMissingFile || unopened_prg);
    if (shown != run.exit_code) return wrong("the report's number is not the exit code");
    if (after_report) {
      c.outcome = Outcome::ReportedThenStopped;
    } else if (shown == number || (unopened_prg && op == "open")) {
      c.outcome = Outcome::Stopped;
    } else {
      return wrong("expected run-time error " + std::to_string(number) + ", got " +
                   std::to_string(shown));
    }
  } else if (flow.installer && run.exit_code == 1 && !reported.empty() &&
             run.err.find("Runtime error") == std::string::npos &&
             run.err.ends_with(", with the errors shown above\n")) {
    // Every report stands again above the start hint.
    const size_t page = run.out.rfind("\f\n");
    const std::string summary = page == std::string::npos ? "" : run.out.substr(page + 2);
    for (const std::string& name : reported) {
      if (summary.find(" " + name + "\n") == std::string::npos) {
        return wrong("the report of " + name + " is not repeated above the start hint");
      }
    }
    if (!summary.ends_with("\n  Type VIQ <ENTER> at the prompt to start VIQ\n")) {
      return wrong("expected the start hint after the reports");
    }
    c.outcome = Outcome::Reported;
  } else if (flow.installer && op == "mkdir" && run.exit_code == 1 &&
             run.err.starts_with("install: ") && run.err.find('\n') == run.err.size() - 1 &&
             run.out.find("   An error occurred while creating ") != std::string::npos) {
    // The stop of a directory that cannot be made, with its reason in one line.
    c.outcome = Outcome::Refused;
  } else if (flow.ignorable.count(op) && run.exit_code == sweep.baseline.exit_code &&
             run.err == sweep.baseline.err &&
             (run.out == sweep.baseline.out || flow.ignored_output.count(run.out))) {
    for (const auto& [path, state] : files) {
      if (state.bytes != sweep.after.at(path).bytes) {
        return wrong("an ignored failure changed " + path + ": " + Shown(state.bytes) +
                     " instead of " + Shown(sweep.after.at(path).bytes));
      }
    }
    c.outcome = Outcome::Ignored;
    return c;
  } else {
    return wrong("neither the run-time error report nor a named report or ignore");
  }

  // The files: before or after in full.
  for (const Watched& watched : flow.watched) {
    const FileState& got = files.at(watched.path);
    const auto& before = sweep.before.at(watched.path).bytes;
    const auto& after = sweep.after.at(watched.path).bytes;
    if (reported.count(BareName(watched.path))) {
      // The user has been told. A source that could not be opened, or a target that could
      // not be made, leaves no file; a copy cut short holds the first bytes of the file.
      if ((op == "open" || op == "create") && got.bytes) {
        return wrong(watched.path + " is left as " + Shown(got.bytes) + " by a copy never made");
      }
      if (watched.kind == Kind::Copy && got.bytes && after &&
          (got.bytes->size() > after->size() ||
           !std::equal(got.bytes->begin(), got.bytes->end(), after->begin()))) {
        return wrong(watched.path + " holds other bytes than the start of its copy");
      }
      continue;
    }
    if (got.bytes == before || got.bytes == after) continue;
    if (!got.bytes || !after) return wrong(watched.path + " is " + Shown(got.bytes));
    switch (watched.kind) {
      case Kind::List:
        // The installer writes its lists line by line into files it has just made; a stop
        // on the way leaves the first lines of the new list.
        if (flow.installer && !before && FirstLinesOf(*got.bytes, *after)) {
          c.list_cut = true;
          continue;
        }
        return wrong(watched.path + " holds neither its old nor its new content");
      case Kind::Patched: {
        const auto origin = watched.origin.empty() ? before : sweep.before.at(watched.origin).bytes;
        if (origin && StretchesWhole(*got.bytes, *origin, *after)) continue;
        return wrong(watched.path + " is patched only in part");
      }
      case Kind::Copy:
        return wrong(watched.path + " is a partial copy, unreported");
    }
  }
  // No scratch file is left but one holding a whole new list: a rename that fails leaves
  // it so, a failure before the rename removes it.
  const FileState& scratch = files.at(flow.scratch);
  if (scratch.bytes) {
    bool whole = false;
    for (const Watched& watched : flow.watched) {
      if (watched.kind == Kind::List && sweep.after.at(watched.path).bytes == scratch.bytes)
        whole = true;
    }
    if (!whole) return wrong(flow.scratch + " does not hold a whole new list");
  }
  return c;
}

}  // namespace

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::NotReached:
      return "not reached";
    case Outcome::Stopped:
      return "stopped";
    case Outcome::Reported:
      return "reported";
    case Outcome::ReportedThenStopped:
      return "reported, then stopped";
    case Outcome::Refused:
      return "refused";
    case Outcome::Ignored:
      return "ignored";
    case Outcome::Wrong:
      return "WRONG";
  }
  return "?";
}

Sweep RunSweep(const Flow& flow) {
  scenario::TempDir work;
  const fs::path model = work.path() / "model";
  fs::create_directories(model);
  flow.prepare(model);

  Sweep sweep;
  sweep.before = Take(flow, model);
  if (flow.pairing) sweep.pairing_before = flow.pairing(model);
  for (const Watched& watched : flow.watched) {
    if (!watched.origin.empty()) sweep.before[watched.origin] = StateOf(model / watched.origin);
  }
  std::atomic<unsigned> serial = 0;
  // One run on a fresh copy of the model drive.
  auto run_once = [&](const std::string& fault, scenario::Result& result, Snapshot& files,
                      PairState& pair) {
    const fs::path drive = work.path() / ("run" + std::to_string(serial++));
    CopyTree(model, drive);
    result = flow.run(drive, fault.empty() ? fault : fault + flow.also_fault);
    // Each run has a folder of its own, which the installer's last line names: one name
    // for all, so that runs compare by what they did.
    for (std::string* text : {&result.out, &result.err}) {
      for (size_t at = text->find(drive.string()); at != std::string::npos;
           at = text->find(drive.string(), at)) {
        text->replace(at, drive.string().size(), "<drive>");
      }
    }
    files = Take(flow, drive);
    if (flow.pairing) {
      pair.pairing = flow.pairing(drive);
      pair.record = fs::exists(drive / flow.record);
      if (pair.record && flow.next_start) {
        pair.next_start = flow.next_start(drive);
        pair.pairing_redone = flow.pairing(drive);
        pair.record_redone = fs::exists(drive / flow.record);
      }
    }
    fs::remove_all(drive);
  };
  PairState baseline_pair;
  run_once("", sweep.baseline, sweep.after, baseline_pair);
  sweep.pairing_after = baseline_pair.pairing;

  for (const OpInfo& info : kOps) {
    const std::string op(info.name);
    const unsigned margin = flow.ignorable.count(op) ? kIgnorableMargin : kMargin;
    std::vector<Case> cases;
    unsigned reached = 0;
    std::string reached_by;  // how the last case that was reached ended
    for (unsigned first = 1; first <= reached + margin; first += kBatch) {
      std::vector<scenario::Result> results(kBatch);
      std::vector<Snapshot> snapshots(kBatch);
      std::vector<PairState> pairs(kBatch);
      std::vector<std::thread> threads;
      for (unsigned i = 0; i < kBatch; ++i) {
        threads.emplace_back([&, i] {
          run_once(op + ":" + std::to_string(first + i), results[i], snapshots[i], pairs[i]);
        });
      }
      for (std::thread& thread : threads) thread.join();
      for (unsigned i = 0; i < kBatch; ++i) {
        cases.push_back(Judge(flow, sweep, op, first + i, results[i], snapshots[i], pairs[i]));
        if (cases.back().outcome != Outcome::NotReached) {
          reached = first + i;
          const scenario::Result& run = results[i];
          reached_by = op + ":" + std::to_string(reached) + " ended " + Name(cases.back().outcome) +
                       " (exit " + std::to_string(run.exit_code) + ", stderr \"" + run.err + "\")";
        }
      }
    }
    cases.resize(reached);
    // A call in the middle that left no trace was reached, and its failure ignored.
    for (Case& c : cases) {
      if (c.outcome != Outcome::NotReached) continue;
      if (flow.ignorable.count(op)) {
        c.outcome = Outcome::Ignored;
        c.silent = true;
      } else {
        c.outcome = Outcome::Wrong;
        c.why = "the failure left no trace, yet a later call of " + op + " was made: " + reached_by;
      }
    }
    sweep.calls[op] = reached;
    sweep.cases.insert(sweep.cases.end(), cases.begin(), cases.end());
  }
  return sweep;
}

std::string CallSummary(const Sweep& sweep) {
  std::string text;
  for (const OpInfo& info : kOps) {
    const unsigned calls = sweep.calls.at(std::string(info.name));
    if (calls == 0) continue;
    text += (text.empty() ? "" : ", ") + std::string(info.name) + " " + std::to_string(calls);
  }
  return text;
}

std::string OutcomeSummary(const Sweep& sweep) {
  std::map<std::string, unsigned> counts;
  for (const Case& c : sweep.cases) {
    std::string name = Name(c.outcome);
    if (c.silent) name += " (no trace)";
    if (c.list_cut) name += " (list cut short)";
    if (c.redone) name += " (completed by the next start)";
    ++counts[name];
  }
  std::string text = std::to_string(sweep.cases.size()) + " cases:";
  for (const auto& [name, count] : counts) text += " " + name + " " + std::to_string(count) + ";";
  return text;
}

}  // namespace fault_sweep
