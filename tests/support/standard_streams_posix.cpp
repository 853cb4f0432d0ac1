// The standard streams on POSIX hosts: descriptors 0 and 1 moved with dup2; bytes are
// never translated.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "tests/support/standard_streams.h"

namespace test_support {

RedirectedStandardStreams::RedirectedStandardStreams(const std::filesystem::path& input,
                                                     const std::filesystem::path& output) {
  // What stdout still holds in its buffer belongs to the old stream, so it goes out before
  // descriptor 1 moves.
  std::fflush(stdout);
  const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Both files are open before either descriptor moves, so a failure leaves the standard streams
  // as they were.
  if (in < 0 || out < 0) {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    throw std::runtime_error("cannot open the files for the standard streams");
  }
  saved_in_ = dup(STDIN_FILENO);
  saved_out_ = dup(STDOUT_FILENO);
  // dup2 leaves close-on-exec off on the new descriptor, so programs started meanwhile inherit 0
  // and 1 but not `in` or `out`.
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  close(in);
  close(out);
}

RedirectedStandardStreams::~RedirectedStandardStreams() {
  // Buffered output must reach the file while descriptor 1 still names it.
  std::fflush(stdout);
  dup2(saved_in_, STDIN_FILENO);
  dup2(saved_out_, STDOUT_FILENO);
  close(saved_in_);
  close(saved_out_);
}

void UseBinaryStandardStreams() {}

}  // namespace test_support
