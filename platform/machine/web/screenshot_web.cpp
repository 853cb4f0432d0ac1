// Screenshots in the browser: the page's canvas is the picture (the page reads it back),
// so a program in the page writes no picture file.
#include "platform/machine/screenshot.h"

namespace platform::screenshot {

std::string Write(const std::string& path) {
  return WriteArea(path, 0, 0, 640, 480);
}

std::string WriteArea(const std::string&, int, int, int, int) {
  return "a program in a web page writes no picture file (the page's canvas is the picture)";
}

std::string FailureLine(const std::string& path, const std::string& why) {
  return "cannot write the screenshot " + path + ": " + why;
}

}  // namespace platform::screenshot
