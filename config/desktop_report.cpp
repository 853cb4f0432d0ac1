#include "config/desktop_report.h"

#include <algorithm>
#include <vector>

#include "config/startup.h"
#include "platform/machine/graphics.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/program/process.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace {

namespace gfx = platform::graphics;

// The box as the program's own one-line error boxes are: lines 15 pixels apart, the
// first 15 below the top edge, 12 pixels below the last; at least as wide as theirs.
constexpr int kLineStep_px = 15;
constexpr int kBottomMargin_px = 20;
constexpr int kSideMargin_px = 20;
constexpr int kMinimumWidth_px = 400;
constexpr int kCharWidth_px = 8;
constexpr char kPressLine[] = "Press any Button";  // the line ErrorBox adds

// `paragraph` (no "#" in it) broken at blanks into lines of at most kFailureLineWidth.
void BreakParagraph(const std::string& paragraph, std::vector<std::string>& lines) {
  std::string line;
  size_t start = 0;
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() <= kFailureLineWidth) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > kFailureLineWidth) {
      lines.push_back(word.substr(0, kFailureLineWidth));
      word.erase(0, kFailureLineWidth);
    }
    line = word;
  }
  lines.push_back(line);
}

// Whether a failure that ends the program with `exit_code` and `line` is shown.
bool Shows(int exit_code, const std::string& line) {
  const bool input_ended = platform::script::Active() && platform::script::Empty();
  return exit_code != 0 && !line.empty() && gfx::ScreenOpen() && !input_ended;
}

std::string TextOf(const std::string& reason) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = reason.find('#', start);
    BreakParagraph(reason.substr(start, end == std::string::npos ? end : end - start), lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string text = lines.front();
  for (size_t i = 1; i < lines.size() && i < kFailureLineCount; ++i) text += '#' + lines[i];
  return text;
}

}  // namespace

void Run() {
  // Started from a desktop menu, or with no one to read standard error (a double-click
  // on Windows): a failure is shown in the window as well.
  const bool desktop =
      platform::process::HasOption("--desktop") || platform::process::StandardErrorIsLost();
  try {
    Main();
  } catch (const platform::Stop& stop) {
    if (desktop && ShowsInWindow(stop)) ShowFailure(FailureText(stop));
    throw;
  } catch (const platform::Halt& halt) {
    if (desktop && ShowsInWindow(halt)) ShowFailure(FailureText(halt));
    throw;
  }
}

bool ShowsInWindow(const platform::Stop& stop) {
  return Shows(stop.error_number, stop.line);
}
bool ShowsInWindow(const platform::Halt& halt) {
  return Shows(halt.exit_code, halt.line);
}

std::string FailureText(const platform::Stop& stop) {
  return TextOf(stop.explanation.empty() ? stop.line : stop.explanation);
}
std::string FailureText(const platform::Halt& halt) {
  return TextOf(halt.line);
}

void ShowFailure(const std::string& text) {
  size_t widest = sizeof kPressLine - 1;
  int lines = 2;  // the last line of the text and the one ErrorBox adds
  size_t start = 0;
  for (size_t end = text.find('#');; end = text.find('#', start)) {
    widest = std::max(widest, (end == std::string::npos ? text.size() : end) - start);
    if (end == std::string::npos) break;
    start = end + 1;
    ++lines;
  }
  const int width_px =
      std::max(kMinimumWidth_px, static_cast<int>(widest) * kCharWidth_px + 2 * kSideMargin_px);
  const int height_px = kLineStep_px * lines + kBottomMargin_px;
  const int x1 = (gfx::kWidth - width_px) / 2;
  const int y1 = (gfx::kHeight - height_px) / 2;
  try {
    ui::toolkit.ExplodeOn = false;
    ui::WaitForRelease();  // a button held when the program failed is not the answer
    while (!platform::mouse::Visible()) ui::ShowPointer();
    ui::WholeErrorBox(x1, y1, x1 + width_px - 1, y1 + height_px - 1, text);
  } catch (const platform::Halt&) {
    // The box is gone with the window or the input: the program ends with its own end.
  } catch (const platform::Stop&) {
    // A run-time error of the box itself (no heap for its save-under): the same.
  }
}

}  // namespace config
