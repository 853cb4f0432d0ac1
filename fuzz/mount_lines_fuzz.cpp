// The mount lines of a DOS emulator's configuration on arbitrary text.
//
// The input is the configuration's text as a user or another tool may have left it. The
// reading never crashes; each mount names a drive A: to Z: and a folder, and comes from a
// line of the text ("FILE:LINE", the line within the text's lines); no drive is mounted
// twice (a later mount of a letter replaces an earlier one); every problem names its line;
// and reading the same text again gives the same mounts and problems.
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_check.h"
#include "platform/dos/private/emulator_mounts.h"

namespace {

namespace detail = platform::dos::detail;

constexpr char kFile[] = "dosbox.conf";

// The line number of an origin "dosbox.conf:N", or 0 when it has none.
size_t LineOf(const std::string& origin) {
  const std::string prefix = std::string(kFile) + ":";
  if (origin.rfind(prefix, 0) != 0) return 0;
  size_t n = 0, at = prefix.size();
  for (; at < origin.size() && origin[at] >= '0' && origin[at] <= '9'; ++at) {
    n = n * 10 + static_cast<size_t>(origin[at] - '0');
    if (n > 100000000) return 0;
  }
  return at == prefix.size() ? 0 : n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  const detail::MountReading reading = detail::ReadMountLines(text, kFile);
  std::set<int> drives;
  for (const detail::Mount& mount : reading.mounts) {
    fuzz::Check(mount.drive >= 0 && mount.drive < 26, "a mount names a drive A: to Z:");
    fuzz::Check(drives.insert(mount.drive).second, "no drive is mounted twice");
    fuzz::Check(!mount.host_folder.empty(), "a mount names a folder");
    const size_t line = LineOf(mount.origin);
    fuzz::Check(line >= 1 && line <= lines, "a mount comes from a line of the text");
  }
  for (const std::string& problem : reading.problems) {
    const size_t line = LineOf(problem);
    fuzz::Check(line >= 1 && line <= lines, "a problem names a line of the text");
  }
  const detail::MountReading again = detail::ReadMountLines(text, kFile);
  fuzz::CheckEqual(static_cast<long long>(reading.mounts.size()),
                   static_cast<long long>(again.mounts.size()), "the same mounts again");
  for (size_t i = 0; i < reading.mounts.size(); ++i) {
    fuzz::CheckEqual(reading.mounts[i].host_folder, again.mounts[i].host_folder,
                     "the same folder again");
  }
  fuzz::Check(reading.problems == again.problems, "the same problems again");
  return 0;
}
