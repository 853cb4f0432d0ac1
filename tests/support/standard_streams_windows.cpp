// The standard streams on Windows: the C run time's descriptors 0 and 1 moved with _dup2
// (which also sets the process's standard handles, read by ReadFile and WriteFile), all
// in binary mode, so that "\n" stays one byte and Ctrl-Z ends nothing.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "tests/support/standard_streams.h"

namespace test_support {

RedirectedStandardStreams::RedirectedStandardStreams(const std::filesystem::path& input,
                                                     const std::filesystem::path& output) {
  std::fflush(stdout);
  const int in = _wopen(input.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  const int out = _wopen(output.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE);
  if (in < 0 || out < 0) {
    if (in >= 0) _close(in);
    if (out >= 0) _close(out);
    throw std::runtime_error("cannot open the files for the standard streams");
  }
  saved_in_ = _dup(0);
  saved_out_ = _dup(1);
  _dup2(in, 0);
  _dup2(out, 1);
  _close(in);
  _close(out);
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}

RedirectedStandardStreams::~RedirectedStandardStreams() {
  std::fflush(stdout);
  _dup2(saved_in_, 0);
  _dup2(saved_out_, 1);
  _close(saved_in_);
  _close(saved_out_);
}

void UseBinaryStandardStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}

}  // namespace test_support
