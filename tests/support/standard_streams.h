// The test program's own standard input and output put on files for a while, byte for
// byte (no line end or end-of-file translation on any host), and given back afterwards.
#pragma once

#include <filesystem>

namespace test_support {

// While it lives, standard input reads the file `input` and standard output writes the
// file `output` (made or emptied); the streams the program had come back at its end.
class RedirectedStandardStreams {
 public:
  RedirectedStandardStreams(const std::filesystem::path& input,
                            const std::filesystem::path& output);
  ~RedirectedStandardStreams();
  RedirectedStandardStreams(const RedirectedStandardStreams&) = delete;
  RedirectedStandardStreams& operator=(const RedirectedStandardStreams&) = delete;

 private:
  int saved_in_ = -1;
  int saved_out_ = -1;
};

// Makes the standard streams carry bytes as they are (on hosts that translate line ends
// of the standard streams by default); nothing to do elsewhere.
void UseBinaryStandardStreams();

}  // namespace test_support
