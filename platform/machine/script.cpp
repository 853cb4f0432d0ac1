#include "platform/machine/script.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/stop.h"
#include "platform/machine/display.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/screenshot.h"

namespace platform::script {

namespace {

constexpr int kBadScript = 2;
constexpr int kScriptEnded = 120;

// The script of this run: the service's state, set back by Reset.
struct ScriptState {
  bool active = false;
  std::deque<Event> events;
};

ScriptState current;

struct KeyCode {
  uint8_t ascii, scan;
};

const std::map<std::string, KeyCode>& KeyNames() {
  namespace s = keyboard::scan;
  static const std::map<std::string, KeyCode> names = {
      {"esc", {27, 0}},
      {"enter", {13, 0}},
      {"backspace", {8, 0}},
      {"tab", {9, 0}},
      {"space", {32, 0}},
      {"home", {0, s::kHome}},
      {"end", {0, s::kEnd}},
      {"left", {0, s::kLeft}},
      {"right", {0, s::kRight}},
      {"up", {0, s::kUp}},
      {"down", {0, s::kDown}},
      {"ins", {0, s::kIns}},
      {"del", {0, s::kDel}},
      {"pgup", {0, s::kPgUp}},
      {"pgdn", {0, s::kPgDn}},
      {"ctrl-left", {0, s::kCtrlLeft}},
      {"ctrl-right", {0, s::kCtrlRight}},
      {"ctrl-end", {0, s::kCtrlEnd}},
      {"f11", {0, s::kF11}},
      {"f12", {0, s::kF12}},
      {"f1", {0, 59}},
      {"f2", {0, 60}},
      {"f3", {0, 61}},
      {"f4", {0, 62}},
      {"f5", {0, 63}},
      {"f6", {0, 64}},
      {"f7", {0, 65}},
      {"f8", {0, 66}},
      {"f9", {0, 67}},
      {"f10", {0, 68}},
  };
  return names;
}

class LineParser {
 public:
  LineParser(const std::string& name, int line, const std::string& text)
      : name_(name), line_(line), text_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw Halt{kBadScript, name_ + ":" + std::to_string(line_) + ": " + what + ": " + text_};
  }

  long Number(const std::string& word, long low, long high) const {
    long value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < low ||
        value > high) {
      Fail("bad number '" + word + "'");
    }
    return value;
  }

  Event Make(Event::Kind kind) const {
    Event event;
    event.kind = kind;
    event.line = line_;
    return event;
  }

 private:
  const std::string& name_;
  int line_;
  const std::string& text_;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void ParseLine(const LineParser& p, const std::string& text, std::deque<Event>& out) {
  const std::vector<std::string> words = Words(text);
  const std::string& command = words[0];
  auto expect_arguments = [&](size_t count) {
    if (words.size() != count + 1)
      p.Fail("'" + command + "' takes " + std::to_string(count) + " argument" +
             (count == 1 ? "" : "s"));
  };
  using Kind = Event::Kind;
  if (command == "move" || command == "click") {
    expect_arguments(2);
    Event move = p.Make(Kind::Move);
    move.x = static_cast<int>(p.Number(words[1], 0, 65535));
    move.y = static_cast<int>(p.Number(words[2], 0, 65535));
    out.push_back(move);
    if (command == "click") {
      out.push_back(p.Make(Kind::Down));
      out.push_back(p.Make(Kind::Up));
    }
  } else if (command == "down") {
    if (words.size() > 2) p.Fail("'down' takes at most one button");
    Event down = p.Make(Kind::Down);
    const std::string button = words.size() == 2 ? words[1] : "left";
    if (button == "left")
      down.button = 1;
    else if (button == "right")
      down.button = 2;
    else if (button == "middle")
      down.button = 4;
    else
      p.Fail("unknown button '" + button + "'");
    out.push_back(down);
  } else if (command == "up") {
    expect_arguments(0);
    out.push_back(p.Make(Kind::Up));
  } else if (command == "idle") {
    expect_arguments(1);
    const long steps = p.Number(words[1], 0, 10000000);
    for (long i = 0; i < steps; ++i) out.push_back(p.Make(Kind::Idle));
  } else if (command == "key") {
    expect_arguments(1);
    Event key = p.Make(Kind::Key);
    auto named = KeyNames().find(words[1]);
    if (named != KeyNames().end()) {
      key.ascii = named->second.ascii;
      key.scan = named->second.scan;
    } else if (words[1].size() == 1) {
      key.ascii = static_cast<uint8_t>(words[1][0]);
    } else {
      p.Fail("unknown key '" + words[1] + "'");
    }
    out.push_back(key);
  } else if (command == "type") {
    // The rest of the line after "type ", spaces included.
    const size_t start = text.find("type") + 5;
    for (size_t i = start; i < text.size(); ++i) {
      Event key = p.Make(Kind::Key);
      key.ascii = static_cast<uint8_t>(text[i]);
      out.push_back(key);
    }
  } else if (command == "byte") {
    expect_arguments(1);
    Event key = p.Make(Kind::Key);
    key.ascii = static_cast<uint8_t>(p.Number(words[1], 0, 255));
    out.push_back(key);
  } else if (command == "shot") {
    expect_arguments(1);
    Event shot = p.Make(Kind::Shot);
    shot.file = words[1];
    out.push_back(shot);
  } else if (command == "pause") {
    expect_arguments(1);
    Event pause = p.Make(Kind::Pause);
    pause.pause_ms = static_cast<unsigned>(p.Number(words[1], 0, 3600000));
    out.push_back(pause);
  } else {
    p.Fail("unknown script command");
  }
}

}  // namespace

std::deque<Event> Parse(const std::string& text, const std::string& name) {
  std::deque<Event> events;
  std::istringstream in(text);
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank is any white space that separates words, so that a line of form feeds or
    // stray carriage returns holds no command.
    const size_t first = line.find_first_not_of(" \t\r\v\f");
    if (first == std::string::npos || line[first] == '#') continue;
    // Leading blanks are dropped; the text of `type` keeps everything after "type ".
    const std::string command_line = line.substr(first);
    ParseLine(LineParser(name, line_number, command_line), command_line, events);
  }
  return events;
}

void Load(const std::string& text, const std::string& name) {
  current.events = Parse(text, name);
  current.active = true;
}

void LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Halt{kBadScript, path + ": cannot read the script"};
  // Read in blocks, each line held to kLongestScriptLine (a CR before its LF aside): a
  // file with no line end (a device of endless bytes among them) is refused at its first
  // line, never held whole.
  std::string text;
  char block[64 * 1024];
  int line_number = 1;
  size_t line_length = 0;
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    const size_t got = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i < got; ++i) {
      if (block[i] == '\n') {
        ++line_number;
        line_length = 0;
      } else if (++line_length > kLongestScriptLine + (block[i] == '\r' ? 1 : 0)) {
        throw Halt{kBadScript, path + ":" + std::to_string(line_number) + ": line longer than " +
                                   std::to_string(kLongestScriptLine) + " bytes"};
      }
    }
    text.append(block, got);
  }
  Load(text, path);
}

bool Active() {
  return current.active;
}
bool Empty() {
  return current.events.empty();
}
const Event& Peek() {
  return current.events.front();
}

Event Take() {
  Event event = current.events.front();
  current.events.pop_front();
  return event;
}

void Reset() {
  current = ScriptState{};
}
void Clear() {
  Reset();
}

void BeforeRead() {
  while (!current.events.empty()) {
    const Event& next = current.events.front();
    if (next.kind == Event::Kind::Shot) {
      // Not written: said, and the script goes on as written.
      const std::string why = screenshot::Write(next.file);
      if (!why.empty()) {
        std::cerr << "script line " << next.line << ": " << screenshot::FailureLine(next.file, why)
                  << std::endl;
      }
    } else if (next.kind == Event::Kind::Pause) {
      display::Sleep(next.pause_ms);
    } else {
      return;
    }
    current.events.pop_front();
  }
  throw Halt{kScriptEnded, "script ended while waiting for input"};
}

}  // namespace platform::script
