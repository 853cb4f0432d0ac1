#include "tools/manual/man_page.h"

#include "platform/core/version.h"

namespace manual {

namespace {

namespace help = platform::help;

// Text as roff reads it: a backslash is \e, a minus \- (so that options can be copied
// from the page), and a line that would start with a dot or a quote is kept as text.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

// Text with its bold and italic markers as roff's font changes.
std::string Marked(const std::string& text) {
  std::string out;
  for (const help::Span& span : help::Spans(text)) {
    if (span.style == help::Style::Roman) {
      out += Escaped(span.text);
    } else {
      out += (span.style == help::Style::Bold ? "\\fB" : "\\fI") + Escaped(span.text) + "\\fR";
    }
  }
  return out;
}

std::string Line(const std::string& text) {
  std::string out = Marked(text);
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out + "\n";
}

// A synopsis word by word: options and commands bold, the rest as marked.
std::string Synopsis(const std::string& page, const std::string& usage) {
  std::string out = ".B " + Escaped(page) + "\n";
  std::string words;
  size_t at = 0;
  while (at < usage.size()) {
    size_t end = usage.find(' ', at);
    if (end == std::string::npos) end = usage.size();
    std::string word = usage.substr(at, end - at);
    at = end + 1;
    std::string bare = word;
    size_t lead = bare.find_first_not_of("[{|");
    size_t tail = bare.find_last_not_of("]}|");
    if (lead != std::string::npos && tail != std::string::npos && lead <= tail &&
        bare.find_first_of("*_") == std::string::npos) {
      const std::string inner = bare.substr(lead, tail - lead + 1);
      word = bare.substr(0, lead) + "*" + inner + "*" + bare.substr(tail + 1);
    }
    words += (words.empty() ? "" : " ") + word;
  }
  if (!words.empty()) out += Line(words);
  return out;
}

}  // namespace

std::string ManPage(const help::Description& description) {
  std::string upper = description.page;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string out = ".TH " + Escaped(upper) + " 1 \"\" \"viq-setup " +
                    std::string(platform::kVersion) + "\" \"User Commands\"\n";
  out += ".SH NAME\n" + Escaped(description.page) + " \\- " + Escaped(description.summary) + "\n";
  out += ".SH SYNOPSIS\n";
  for (const std::string& usage : description.usages) {
    out += Synopsis(description.page, usage) + ".br\n";
  }
  out += Synopsis(description.page, "--help | --version");
  for (const help::Section& section : description.sections) {
    out += ".SH " + section.title + "\n";
    bool first = true;
    for (const help::Block& block : section.blocks) {
      if (!first && block.items.empty()) out += ".PP\n";
      first = false;
      if (!block.items.empty()) {
        for (const help::Item& item : block.items) {
          const bool marked = item.term != help::Plain(item.term);
          out += ".TP\n" + Line(marked ? item.term : "*" + item.term + "*");
          if (!item.text.empty()) out += Line(item.text);
        }
      } else if (!block.lines.empty()) {
        out += ".RS\n.EX\n";
        for (const std::string& line : block.lines) out += Line(line);
        out += ".EE\n.RE\n";
      } else {
        out += Line(block.text);
      }
    }
  }
  return out;
}

}  // namespace manual
