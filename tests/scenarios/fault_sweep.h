// A fault sweep: one user flow run once for every file operation it makes, with that one
// operation failing (VIQ_FAULT=OP:K), each outcome judged against the files before the
// run and after a fault-free run of the same flow.
//
// A case ends in one of these ways:
//   NotReached  the K-th call of OP never happens: the run is the fault-free one, byte for
//               byte, date for date (this ends the sweep of OP);
//   Stopped     the run-time error report with OP's DOS number and that exit code;
//   Reported    the installer's indented "   Error copying NAME" / "   Error writing NAME"
//               with exit code 1, the run having gone on;
//   ReportedThenStopped  reported so, and then the run-time error report of a later step
//               that finds the unwritten file missing (2) or unopenable ("error1", 103);
//   Refused     the installer's own stop for a target directory it cannot make (exit 1,
//               its reason on standard error);
//   Ignored     the failure left no mark but a date or the loader's memory: only for the
//               operations a flow names as ignorable;
//   Wrong       anything else, with the reason.
// Whatever the ending, every watched file must hold its content before or after in full
// (a patched program file: each changed stretch before or after in full), unless the
// installer has reported that very file, and no scratch file may be left but one holding a
// whole new list (where the rename failed). The one exception: a list file that the installer
// makes anew and writes line by line holds the first whole lines of its new content when
// a write stops the run on the way (counted apart, as "list cut short").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "scenario.h"

namespace fault_sweep {

namespace fs = std::filesystem;

// The operations VIQ_FAULT counts, and the DOS number an injected failure of each
// carries: the DOS services' own table, so that a new operation is swept as soon as the
// services count it.
using OpInfo = platform::dos::FaultOperation;
inline const std::vector<OpInfo> kOps = platform::dos::FaultOperations();

enum class Kind {
  List,     // a list file: the whole content before or the whole content after
  Patched,  // a program file patched in place: each changed stretch before or after
  Copy,     // a file the installer copies: absent or the whole copy
};

struct Watched {
  std::string path;  // below the drive's host directory, '/'-separated
  Kind kind;
  // For files the installer makes: the file whose bytes the target starts from (the
  // distribution's copy); empty: the watched file's own bytes before the run.
  std::string origin;
};

struct Flow {
  std::string name;
  // Writes the drive (its host directory given) as it stands before the run.
  std::function<void(const fs::path& drive)> prepare;
  // Runs the flow on a drive with VIQ_FAULT set to `fault` (empty: unset).
  std::function<scenario::Result(const fs::path& drive, const std::string& fault)> run;
  std::vector<Watched> watched;
  std::string scratch = "VIQ/VIQ.TMP";  // the rewrite's scratch file
  bool installer = false;
  std::set<std::string> ignorable;  // operations whose failure the flow may leave unreported
  // Standard output an ignored failure may leave besides the fault-free run's own.
  std::set<std::string> ignored_output;
  // For a flow that changes the archiver pair: what the file manager reads of it (each
  // table entry with its own group of list lines), judged as a whole after every case: the
  // old pairing or the new one. Where a case leaves the redo record (`record`, below the
  // drive's host directory), `next_start` runs the next start on the same drive, which
  // must complete it: the new pairing and the record gone.
  std::function<std::string(const fs::path& drive)> pairing;
  std::function<scenario::Result(const fs::path& drive)> next_start;
  std::string record = "VIQ/VIQ_ARCH.RDO";
  // Faults added to every case's own (",rename:2"): a second failure on the way out of the
  // first, such as the putting back of an old list.
  std::string also_fault;
};

enum class Outcome { NotReached, Stopped, Reported, ReportedThenStopped, Refused, Ignored, Wrong };

struct Case {
  std::string op;
  unsigned k = 0;
  Outcome outcome = Outcome::Wrong;
  bool silent = false;    // Ignored without any mark at all (told apart only by a later call)
  bool list_cut = false;  // Stopped with a list file holding the first lines of its new content
  bool redone = false;    // left the redo record, which the next start completed
  std::string why;        // for Wrong: what was seen
};

// The archiver pair as a case left it, and after the next start (Flow::pairing).
struct PairState {
  std::string pairing;          // after the case's run
  bool record = false;          // the redo record was left
  std::string pairing_redone;   // after the next start (when the record was left)
  bool record_redone = false;   // the record still there after the next start
  scenario::Result next_start;  // that start's run
};

// Files of the drive as a run leaves them.
struct FileState {
  std::optional<std::vector<uint8_t>> bytes;  // nothing: absent
  int64_t modified = 0;                       // seconds since the epoch
};
using Snapshot = std::map<std::string, FileState>;

struct Sweep {
  scenario::Result baseline;
  Snapshot before, after;  // the watched files and the scratch file before and after it
  std::string pairing_before, pairing_after;  // Flow::pairing of the drive before and after it
  std::vector<Case> cases;
  std::map<std::string, unsigned> calls;  // per operation: the last call that was reached
};

// Runs the flow fault-free, then for every operation K = 1, 2, ... until a row of calls
// after the last reached one is not reached (a longer row for an ignorable operation,
// whose failures may leave no trace); runs in parallel threads.
Sweep RunSweep(const Flow& flow);

// "open 9, create 2, ...": the calls found, for a summary.
std::string CallSummary(const Sweep& sweep);
// "stopped 20, reported 14, ...": the outcomes, for a summary.
std::string OutcomeSummary(const Sweep& sweep);

const char* Name(Outcome outcome);

}  // namespace fault_sweep
