// The console's own line editing at a terminal, key by key: what reaches the line and
// what the terminal is told to show, row by row of the key rules (line_editing.h).
#include "platform/machine/line_editing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace console = platform::console;

struct Typed {
  std::string line;   // what the line holds
  std::string shown;  // what a terminal that took every byte shows on the row
  size_t cursor = 0;
  bool done = false, ended = false;
};

// The row a terminal shows after `out`: text at the cursor, ESC [ N D moving left; the
// cursor is counted in characters (one UTF-8 character is one cell).
void Show(std::vector<std::string>& row, size_t& cursor, const std::string& out) {
  for (size_t at = 0; at < out.size();) {
    if (out.compare(at, 2, "\x1b[") == 0) {
      const size_t end = out.find('D', at);
      cursor -= std::stoul(out.substr(at + 2, end - at - 2));
      at = end + 1;
      continue;
    }
    if (out[at] == '\n') {
      ++at;
      continue;
    }
    // A character and its continuation bytes take one cell; a cut one takes one of its own.
    size_t length = 1;
    while (at + length < out.size() &&
           (static_cast<unsigned char>(out[at + length]) & 0xC0) == 0x80) {
      ++length;
    }
    if (cursor >= row.size()) row.resize(cursor + 1, " ");
    row[cursor++] = out.substr(at, length);
    at += length;
  }
}

Typed Type(const std::string& keys, size_t room = 255) {
  console::LineEdit edit;
  edit.room = room;
  std::vector<std::string> row;
  size_t cursor = 0;
  for (const char key : keys) Show(row, cursor, console::TypeKey(edit, key));
  std::string shown;
  for (const std::string& cell : row) shown += cell;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  EXPECT_EQ(cursor, edit.cursor) << "expected the terminal's cursor where the line's is";
  return {console::LineText(edit), shown, edit.cursor, edit.done, edit.ended};
}

TEST(LineEditingTest, EachKeyRule) {
  const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F";
  struct Case {
    const char* rule;
    std::string keys;
    std::string line;
    size_t cursor;
  };
  const Case cases[] = {
      {"text", "c:\\viq", "c:\\viq", 6},
      {"left and a letter inserted", "c:\\iq" + left + left + "v", "c:\\viq", 4},
      {"right", "ab" + left + left + right + "x", "axb", 2},
      {"left at the start, right at the end", left + "a" + right + right, "a", 1},
      {"home and end", "bc" + home + "a" + end + "d", "abcd", 4},
      {"home and end, other forms", "bc\x1b[1~a\x1b[4~d\x1b[7~\x1bOH0\x1b[8~\x1bOF9", "0abcd9", 6},
      {"left and right, other forms", "ac\x1bODb\x1bOC\x1b[1;5Dx", "abxc", 3},
      {"delete under the cursor", "abxc" + left + left + "\x1b[3~", "abc", 2},
      {"delete at the end", "abc\x1b[3~", "abc", 3},
      {"backspace (DEL and Ctrl-H)", "abxc" + left + "\x7f" + "d\b", "abc", 2},
      {"backspace at the start", home + "\x7f" + "a", "a", 1},
      {"Ctrl-A, Ctrl-E, Ctrl-B, Ctrl-F",
       "bc\x01"
       "a\x05"
       "d\x02\x02\x06"
       "x",
       "abcxd", 4},
      {"Ctrl-U empties the line",
       "abc\x15"
       "d",
       "d", 1},
      {"Up, Down, F1, F5, Insert: nothing", "a\x1b[A\x1b[B\x1bOP\x1b[15~\x1b[2~b", "ab", 2},
      {"other control codes: nothing",
       "a\t\x07\x0b\x1a"
       "b",
       "ab", 2},
      {"Escape, then a key",
       "a\x1b"
       "b",
       "ab", 2},
      {"a UTF-8 character is one", "m\xc3\xbcll" + left + left + left + "x", "mx\xc3\xbcll", 2},
      {"a cut UTF-8 character stays as it came",
       "a\xc3"
       "b",
       "a\xc3"
       "b",
       3},
      {"no room left", "abcdef", "abcd", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const Typed typed = Type(c.keys, std::string(c.rule) == "no room left" ? 4 : 255);
    EXPECT_EQ(typed.line, c.line);
    EXPECT_EQ(typed.shown, c.line) << "expected the terminal to show the line";
    EXPECT_EQ(typed.cursor, c.cursor);
    EXPECT_FALSE(typed.done);
  }
}

TEST(LineEditingTest, EnterEndsTheLineAndCtrlDOnAnEmptyOneEndsTheInput) {
  const Typed enter = Type("abc\r");
  EXPECT_TRUE(enter.done);
  EXPECT_FALSE(enter.ended);
  EXPECT_EQ(enter.line, "abc");
  EXPECT_TRUE(Type("ab\n").done);
  const Typed ctrl_d = Type("\x04");
  EXPECT_TRUE(ctrl_d.done && ctrl_d.ended);
  const Typed not_empty = Type("a\x04");
  EXPECT_FALSE(not_empty.done || not_empty.ended) << "expected Ctrl-D ignored after text";
}

}  // namespace
