// The folder of a child's stream files, shared by the host parts of the process service:
// input and caught output go through files on every host.
#pragma once

#include <filesystem>
#include <string>

#include "platform/host/child_process.h"

namespace platform::child_process::detail {

// The folder of the stream files of a child of `command` (named `program` in errors): a
// new folder holding "in" with the command's input bytes, where there is input to give
// or output to catch ("out" and "err" are made there for the child); empty otherwise.
// Throws std::runtime_error when the folder or its input cannot be written.
std::filesystem::path MakeStreamFolder(const Command& command, const std::string& program);

// What the child wrote to the stream files of `folder`, into `outcome.out` and `err`.
void ReadCaughtStreams(const std::filesystem::path& folder, Outcome& outcome);
// Removes the folder and what it holds; nothing when `directory` is empty. Failures are
// ignored: the folder is the child's scratch space.
void RemoveFolder(const std::filesystem::path& directory);

}  // namespace platform::child_process::detail
