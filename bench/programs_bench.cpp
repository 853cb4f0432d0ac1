// The built programs timed as whole processes, each beside its reference in the same run:
//   start-up    VIQCFG headless, quitting at once        a program that only starts and ends
//   session     VIQCFG through 1000 clicks of dialogs    as many clicks on empty menu space
//   copying     install of a 50 MiB distribution          cp of the same seven files (and
//                                                         a plain 64 KiB read/write loop)
//   paging      the association editor, PgDn through     a plain read loop over the same
//               a 100,000-line list                      list file
//               and PgUp back to its start               PgDn through it
//   rewrite     a delete in that list: the list written   the run that only opens the
//               anew (write calls, time)                 editor and leaves it
//   idle        VIQCFG on the sdl backend in its menu:   (CPU seconds per wall second)
//               CPU of every thread, memory, threads     the headless run's peak memory
// bench/run.sh turns the medians into ratios. Every run must end as a user's run ends;
// one that does not stops its figure with an error instead of a time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "platform/host/host_places.h"
#include "program_runs.h"

namespace {

namespace fs = std::filesystem;
using bench::Finished;
using bench::Launch;

bench::BenchFiles files;
// The programs measured: this build's, or another build's bin/ named by VIQ_BENCH_BIN.
const std::string kBin = std::getenv("VIQ_BENCH_BIN") ? std::getenv("VIQ_BENCH_BIN") : VIQ_BIN_DIR;
const std::string kOutput = std::string(VIQ_BENCH_DIR) + "/last_program_output.txt";

// VIQCFG on C:\VIQ of `drive_c`, driven by `script` ("" for none).
Launch Viqcfg(const std::string& drive_c, const std::string& script,
              const std::string& video = "headless") {
  Launch launch =
      bench::Command(kBin + "/" + platform::host::ProgramFileName("VIQCFG"), {"C:\\VIQ\\"});
  launch.env = {{"VIQ_VIDEO", video}, {"VIQ_DRIVE_C", drive_c}};
  if (!script.empty()) launch.env["VIQ_SCRIPT"] = script;
  launch.cwd = drive_c;
  launch.output = kOutput;
  return launch;
}

// Times the launch once per iteration; `prepare` runs untimed before each. The write
// calls of the runs are kept as a counter (their mean).
template <typename Prepare>
void TimeRuns(benchmark::State& state, const Launch& launch, Prepare prepare) {
  double write_calls = 0;
  double cpu_s = 0;
  for (auto _ : state) {
    prepare();
    const Finished run = RunTimed(launch);
    if (run.exit_code != 0) {
      const std::string error = launch.program + " ended with " + std::to_string(run.exit_code) +
                                ": " + bench::ReadText(kOutput);
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(run.elapsed_s);
    write_calls += double(run.write_calls);
    cpu_s += run.cpu_s;
  }
  state.counters["write_calls"] =
      benchmark::Counter(write_calls, benchmark::Counter::kAvgIterations);
  state.counters["cpu_s"] = benchmark::Counter(cpu_s, benchmark::Counter::kAvgIterations);
}

void TimeRuns(benchmark::State& state, const Launch& launch) {
  TimeRuns(state, launch, [] {});
}

// --- Start-up: exec to exit ---

void BM_StartFloor(benchmark::State& state) {
  TimeRuns(state, bench::Command(std::string(VIQ_BENCH_DIR) + "/" +
                                 platform::host::ProgramFileName("viq-bench-floor")));
}
BENCHMARK(BM_StartFloor)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_StartViqcfg(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.drive_c, files.quit_script));
}
BENCHMARK(BM_StartViqcfg)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// --- A long scripted session ---

void BM_SessionMenuClicks(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.drive_c, files.menu_clicks_script));
}
BENCHMARK(BM_SessionMenuClicks)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SessionDialogs(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.drive_c, files.session_script));
}
BENCHMARK(BM_SessionDialogs)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// --- Copying: both into an empty directory of their own ---

// An empty directory, with the writes of the run before on the disk, so that no run pays
// for the writing back of another's pages.
void FreshDirectory(const std::string& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int handle = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (handle >= 0) {
    syncfs(handle);
    close(handle);
  }
}

constexpr const char* kDistributionFiles[] = {"VIQ.COM", "VIQ.PRG",   "VIQCFG.PRG", "VIQ_UTIL.DAT",
                                              "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"};

void BM_CopyCp(benchmark::State& state) {
  Launch cp = bench::Command("/bin/cp");
  for (const char* name : kDistributionFiles)
    cp.arguments.push_back(files.copy_source + "/" + name);
  cp.arguments.push_back(files.cp_target + "/");
  cp.output = kOutput;
  TimeRuns(state, cp, [] { FreshDirectory(files.cp_target); });
}
BENCHMARK(BM_CopyCp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole distribution directory as cp -r copies it, into a directory it makes.
void BM_CopyCpR(benchmark::State& state) {
  Launch cp = bench::Command("/bin/cp", {"-r", files.copy_source, files.cp_target + "/R"});
  cp.output = kOutput;
  TimeRuns(state, cp, [] { FreshDirectory(files.cp_target); });
}
BENCHMARK(BM_CopyCpR)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The least that the installer's way of copying can cost: the seven files through one
// 64 KiB buffer, read and written block by block, inside this process (nothing started).
// Beside cp it shows what cp gains by letting the kernel copy (copy_file_range).
void BM_CopyReadWrite(benchmark::State& state) {
  std::vector<char> buffer(size_t(64) << 10);
  for (auto _ : state) {
    FreshDirectory(files.cp_target);
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : kDistributionFiles) {
      const int source = open((files.copy_source + "/" + name).c_str(), O_RDONLY);
      const int target =
          open((files.cp_target + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ssize_t got = 0;
      while ((got = read(source, buffer.data(), buffer.size())) > 0) {
        if (write(target, buffer.data(), size_t(got)) != got) break;
      }
      close(source);
      close(target);
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_CopyReadWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CopyInstall(benchmark::State& state) {
  Launch install = bench::Command(kBin + "/" + platform::host::ProgramFileName("install"));
  install.env = {{"VIQ_DRIVE_C", files.copy_drive_c}};
  install.cwd = files.copy_source;
  install.input = files.install_answers;
  install.output = kOutput;
  TimeRuns(state, install, [] { FreshDirectory(files.install_target); });
  std::error_code missing;
  if (fs::file_size(files.install_target + "/VIQ.PRG", missing) != bench::kBigPrgBytes) {
    state.SkipWithError("install left a VIQ.PRG of another size");
  }
}
BENCHMARK(BM_CopyInstall)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Copying over an installation: install replaces each file through a scratch copy
// that is committed to the disk before its rename; cp writes over the files in place ---

// `dir` holding the seven files as `fill` leaves them, with every write before on the disk.
void FilledDirectory(const std::string& dir, const Launch& fill) {
  std::error_code missing;
  if (!fs::exists(dir + "/ORDER.FRM", missing)) {
    FreshDirectory(dir);
    RunTimed(fill);
  }
  const int handle = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (handle >= 0) {
    syncfs(handle);
    close(handle);
  }
}

Launch CpCommand() {
  Launch cp = bench::Command("/bin/cp");
  for (const char* name : kDistributionFiles)
    cp.arguments.push_back(files.copy_source + "/" + name);
  cp.arguments.push_back(files.cp_target + "/");
  cp.output = kOutput;
  return cp;
}

Launch InstallCommand() {
  Launch install = bench::Command(kBin + "/" + platform::host::ProgramFileName("install"));
  install.env = {{"VIQ_DRIVE_C", files.copy_drive_c}};
  install.cwd = files.copy_source;
  install.input = files.install_answers;
  install.output = kOutput;
  return install;
}

void BM_CopyCpOver(benchmark::State& state) {
  const Launch cp = CpCommand();
  TimeRuns(state, cp, [&] { FilledDirectory(files.cp_target, cp); });
}
BENCHMARK(BM_CopyCpOver)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CopyReinstall(benchmark::State& state) {
  const Launch install = InstallCommand();
  TimeRuns(state, install, [&] { FilledDirectory(files.install_target, install); });
}
BENCHMARK(BM_CopyReinstall)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Paging through a long association list ---

// Reading the list once: a plain loop over 64 KiB blocks that counts its lines, inside
// this process (nothing started), set against the paging alone (the paging run less the
// run that only opens the editor and leaves it).
void BM_PagingReadLoop(benchmark::State& state) {
  std::vector<char> buffer(size_t(64) << 10);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int list = open(files.long_list.c_str(), O_RDONLY);
    size_t lines = 0;
    ssize_t got = 0;
    while ((got = read(list, buffer.data(), buffer.size())) > 0) {
      for (ssize_t k = 0; k < got; ++k) lines += buffer[size_t(k)] == '\n';
    }
    close(list);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (lines != size_t(bench::kLongListLines)) {
      state.SkipWithError("the list has another number of lines");
      break;
    }
  }
}
BENCHMARK(BM_PagingReadLoop)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_PagingEditorOnly(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.page_drive_c, files.editor_only_script));
}
BENCHMARK(BM_PagingEditorOnly)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PagingViqcfg(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.page_drive_c, files.paging_script));
  state.counters["pages"] = files.page_downs + 1;
}
BENCHMARK(BM_PagingViqcfg)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The same paging and the editor-only run by the VIQCFG of VIQ_BENCH_REFERENCE_BIN: the
// build from before the list was let go between pages (bench/run.sh builds it beside),
// which read each page straight on from the open list.
Launch ReferenceViqcfg(const std::string& script) {
  Launch launch = Viqcfg(files.page_drive_c, script);
  launch.program = std::string(std::getenv("VIQ_BENCH_REFERENCE_BIN")) + "/" +
                   platform::host::ProgramFileName("VIQCFG");
  return launch;
}

void BM_PagingReferenceViqcfg(benchmark::State& state) {
  if (!std::getenv("VIQ_BENCH_REFERENCE_BIN")) {
    state.SkipWithError("no reference build (VIQ_BENCH_REFERENCE_BIN)");
    return;
  }
  TimeRuns(state, ReferenceViqcfg(files.paging_script));
}
BENCHMARK(BM_PagingReferenceViqcfg)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PagingReferenceEditorOnly(benchmark::State& state) {
  if (!std::getenv("VIQ_BENCH_REFERENCE_BIN")) {
    state.SkipWithError("no reference build (VIQ_BENCH_REFERENCE_BIN)");
    return;
  }
  TimeRuns(state, ReferenceViqcfg(files.editor_only_script));
}
BENCHMARK(BM_PagingReferenceEditorOnly)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// PgDn to the last page as above, then PgUp as often back to the first: less the run
// above, the paging back alone.
void BM_PagingUpViqcfg(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.page_drive_c, files.paging_up_script));
  state.counters["pages"] = files.page_downs + 1;
}
BENCHMARK(BM_PagingUpViqcfg)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Rewriting the long list: a delete of its second line ---

void BM_RewriteViqcfg(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.rewrite_drive_c, files.rewrite_script), [] {
    fs::copy_file(files.rewrite_pristine, files.rewrite_list, fs::copy_options::overwrite_existing);
  });
  // The run must have written the list anew, one line shorter.
  std::error_code missing;
  const auto lines_bytes = fs::file_size(files.rewrite_pristine, missing);
  const auto after_bytes = fs::file_size(files.rewrite_list, missing);
  if (missing || after_bytes >= lines_bytes || after_bytes + 64 < lines_bytes) {
    state.SkipWithError("the delete did not rewrite the list without one line");
  }
}
BENCHMARK(BM_RewriteViqcfg)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Adding one association to the long list: the list rewritten with one line more. Its CPU
// time, less the editor-only run's, is set against cp's of the same list file.
void BM_RewriteAddViqcfg(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.rewrite_drive_c, files.add_script), [] {
    fs::copy_file(files.rewrite_pristine, files.rewrite_list, fs::copy_options::overwrite_existing);
  });
  std::error_code missing;
  if (fs::file_size(files.rewrite_list, missing) <=
      fs::file_size(files.rewrite_pristine, missing)) {
    state.SkipWithError("the add did not rewrite the list with one line more");
  }
}
BENCHMARK(BM_RewriteAddViqcfg)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RewriteCpList(benchmark::State& state) {
  const std::string copy = files.root + "/cp_list.dat";
  TimeRuns(state, bench::Command("/bin/cp", {files.rewrite_pristine, copy}),
           [&] { fs::remove(copy); });
}
BENCHMARK(BM_RewriteCpList)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same drive and list, the editor opened and left without a change.
void BM_RewriteEditorOnly(benchmark::State& state) {
  TimeRuns(state, Viqcfg(files.rewrite_drive_c, files.editor_only_script), [] {
    fs::copy_file(files.rewrite_pristine, files.rewrite_list, fs::copy_options::overwrite_existing);
  });
}
BENCHMARK(BM_RewriteEditorOnly)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Idle: the sdl backend waiting in the main menu ---

double IdleSeconds() {
  const char* text = std::getenv("VIQ_BENCH_IDLE_S");
  return text ? std::atof(text) : 10.0;
}

void BM_IdleSdl(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display (bench/run.sh starts Xvfb)");
    return;
  }
  const auto settle = std::chrono::seconds(1);
  const auto wait = std::chrono::duration<double>(IdleSeconds());
  for (auto _ : state) {
    bench::Running viqcfg(Viqcfg(files.drive_c, "", "sdl"));
    std::this_thread::sleep_for(settle);  // start-up and the first frame are not idling
    const double cpu_before = viqcfg.CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(wait);
    const double cpu_after = viqcfg.CpuSeconds();
    const double wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long long resident = viqcfg.ResidentBytes();
    const int threads = viqcfg.Threads();
    if (!viqcfg.Alive()) {
      const std::string error =
          "VIQCFG ended before the measurement was over: " + bench::ReadText(kOutput);
      state.SkipWithError(error.c_str());
      break;
    }
    viqcfg.Stop();
    state.SetIterationTime(cpu_after - cpu_before);
    state.counters["wall_s"] = wall_s;
    state.counters["cpu_percent"] = 100.0 * (cpu_after - cpu_before) / wall_s;
    state.counters["rss_mb"] = double(resident) / (1 << 20);
    state.counters["threads"] = threads;
  }
}
// The reference of the window's memory: the same program headless, through the long
// session's dialogs and editors; the most memory and threads seen while it runs (looked
// at every 0.2 ms).
void BM_SessionHeadlessMemory(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bench::Running viqcfg(Viqcfg(files.drive_c, files.session_script));
    long long resident = -1;
    int threads = -1;
    int looks = 0;
    while (viqcfg.Alive()) {
      resident = std::max(resident, viqcfg.ResidentBytes());
      threads = std::max(threads, viqcfg.Threads());
      ++looks;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (viqcfg.Stop() != 0 || resident <= 0) {
      state.SkipWithError("headless VIQCFG did not end its session as it should, or was not seen");
      break;
    }
    state.counters["rss_mb"] = double(resident) / (1 << 20);
    state.counters["threads"] = threads;
    state.counters["looks"] = looks;
  }
}
BENCHMARK(BM_SessionHeadlessMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_IdleSdl)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// Runs that must end as a user's run ends, checked once before anything is timed: the
// session must reach its quit with every dialog closed (else its script runs dry, exit
// 120) and open the association editor as often as it was written to.
void CheckSession() {
  Launch traced = Viqcfg(files.drive_c, files.session_script);
  const std::string trace = files.root + "/session_trace.txt";
  traced.env["VIQ_TRACE"] = trace;
  const Finished run = RunTimed(traced);
  if (run.exit_code != 0) {
    std::fprintf(stderr, "the session script does not reach its quit (exit %d): %s\n",
                 run.exit_code, bench::ReadText(kOutput).c_str());
    std::exit(1);
  }
  // The editor's notice beeps once a visit.
  const std::string text = bench::ReadText(trace);
  int beeps = 0;
  for (size_t at = text.find("sound "); at != std::string::npos; at = text.find("sound ", at + 1)) {
    ++beeps;
  }
  if (beeps != files.session_association_visits) {
    std::fprintf(stderr, "expected %d visits of the association editor in the session, got %d\n",
                 files.session_association_visits, beeps);
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  files = bench::MakeBenchFiles(kBin);
  CheckSession();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // VIQ_BENCH_KEEP=1 keeps the files, to profile one of the runs by hand.
  if (std::getenv("VIQ_BENCH_KEEP")) {
    std::fprintf(stderr, "bench files kept in %s\n", files.root.c_str());
  } else {
    bench::RemoveBenchFiles(files);
  }
  return 0;
}
