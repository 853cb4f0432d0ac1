// Child processes on Windows: CreateProcessW with one command line quoted from the
// argument array as the C run time splits it again, a Unicode environment block, the
// standard streams handed over as inheritable handles, WaitForSingleObject for a time
// limit and TerminateProcess to end a child. The children are in a job that ends them
// when this process ends.
//
// Input and caught output go through files in a folder of the child's own, as on POSIX
// hosts: a child can write as much as it likes without a reader on our side, and what it
// wrote stays whole when it is killed.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/host/child_process.h"
#include "platform/host/child_process_files.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::child_process {

namespace fs = std::filesystem;

namespace {

// The exit codes of a child we end, as POSIX hosts report a child ended by SIGTERM or
// SIGKILL, so that callers see one outcome on every host.
constexpr int kTerminateSignal = 15;
constexpr int kKillSignal = 9;

std::string LastErrorText() {
  return std::system_category().message(static_cast<int>(GetLastError()));
}

// One argument as CommandLineToArgvW and the C run time read it back: quoted when it is
// empty or holds a blank, a tab or a quote; a quote escaped with a backslash, and the
// backslashes before a quote (or before the closing quote) doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

// The child's environment block: "NAME=VALUE" entries, each ended by a NUL, the block by
// a second one; sorted by name without regard to case, as Windows keeps it.
std::wstring EnvironmentBlock(const std::vector<std::string>& variables) {
  std::vector<std::wstring> entries;
  for (const std::string& variable : variables) entries.push_back(host::Wide(variable));
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    const std::wstring name_a = a.substr(0, a.find(L'=', 1));
    const std::wstring name_b = b.substr(0, b.find(L'=', 1));
    return CompareStringOrdinal(name_a.c_str(), static_cast<int>(name_a.size()), name_b.c_str(),
                                static_cast<int>(name_b.size()), TRUE) == CSTR_LESS_THAN;
  });
  std::wstring block;
  for (const std::wstring& entry : entries) {
    block += entry;
    block += L'\0';
  }
  if (entries.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// Every child of this process is in one job that ends them all when this process ends,
// however it ends: a child never outlives the program or test that started it. Nothing
// when the host refuses the job (the children then live on as on POSIX hosts).
HANDLE ChildrenJob() {
  static const HANDLE job = [] {
    HANDLE made = CreateJobObjectW(nullptr, nullptr);
    if (made == nullptr) return made;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      CloseHandle(made);
      return HANDLE{nullptr};
    }
    return made;
  }();
  return job;
}

constexpr int kStartAttempts = 4;

// Children are made one at a time: CreateProcessW is not safe to call from several
// threads at once (it switches the process's error mode around the start, and under
// Wine a start racing another one can fail with "Internal error" or leave the new
// process hanging before its first instruction).
std::mutex starting;

// A handle the child inherits, on a file opened for it.
HANDLE InheritableFile(const fs::path& path, bool for_writing) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// An inheritable copy of one of our own standard handles (nothing when we have none).
HANDLE InheritableCopy(DWORD which) {
  const HANDLE own = GetStdHandle(which);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

// The handles given to the child, closed on our side once it has them.
struct StreamHandles {
  HANDLE in = nullptr, out = nullptr, err = nullptr;
  ~StreamHandles() {
    for (HANDLE handle : {in, out, err}) {
      if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
  }
};

}  // namespace

struct Child::Host {
  std::string program;
  HANDLE process = nullptr;
  DWORD id = 0;
  bool collected = false;
  int ended_by = 0;  // the "signal" of our own ending of the child, else 0
  bool capture = false;
  fs::path io;  // the directory of the streams' files, when any

  ~Host() {
    if (process != nullptr) {
      if (!collected && WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process, 128 + kKillSignal);
        WaitForSingleObject(process, INFINITE);
      }
      CloseHandle(process);
    }
    detail::RemoveFolder(io);
  }
};

Child::Child(const Command& command) : host_(std::make_unique<Host>()) {
  Host& host = *host_;
  host.program = command.program.string();
  host.capture = command.capture;
  host.io = detail::MakeStreamFolder(command, host.program);

  StreamHandles streams;
  const fs::path in_path = command.input ? host.io / "in" : command.input_file;
  streams.in =
      in_path.empty() ? InheritableCopy(STD_INPUT_HANDLE) : InheritableFile(in_path, false);
  if (command.capture) {
    streams.out = InheritableFile(host.io / "out", true);
    streams.err = InheritableFile(host.io / "err", true);
  } else if (!command.output_file.empty()) {
    streams.out = InheritableFile(command.output_file, true);
    if (streams.out != INVALID_HANDLE_VALUE) {
      DuplicateHandle(GetCurrentProcess(), streams.out, GetCurrentProcess(), &streams.err, 0, TRUE,
                      DUPLICATE_SAME_ACCESS);
    }
  } else {
    streams.out = InheritableCopy(STD_OUTPUT_HANDLE);
    streams.err = InheritableCopy(STD_ERROR_HANDLE);
  }
  for (HANDLE handle : {streams.in, streams.out, streams.err}) {
    if (handle == INVALID_HANDLE_VALUE) {
      throw std::runtime_error("cannot open the standard streams of " + host.program + ": " +
                               LastErrorText());
    }
  }

  const std::wstring program = command.program.wstring();
  std::wstring line = Quoted(program);
  for (const std::string& argument : command.arguments) line += L" " + Quoted(host::Wide(argument));
  std::wstring environment = EnvironmentBlock(command.environment);
  const std::wstring directory = command.directory.wstring();

  // The child inherits its three streams and nothing else: every handle of ours is
  // inheritable that the C run time opened (a file a test reads), or that another thread
  // made for a child it starts at the same moment, and a child holding one would keep
  // that file from being removed or renamed until it ends.
  std::vector<HANDLE> inherited;
  for (HANDLE handle : {streams.in, streams.out, streams.err}) {
    if (handle != nullptr &&
        std::find(inherited.begin(), inherited.end(), handle) == inherited.end())
      inherited.push_back(handle);
  }
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<unsigned char> list_bytes(list_size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size)) {
    throw std::runtime_error("cannot start " + host.program + ": " + LastErrorText());
  }
  const bool listed =
      inherited.empty() ||
      UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                inherited.size() * sizeof(HANDLE), nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = streams.in;
  startup.StartupInfo.hStdOutput = streams.out;
  startup.StartupInfo.hStdError = streams.err;
  if (!inherited.empty()) startup.lpAttributeList = attributes;
  PROCESS_INFORMATION started{};
  std::unique_lock<std::mutex> one_at_a_time(starting);
  // Made suspended, so that it is in the job before it runs a single instruction (and
  // before it could start a child of its own outside the job).
  // A start that fails with "Internal error" is tried again: Wine reports so a new
  // process that died while it was being set up (now and then, when many start at
  // once), before it ran any of its program.
  BOOL created = FALSE;
  for (int attempt = 0; listed && attempt < kStartAttempts; ++attempt) {
    created =
        CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, !inherited.empty(),
                       CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED,
                       environment.data(), directory.empty() ? nullptr : directory.c_str(),
                       &startup.StartupInfo, &started);
    if (created || GetLastError() != ERROR_INTERNAL_ERROR) break;
    Sleep(20 * (attempt + 1));
  }
  const std::string reason = created ? "" : LastErrorText();
  DeleteProcThreadAttributeList(attributes);
  if (!created) throw std::runtime_error("cannot start " + host.program + ": " + reason);
  if (const HANDLE job = ChildrenJob()) AssignProcessToJobObject(job, started.hProcess);
  const bool resumed = ResumeThread(started.hThread) != static_cast<DWORD>(-1);
  const std::string resume_failure = resumed ? "" : LastErrorText();
  one_at_a_time.unlock();
  CloseHandle(started.hThread);
  if (!resumed) {
    TerminateProcess(started.hProcess, 128 + kKillSignal);
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hProcess);
    throw std::runtime_error("cannot start " + host.program + ": " + resume_failure);
  }
  host.process = started.hProcess;
  host.id = started.dwProcessId;
}

Child::~Child() = default;
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;

long long Child::Id() const {
  return host_->id;
}

bool Child::WaitForEnd(std::optional<std::chrono::milliseconds> limit) {
  Host& host = *host_;
  if (host.collected) return true;
  DWORD wait = INFINITE;
  if (limit) wait = static_cast<DWORD>(std::clamp<long long>(limit->count(), 0, INFINITE - 1));
  const DWORD result = WaitForSingleObject(host.process, wait);
  if (result == WAIT_OBJECT_0) return true;
  if (result == WAIT_TIMEOUT) return false;
  throw std::runtime_error("lost " + host.program + ": " + LastErrorText());
}

void Child::Terminate() {
  Host& host = *host_;
  if (host.collected || WaitForSingleObject(host.process, 0) == WAIT_OBJECT_0) return;
  // Windows has no polite request to a program without a window: it is ended.
  if (TerminateProcess(host.process, 128 + kTerminateSignal)) host.ended_by = kTerminateSignal;
}

void Child::Kill() {
  Host& host = *host_;
  if (host.collected || WaitForSingleObject(host.process, 0) == WAIT_OBJECT_0) return;
  if (TerminateProcess(host.process, 128 + kKillSignal)) host.ended_by = kKillSignal;
}

Outcome Child::Finish() {
  Host& host = *host_;
  Outcome outcome;
  if (!host.collected) {
    if (WaitForSingleObject(host.process, INFINITE) != WAIT_OBJECT_0) {
      throw std::runtime_error("lost " + host.program + ": " + LastErrorText());
    }
    DWORD code = 0;
    GetExitCodeProcess(host.process, &code);
    host.collected = true;
    outcome.exit_code = static_cast<int>(code);
    if (host.ended_by != 0) {
      outcome.signal = host.ended_by;
      outcome.exit_code = 128 + host.ended_by;
    }
  }
  if (host.capture) detail::ReadCaughtStreams(host.io, outcome);
  return outcome;
}

}  // namespace platform::child_process
