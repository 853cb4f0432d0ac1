// UTF-8 to UTF-16 and back with the Windows API's converters; text that is not UTF-8 is
// read as code page 437 with the platform's own table (platform/core/text.h).
#include "platform/host/windows/wide_text_windows.h"

#include <windows.h>

#include "platform/core/text.h"

namespace platform::host {

namespace {

std::wstring DecodeUtf8(std::string_view text) {
  const int size = static_cast<int>(text.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

// Every character of code page 437 lies in the Basic Multilingual Plane: one UTF-16 unit.
std::wstring DecodeCodePage437(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char c : text) {
    wide += static_cast<wchar_t>(text::CodePage437Character(static_cast<uint8_t>(c)));
  }
  return wide;
}

}  // namespace

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  std::wstring wide = DecodeUtf8(text);
  if (wide.empty()) wide = DecodeCodePage437(text);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace platform::host
