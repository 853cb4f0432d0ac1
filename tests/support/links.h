// Symbolic links for the tests of how the programs treat them. Not every host makes them:
// the C++ library of the Windows build has none, and Windows gives the right to make them
// only to some users. A test that needs a link says so and is skipped there; on a host
// that has links, a link that cannot be made fails the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// Makes `link` a symbolic link to `target` (a relative target is read from the link's
// folder; a link to a directory is made as one). Gives "" when it is made, else why this
// host cannot make it; any other failure throws std::filesystem::filesystem_error.
inline std::string MakeLink(const std::filesystem::path& target,
                            const std::filesystem::path& link) {
  namespace fs = std::filesystem;
  const fs::path seen = target.is_absolute() ? target : link.parent_path() / target;
  std::error_code error;
  if (fs::is_directory(seen)) {
    fs::create_directory_symlink(target, link, error);
  } else {
    fs::create_symlink(target, link, error);
  }
  if (!error) return "";
  if (error == std::errc::function_not_supported || error == std::errc::operation_not_supported ||
      error == std::errc::operation_not_permitted) {
    return "this host makes no symbolic links here (" + error.message() + ")";
  }
  throw fs::filesystem_error("cannot make the link", target, link, error);
}

}  // namespace test_support

// In a test: makes the link, or skips the test saying why the host cannot.
#define VIQ_LINK_OR_SKIP(target, link)                                    \
  do {                                                                    \
    const std::string viq_no_link = test_support::MakeLink(target, link); \
    if (!viq_no_link.empty()) GTEST_SKIP() << viq_no_link;                \
  } while (false)
