// The folder of a child's stream files, shared by the host parts of the process service:
// input and caught output go through files on every host.
#pragma once

#include <filesystem>
#include <string>

namespace platform::child_process::detail {

// The whole content of `file` ("" when it cannot be read).
std::string ReadWholeFile(const std::filesystem::path& file);
// Removes the folder and what it holds; nothing when `directory` is empty. Failures are
// ignored: the folder is the child's scratch space.
void RemoveFolder(const std::filesystem::path& directory);

}  // namespace platform::child_process::detail
