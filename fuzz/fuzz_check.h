// What every fuzz target shares: a failed check prints what was expected and what came,
// then aborts, so that libFuzzer keeps the input and the regression runner fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Printable form of a byte string for a failure message: other bytes as \xHH.
inline std::string Shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

[[noreturn]] inline void Fail(const char* what, const std::string& expected,
                              const std::string& got) {
  std::fprintf(stderr, "check failed: %s\n  expected %s\n  got      %s\n", what, expected.c_str(),
               got.c_str());
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what, "true", "false");
}

inline void CheckEqual(const std::string& expected, const std::string& got, const char* what) {
  if (expected != got) Fail(what, "\"" + Shown(expected) + "\"", "\"" + Shown(got) + "\"");
}

inline void CheckEqual(long long expected, long long got, const char* what) {
  if (expected != got) Fail(what, std::to_string(expected), std::to_string(got));
}

// Takes bytes from the front of a fuzz input; an exhausted input gives zeros.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(size_t count) {
    count = count < size_ - at_ ? count : size_ - at_;
    std::string text(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return text;
  }
  std::string Rest() { return Bytes(size_ - at_); }
  bool Empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz
