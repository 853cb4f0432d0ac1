// Places on Windows: GetModuleFileNameW, a folder of our own under GetTempPathW, and the
// ".exe" suffix of program files, the command line by CommandLineToArgvW.
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/host/host_places.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::host {

namespace fs = std::filesystem;

fs::path OwnExecutable() {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (got == 0) throw std::runtime_error("cannot find the program's own file");
    if (got < name.size()) {
      name.resize(got);
      return fs::path(name);
    }
    name.resize(name.size() * 2);  // cut short: a longer buffer
  }
}

fs::path MakeTempDirectory(const std::string& stem) {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) {
    throw std::runtime_error("cannot find the folder for temporary files");
  }
  const fs::path folder(std::wstring(base, length));
  // Unique by the process, the moment and a count; a name taken by someone else is
  // passed over.
  static std::atomic<unsigned> count{0};
  const std::wstring wide_stem = fs::path(stem).wstring();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring name = wide_stem + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64() % 1000000) + L"-" +
                              std::to_wstring(count++);
    const fs::path candidate = folder / name;
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      std::error_code error;
      const fs::path real = fs::canonical(candidate, error);
      if (error) {
        RemoveDirectoryW(candidate.c_str());
        throw std::runtime_error("cannot resolve the temporary directory " + candidate.string());
      }
      return real;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary directory in " + folder.string() + ": " +
                           std::system_category().message(static_cast<int>(GetLastError())));
}

std::string CommandInFolder(const std::filesystem::path& folder,
                            const std::filesystem::path& program) {
  // cmd.exe takes a name in double quotes whole; no Windows name holds a double quote.
  const std::u8string folder_text = folder.u8string();
  const std::u8string program_text = program.u8string();
  return "cd /d \"" + std::string(folder_text.begin(), folder_text.end()) + "\" && \"" +
         std::string(program_text.begin(), program_text.end()) + "\"";
}

bool IsHostSwitch(const std::string& argument) {
  // "/h", "/help", "/version": a slash, then a word without a further separator. A folder
  // of that name on the current drive ("\\h") is still a folder.
  if (argument.size() < 2 || argument[0] != '/' || argument[1] == '/') return false;
  if (argument.find_first_of("/\\:", 1) != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesW(Wide(argument).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ProgramFileName(const std::string& name) {
  return name + ".exe";
}

char** ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {  // not the line main was given: keep main's own
    if (wide != nullptr) LocalFree(wide);
    return argv;
  }
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  texts.clear();
  for (int i = 0; i < count; ++i) texts.push_back(Narrow(wide[i]));
  LocalFree(wide);
  pointers.clear();
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

}  // namespace platform::host
