#include "platform/machine/line_editing.h"

#include <algorithm>
#include <cstdint>

#include "platform/host/host_terminal.h"

namespace platform::console {

namespace {

constexpr char kEscape = '\x1b';
constexpr size_t kLongestSequence = 16;  // longer ones are no key of a terminal's

enum class Key { None, Left, Right, Home, End, Delete };

std::string Back(size_t columns) {
  return columns == 0 ? "" : "\x1b[" + std::to_string(columns) + "D";
}

// The characters from the cursor on written again, a blank over the cell the line has
// just left, and the cursor back where it stands.
std::string RedrawFromCursor(const LineEdit& edit, bool shortened) {
  std::string out;
  for (size_t i = edit.cursor; i < edit.characters.size(); ++i) out += edit.characters[i];
  size_t width = edit.characters.size() - edit.cursor;
  if (shortened) out += ' ', ++width;
  return out + Back(width);
}

std::string Move(LineEdit& edit, Key key) {
  std::string out;
  switch (key) {
    case Key::Left:
      if (edit.cursor == 0) return "";
      --edit.cursor;
      return Back(1);
    case Key::Right:
      if (edit.cursor == edit.characters.size()) return "";
      return edit.characters[edit.cursor++];
    case Key::Home:
      out = Back(edit.cursor);
      edit.cursor = 0;
      return out;
    case Key::End:
      for (; edit.cursor < edit.characters.size(); ++edit.cursor) {
        out += edit.characters[edit.cursor];
      }
      return out;
    case Key::Delete:
      if (edit.cursor == edit.characters.size()) return "";
      edit.characters.erase(edit.characters.begin() + static_cast<long>(edit.cursor));
      return RedrawFromCursor(edit, true);
    case Key::None:
      break;
  }
  return "";
}

// The key of a complete escape sequence (ESC [ ... final, or ESC O final).
Key KeyOfSequence(const std::string& sequence) {
  const char final_byte = sequence.back();
  switch (final_byte) {
    case 'D':
      return Key::Left;
    case 'C':
      return Key::Right;
    case 'H':
      return Key::Home;
    case 'F':
      return Key::End;
    case '~':
      break;
    default:
      return Key::None;
  }
  if (sequence[1] != '[') return Key::None;
  const std::string number = sequence.substr(2, sequence.find_first_not_of("0123456789", 2) - 2);
  if (number == "1" || number == "7") return Key::Home;
  if (number == "4" || number == "8") return Key::End;
  if (number == "3") return Key::Delete;
  return Key::None;
}

size_t SequenceLength(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

std::string Insert(LineEdit& edit, const std::string& character) {
  if (edit.characters.size() >= edit.room) return "";  // no room left on the row
  edit.characters.insert(edit.characters.begin() + static_cast<long>(edit.cursor), character);
  ++edit.cursor;
  return character + RedrawFromCursor(edit, false);
}

std::string ControlKey(LineEdit& edit, char byte) {
  switch (byte) {
    case '\r':
    case '\n':
      edit.done = true;
      return "\n";
    case '\x04':  // Ctrl-D
      if (!edit.characters.empty()) return "";
      edit.ended = edit.done = true;
      return "\n";
    case '\x7f':
    case '\b':
      if (edit.cursor == 0) return "";
      {
        const std::string back = Move(edit, Key::Left);
        return back + Move(edit, Key::Delete);
      }
    case '\x01':
      return Move(edit, Key::Home);
    case '\x05':
      return Move(edit, Key::End);
    case '\x02':
      return Move(edit, Key::Left);
    case '\x06':
      return Move(edit, Key::Right);
    case '\x15': {  // Ctrl-U
      const std::string out = Move(edit, Key::Home);
      const size_t width = edit.characters.size();
      edit.characters.clear();
      return out + std::string(width, ' ') + Back(width);
    }
    default:
      return "";
  }
}

}  // namespace

std::string TypeKey(LineEdit& edit, char byte) {
  const auto code = static_cast<uint8_t>(byte);
  if (!edit.pending.empty() && edit.pending[0] == kEscape) {
    if (edit.pending.size() == 1) {
      if (byte == '[' || byte == 'O') {
        edit.pending += byte;
        return "";
      }
      edit.pending.clear();  // ESC and a key: Alt+key, or Escape itself; the key counts
    } else if (code >= 0x20 && code <= 0x3F && edit.pending[1] == '[' &&
               edit.pending.size() < kLongestSequence) {
      edit.pending += byte;  // a parameter or an intermediate byte
      return "";
    } else if (code >= 0x40 && code <= 0x7E) {
      const std::string sequence = edit.pending + byte;
      edit.pending.clear();
      return Move(edit, KeyOfSequence(sequence));
    } else {
      edit.pending.clear();  // no sequence of a key: dropped, the byte counts
    }
  }
  std::string out;
  if (!edit.pending.empty()) {
    if ((code & 0xC0) == 0x80) {
      edit.pending += byte;
      if (edit.pending.size() < SequenceLength(static_cast<uint8_t>(edit.pending[0]))) return "";
      const std::string character = edit.pending;
      edit.pending.clear();
      return Insert(edit, character);
    }
    // A character cut short stays in the line as it came (it is no text, and is refused).
    out = Insert(edit, edit.pending);
    edit.pending.clear();
  }
  if (byte == kEscape) {
    edit.pending = byte;
    return out;
  }
  if (code < 0x20 || code == 0x7F) return out + ControlKey(edit, byte);
  if (code >= 0x80 && SequenceLength(code) > 1) {
    edit.pending = byte;
    return out;
  }
  return out + Insert(edit, std::string(1, byte));
}

std::string LineText(const LineEdit& edit) {
  std::string text;
  for (const std::string& character : edit.characters) text += character;
  return text;
}

std::optional<TypedLine> ReadEditedLine(int column) {
  // The key mode comes before the prompt is shown, so that no key typed after the prompt
  // reaches the terminal's own line editing.
  if (!host::BeginKeyInput()) return std::nullopt;
  host::FlushOutput();
  LineEdit edit;
  // The line stays on its row, where the cursor moves reach every character; a row too
  // narrow for the longest path still takes it.
  edit.room = static_cast<size_t>(std::max(host::TerminalColumns() - column - 1, 35));
  char byte = 0;
  while (!edit.done) {
    if (!host::ReadInputByte(byte)) {
      edit.ended = edit.characters.empty();
      break;
    }
    const std::string out = TypeKey(edit, byte);
    if (!out.empty()) {
      host::WriteOutput(out);
      host::FlushOutput();
    }
  }
  host::EndKeyInput();
  if (!edit.done) {
    host::WriteOutput("\n");
    host::FlushOutput();
  }
  return TypedLine{LineText(edit), edit.ended};
}

}  // namespace platform::console
