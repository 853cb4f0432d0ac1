// The environment on Windows: GetEnvironmentVariableW and SetEnvironmentVariableW, in
// UTF-8 for the program. The C run time's own copy (getenv) is kept in step too, for the
// libraries that read it.
#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/host/environment.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::environment {

using host::Narrow;
using host::Wide;

std::optional<std::string> Get(const std::string& name) {
  const std::wstring wide_name = Wide(name);
  SetLastError(ERROR_SUCCESS);
  DWORD length = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (length == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();  // set, and empty
  }
  std::wstring value(length, L'\0');
  length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), length);
  value.resize(length);
  return Narrow(value);
}

void Set(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) {
    throw std::invalid_argument("cannot set the environment variable \"" + name + "\"");
  }
  // The C run time's copy first: it cannot hold an empty value and, given one, removes
  // the variable from the process's environment as well.
  _wputenv_s(Wide(name).c_str(), Wide(value).c_str());
  if (!SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str())) {
    throw std::invalid_argument("cannot set the environment variable \"" + name + "\"");
  }
}

void Unset(const std::string& name) {
  if (name.empty() || name.find('=') != std::string::npos) {
    throw std::invalid_argument("cannot unset the environment variable \"" + name + "\"");
  }
  _wputenv_s(Wide(name).c_str(), L"");
  SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

std::vector<std::string> All() {
  std::vector<std::string> variables;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return variables;
  for (const wchar_t* variable = block; *variable != L'\0';) {
    const std::wstring_view text(variable);
    // Windows keeps its per-drive current directories as "=C:=C:\..." entries.
    if (text.front() != L'=') variables.push_back(Narrow(text));
    variable += text.size() + 1;
  }
  FreeEnvironmentStringsW(block);
  return variables;
}

}  // namespace platform::environment
