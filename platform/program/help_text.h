// Each program's help has one source, its description (docs/help/NAME.txt, built into
// the programs): `--help`, the manual page and the Windows manual text are all made from
// it, so they cannot say different things. A description is plain text in a few rules:
//
//   # a comment                  left out
//   @page viqcfg                 the program's name in its manual (Linux: the installed name)
//   @summary WORDS               what it is, for the manual's NAME line
//   @usage SYNOPSIS              a synopsis after the name; the first is --help's usage
//   @drives                      the Drives section of this host (DrivesHelp)
//   @if WORD / @else / @end      the lines between only where WORD holds: a host (linux,
//                                windows, web) or where the text goes (help, manual)
//   = TITLE | Help title         a section; --help names it "Help title:" (by default the
//                                title in small letters), and leaves DESCRIPTION's out
//   text lines                   a paragraph, up to a blank line, wrapped to the width
//   "  " and a line              a line shown as it stands (an example, a list)
//   - TERM                       an item of a list; its text in the indented lines below
//                                (up to a blank line; a list ends at a line that is
//                                neither an item nor, right after one, indented)
//
// Within text, *words* are bold and _words_ italic in the manual (plain elsewhere): a
// marker opens after a blank or an opening bracket and closes before a blank or a
// punctuation mark, so VIQ_DRIVE_A and dosbox-*.conf stay as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/program/command_line.h"

namespace platform::help {

// Where the text goes: the program's --help or its manual.
enum class Audience { Help, Manual };

struct Item {
  std::string term;
  std::string text;
};

// One block of a section: a paragraph (text), lines shown as they stand (lines), or a
// list (items).
struct Block {
  std::string text;
  std::vector<std::string> lines;
  std::vector<Item> items;
};

struct Section {
  std::string title;       // as the manual has it: "EXIT STATUS"
  std::string help_title;  // as --help has it: "Exit codes"
  std::vector<Block> blocks;
};

struct Description {
  std::string page;
  std::string summary;
  std::vector<std::string> usages;
  std::vector<Section> sections;
};

// The widest line of every text made here, in columns.
inline constexpr size_t kColumns = 79;

// `source` read for `host` and `audience`; `drives` is what an @drives line stands for.
Description Parse(std::string_view source, std::string_view host, Audience audience,
                  std::string_view drives);

// The text after --help's usage line: the sections, the description's without its title.
std::string HelpText(const Description& description);

// The manual as plain text (NAME, SYNOPSIS, then the sections), for hosts without a
// manual page reader.
std::string ManualText(const Description& description);

// One span of text and how the manual shows it.
enum class Style { Roman, Bold, Italic };
struct Span {
  std::string text;
  Style style;
};

// Text as its spans, by the markers' rules above.
std::vector<Span> Spans(std::string_view text);

// Text without its bold and italic markers.
std::string Plain(std::string_view text);

// The description of a program of this build, read for this host: `program` is its
// built name ("VIQCFG", "install", "viq-mkdist", "viq-loader").
Description Of(std::string_view program, Audience audience);

// `info` with its usage and help taken from the description of `info.name`.
command_line::ProgramInfo WithHelp(command_line::ProgramInfo info);

}  // namespace platform::help
