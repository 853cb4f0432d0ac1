/*
 * Turns a program's description source into its --help text or its plain text manual. Of fetches
 * the source and hands it to Parse, which first drops the lines that do not hold for the host and
 * audience and then collects the rest into sections of blocks. HelpText and ManualText lay out the
 * same sections with different margins and titles, both through SectionText. A malformed
 * description is reported by std::invalid_argument, which nothing here catches.
 */
#include "platform/program/help_text.h"

#include <algorithm>
#include <stdexcept>

#include "platform/program/drives_help.h"
#include "platform/program/help_descriptions.h"

namespace platform::help {

namespace {

bool StartsWith(std::string_view line, std::string_view start) {
  return line.substr(0, start.size()) == start;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// "EXIT STATUS" as --help names it by default: "Exit status".
std::string SmallLetters(const std::string& title) {
  std::string text = title;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
  return text;
}

// The lines of `source` that hold for `host` and `audience`, with @drives replaced.
std::vector<std::string> SelectedLines(std::string_view source, std::string_view host,
                                       Audience audience, std::string_view drives) {
  std::vector<std::string> lines;
  std::vector<bool> holds;  // one for each open @if
  const auto all_hold = [&] {
    return std::all_of(holds.begin(), holds.end(), [](bool b) { return b; });
  };
  size_t start = 0;
  // With <= an empty source, or the end of one that closes with a newline, still gives a last
  // empty line, which Parse takes as a blank one.
  while (start <= source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = source.substr(start, end - start);
    start = end + 1;
    // The @ lines of a condition are read even inside a part that is dropped, so that a nested @if
    // there is still matched with its own @end.
    if (StartsWith(line, "@if ")) {
      const std::string word = Trimmed(line.substr(4));
      // A word that is neither the host nor the audience does not hold, so its @else lines are
      // taken.
      holds.push_back(word == host || (word == "help" && audience == Audience::Help) ||
                      (word == "manual" && audience == Audience::Manual));
    } else if (line == "@else") {
      if (holds.empty()) throw std::invalid_argument("@else without @if");
      holds.back() = !holds.back();
    } else if (line == "@end") {
      if (holds.empty()) throw std::invalid_argument("@end without @if");
      holds.pop_back();
    } else if (!all_hold() || StartsWith(line, "#")) {
      continue;
    } else if (line == "@drives") {
      // The inserted text goes through the same selection, so its own @if lines work but must be
      // closed within it. Passing "" for its drives ends the recursion: an @drives line in there
      // becomes one empty line.
      const std::vector<std::string> more = SelectedLines(drives, host, audience, "");
      lines.insert(lines.end(), more.begin(), more.end());
    } else {
      lines.emplace_back(line);
    }
  }
  if (!holds.empty()) throw std::invalid_argument("@if without @end");
  return lines;
}

bool Opens(std::string_view text, size_t at) {
  const bool after_blank =
      at == 0 || std::string_view(" ([{|\"").find(text[at - 1]) != std::string_view::npos;
  return after_blank && at + 1 < text.size() && text[at + 1] != ' ';
}

bool Closes(std::string_view text, size_t at) {
  const bool before_blank =
      at + 1 == text.size() ||
      std::string_view(" .,;:()[]{}|\"'!?").find(text[at + 1]) != std::string_view::npos;
  return before_blank && at > 0 && text[at - 1] != ' ';
}

}  // namespace

std::vector<Span> Spans(std::string_view text) {
  std::vector<Span> spans;
  std::string roman;
  size_t i = 0;
  while (i < text.size()) {
    const char marker = text[i];
    if ((marker == '*' || marker == '_') && Opens(text, i)) {
      // The text between the markers is taken as it is, without a search for further ones: "see
      // *viq_a* now" gives Roman "see ", Bold "viq_a" and Roman " now". A marker that finds no
      // closing partner falls through and stays as an ordinary character.
      size_t close = i + 1;
      while (close < text.size() && !(text[close] == marker && Closes(text, close))) ++close;
      if (close < text.size()) {
        if (!roman.empty()) spans.push_back({roman, Style::Roman});
        roman.clear();
        spans.push_back({std::string(text.substr(i + 1, close - i - 1)),
                         marker == '*' ? Style::Bold : Style::Italic});
        i = close + 1;
        continue;
      }
    }
    roman += marker;
    ++i;
  }
  if (!roman.empty()) spans.push_back({roman, Style::Roman});
  return spans;
}

namespace {

// `text` wrapped to kColumns, each line starting with `indent` blanks (the first with
// `first` blanks instead, where that is given and the text's first word fits after it).
std::string Wrapped(const std::string& text, size_t indent, size_t first) {
  std::string out;
  std::string line(first, ' ');
  bool line_empty = true;
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    const size_t end = space == std::string::npos ? text.size() : space;
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // A line may fill the width exactly: 74 characters, a blank and a word of 4 make 79. A word is
    // never split, so one longer than the width stands alone on a line that is too wide.
    if (!line_empty && line.size() + 1 + word.size() > kColumns) {
      out += line + "\n";
      line = std::string(indent, ' ');
      line_empty = true;
    }
    line += (line_empty ? "" : " ") + word;
    line_empty = false;
  }
  if (!line_empty) out += line + "\n";
  return out;
}

std::string ListText(const std::vector<Item>& items, size_t margin) {
  size_t widest = 0;
  for (const Item& item : items) {
    const size_t width = Plain(item.term).size();
    // Terms wider than 24 do not count, so that one long term does not push the texts of all the
    // others to the right.
    if (width <= 24) widest = std::max(widest, width);
  }
  // Two blanks before the term and two after it: with margin 0 and a widest term of 10, the texts
  // start after 14 columns.
  const size_t column = margin + 2 + widest + 2;
  std::string out;
  for (const Item& item : items) {
    const std::string term = std::string(margin + 2, ' ') + Plain(item.term);
    if (item.text.empty()) {
      out += term + "\n";
    } else if (term.size() + 2 <= column) {
      std::string first = Wrapped(Plain(item.text), column, column);
      // The first line comes with `column` blanks, and the term takes the place of as many as it
      // is long. The condition above guarantees that at least two remain between term and text.
      out += term + first.substr(term.size());
    } else {
      out += term + "\n" + Wrapped(Plain(item.text), column, column);
    }
  }
  return out;
}

std::string SectionText(const Section& section, size_t margin) {
  std::string out;
  bool first = true;
  for (const Block& block : section.blocks) {
    if (!first) out += "\n";
    first = false;
    // Parse fills just one of the three kinds in a block, so the order of these tests does not
    // matter.
    if (!block.items.empty()) {
      out += ListText(block.items, margin);
    } else if (!block.lines.empty()) {
      for (const std::string& line : block.lines) {
        const std::string shown = std::string(margin + 2, ' ') + line;
        // A line too wide for the text goes on below, further in.
        out += shown.size() <= kColumns ? shown + "\n" : Wrapped(line, margin + 6, margin + 2);
      }
    } else {
      out += Wrapped(Plain(block.text), margin, margin);
    }
  }
  return out;
}

}  // namespace

std::string Plain(std::string_view text) {
  std::string out;
  for (const Span& span : Spans(text)) out += span.text;
  return out;
}

Description Parse(std::string_view source, std::string_view host, Audience audience,
                  std::string_view drives) {
  Description description;
  Block block;
  // Points into description.sections, whose elements may move when it grows, so it is set again
  // after each push_back.
  Section* section = nullptr;
  bool blank_in_list = false;  // a blank line ends an item's text
  const auto end_block = [&] {
    if (section != nullptr &&
        (!block.text.empty() || !block.lines.empty() || !block.items.empty())) {
      section->blocks.push_back(block);
    }
    block = Block{};
  };
  for (const std::string& line : SelectedLines(source, host, audience, drives)) {
    if (StartsWith(line, "@page ")) {
      description.page = Trimmed(line.substr(6));
    } else if (StartsWith(line, "@summary ")) {
      description.summary = Trimmed(line.substr(9));
    } else if (StartsWith(line, "@usage")) {
      // No blank is asked for after the word, so a bare @usage is a synopsis of the name alone.
      description.usages.push_back(Trimmed(line.substr(6)));
    } else if (StartsWith(line, "@")) {
      // Also reached by condition lines that SelectedLines did not recognise, such as "@else" with
      // a blank after it.
      throw std::invalid_argument("unknown line " + line);
    } else if (StartsWith(line, "= ")) {
      // The open block has to be stored before `section` moves on, or it would land under the new
      // heading.
      end_block();
      const std::string heading = line.substr(2);
      const size_t bar = heading.find('|');
      Section next;
      next.title = Trimmed(heading.substr(0, bar));
      // "= EXIT STATUS" gets the help title "Exit status", while "= EXIT STATUS | Exit codes" gets
      // "Exit codes".
      next.help_title =
          bar == std::string::npos ? SmallLetters(next.title) : Trimmed(heading.substr(bar + 1));
      description.sections.push_back(next);
      section = &description.sections.back();
    } else if (Trimmed(line).empty()) {
      // A blank line ends a paragraph or a run of shown lines but leaves a list open, since
      // another item may follow. The flag then keeps an indented line from being added to the item
      // before the blank.
      if (block.items.empty()) end_block();
      blank_in_list = !block.items.empty();
    } else if (section == nullptr) {
      throw std::invalid_argument("text before the first section: " + line);
    } else if (StartsWith(line, "- ")) {
      if (block.items.empty()) end_block();
      block.items.push_back({Trimmed(line.substr(2)), ""});
      blank_in_list = false;
    } else if (!block.items.empty() && StartsWith(line, "  ") && !blank_in_list) {
      std::string& text = block.items.back().text;
      text += (text.empty() ? "" : " ") + Trimmed(line);
    } else if (!block.items.empty()) {
      // The list is over, and this same line already begins the next block, as a shown line or as
      // a paragraph.
      end_block();
      blank_in_list = false;
      if (StartsWith(line, "  ")) {
        block.lines.push_back(line.substr(2));
      } else {
        block.text = Trimmed(line);
      }
    } else if (StartsWith(line, "  ")) {
      if (!block.text.empty()) end_block();
      block.lines.push_back(line.substr(2));
    } else {
      if (!block.lines.empty()) end_block();
      block.text += (block.text.empty() ? "" : " ") + Trimmed(line);
    }
  }
  // No heading follows the last block, so it is stored here.
  end_block();
  return description;
}

std::string HelpText(const Description& description) {
  std::string out;
  for (const Section& section : description.sections) {
    if (!out.empty()) out += "\n";
    // The description follows the usage line directly, so it goes without a title. The test is on
    // the manual's title, whatever help title the section has.
    if (section.title != "DESCRIPTION") out += section.help_title + ":\n";
    out += SectionText(section, 0);
  }
  return out;
}

std::string ManualText(const Description& description) {
  std::string out = "NAME\n" + Wrapped(description.page + " - " + description.summary, 4, 4);
  out += "\nSYNOPSIS\n";
  for (const std::string& usage : description.usages) {
    // The further lines of a long synopsis start at 8 blanks, so that they are not taken for
    // another synopsis, which starts at 4.
    out += Wrapped(description.page + " " + Plain(usage), 8, 4);
  }
  // AnswerStandardOptions answers these two for the programs, so the descriptions need no @usage
  // line for them.
  out += Wrapped(description.page + " --help | --version", 8, 4);
  for (const Section& section : description.sections) {
    out += "\n" + section.title + "\n" + SectionText(section, 4);
  }
  return out;
}

// For a name that Source does not know, the empty source gives a description without sections
// rather than an error.
Description Of(std::string_view program, Audience audience) {
  return Parse(Source(program), Host(), audience, program::DrivesHelp());
}

command_line::ProgramInfo WithHelp(command_line::ProgramInfo info) {
  const Description description = Of(info.name, Audience::Help);
  // --help has room for one usage line, so only the first synopsis goes there; the manual lists
  // them all.
  info.usage = description.usages.empty() ? "" : Plain(description.usages.front());
  info.help = HelpText(description);
  return info;
}

}  // namespace platform::help
