// Text between the program's byte strings and the wide strings of the Windows API.
//
// The program's host paths, environment values and arguments are UTF-8 on Windows. The
// names the DOS side makes are 8.3 names, ASCII in practice; a name holding a code page
// 437 character above 127 (typed in a DOS program) is not valid UTF-8, and such a string
// is read as code page 437 as a whole, so that the character keeps its look on the
// Windows side and the same bytes always name the same file.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace platform::host
