// Every program's standard streams in binary mode from its start on Windows: "\n" stays
// one byte and a Ctrl-Z byte is data, as on POSIX hosts, so that a report, a transcript
// or a piped input reads the same on both. The console shows a bare "\n" as a new line.
//
// The build links this file into every program (the linker is told to keep the symbol
// below), since nothing calls into it.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

bool SetBinary() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}

}  // namespace

extern "C" {
extern const bool viq_binary_standard_streams;
const bool viq_binary_standard_streams = SetBinary();
}
