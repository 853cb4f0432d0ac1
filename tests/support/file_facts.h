// Facts of host files as the tests set and compare them on every host, through
// std::filesystem: modification times as seconds of the C library's calendar (time_t),
// read-only files, and the removal of a scratch tree that holds some.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace test_support {

// The rights of a file nobody may write: 0444 on POSIX hosts, the read-only attribute on
// Windows (std::filesystem::permissions sets either).
inline constexpr std::filesystem::perms kReadOnly = std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read;

// Removes the tree `root` with everything in it, read-only files too (Windows deletes no
// read-only file); nothing happens when it is not there.
inline void RemoveTree(const std::filesystem::path& root) {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_symlink()) {
      std::error_code ignored;
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(root, error);
}

// Sets the modification time of `path` to `when`; throws std::filesystem_error when the
// host refuses.
inline void SetModified(const std::filesystem::path& path, std::time_t when) {
  const auto system = std::chrono::system_clock::from_time_t(when);
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

// The modification time of `path` in whole seconds; -1 when it has none (missing).
inline std::time_t Modified(const std::filesystem::path& path) {
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return -1;
  const auto system = std::chrono::file_clock::to_sys(modified);
  return std::chrono::floor<std::chrono::seconds>(system).time_since_epoch().count();
}

}  // namespace test_support
