/*
 * Turns the reader's answers into labelled lines or JSON objects, with a text and a JSON function
 * for each kind of answer. Stored texts stay in code page 437 until the moment of output and must
 * pass through Utf8 exactly once, since a second pass would take each byte of a multi-byte
 * character for a character of its own. The JSON type is the ordered one, so keys come out in the
 * order written here. No state is kept between calls.
 */
#include "tools/loader_report.h"

#include <cstdio>

#include "platform/core/text.h"

namespace file_manager {

namespace {

using json = nlohmann::ordered_json;

// A three-character extension field without its filling blanks.
std::string Trimmed(const std::string& field) {
  // Only trailing blanks go: "C  " becomes "C". A field that is empty or all blanks finds no end
  // and gives an empty string.
  const size_t end = field.find_last_not_of(' ');
  return end == std::string::npos ? "" : field.substr(0, end + 1);
}

// Converts nothing: a value from the files must have gone through Utf8 before it comes here.
std::string Line(const std::string& fact, const std::string& value) {
  return fact + ": " + value + "\n";
}

// Does the conversion itself, so it takes the raw text. The JSON functions do not use it and give
// an empty string where the text says "none".
std::string OrNone(const std::string& text) {
  return text.empty() ? "none" : Utf8(text);
}

// Two digits with a leading zero, so 10 gives "0x0a"; the longest result is four characters and
// the terminating NUL.
std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

std::string ArchiverLine(const std::string& extension, size_t entry) {
  return Line("extension", Utf8(Trimmed(extension)) + " (entry " + std::to_string(entry) +
                               " of the extension table)");
}

// Starts from an explicit array, so that an empty list comes out as [] and not as null.
json Lines(const std::vector<std::string>& lines) {
  json list = json::array();
  for (const std::string& line : lines) list.push_back(Utf8(line));
  return list;
}

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when a form is added. The return at the end serves a value outside the enumeration.
const char* FormName(CreateForm form) {
  switch (form) {
    case CreateForm::kListFile:
      return "list file";
    case CreateForm::kEachFile:
      return "each file";
    case CreateForm::kArchiveOnly:
      return "archive only";
  }
  return "";
}

}  // namespace

std::string Utf8(const std::string& cp437) {
  std::string text;
  // The bytes are taken as unsigned: where plain char is signed, 0x82 would otherwise arrive as a
  // negative number instead of 130.
  for (unsigned char c : cp437) {
    // NUL shows as the symbol for NUL, so that it is seen in a line of text.
    platform::text::AppendUtf8(text, c == 0 ? U'\u2400' : platform::text::CodePage437Picture(c));
  }
  return text;
}

std::string SettingsText(const Settings& settings) {
  const SettingWords words = WordsFor(settings.display_flags, settings.behaviour_flags);
  std::string extensions;
  for (const std::string& entry : settings.extensions) {
    // The separator goes before every entry but the first, so "ARJ" and "ZIP" give "ARJ ZIP".
    extensions += (extensions.empty() ? "" : " ") + Utf8(Trimmed(entry));
  }
  return Line("settings bytes", Hex(settings.display_flags) + " " + Hex(settings.behaviour_flags)) +
         Line("columns", words.columns) + Line("date format", words.date_format) +
         Line("date-time window", words.date_time_window) + Line("sort order", words.sort_order) +
         Line("mouse jumps", words.mouse_jumps) +
         Line("exploding windows", words.exploding_windows) +
         Line("delay", std::to_string(settings.delay_ms) + " ms a step") +
         Line("install directory", OrNone(settings.install_directory)) +
         Line("loader path", OrNone(settings.loader_path)) +
         Line("extension table", extensions.empty() ? "none" : extensions);
}

// Differs from the text form in more than layout: the flag bytes are plain numbers, the two
// positions are included, and the extension table keeps its filling blanks, so "C  " stays three
// characters long.
json SettingsJson(const Settings& settings) {
  const SettingWords words = WordsFor(settings.display_flags, settings.behaviour_flags);
  return {{"display_flags", settings.display_flags},
          {"behaviour_flags", settings.behaviour_flags},
          {"columns", words.columns},
          {"date_format", words.date_format},
          {"date_time_window", words.date_time_window},
          {"sort_order", words.sort_order},
          {"mouse_jumps", words.mouse_jumps},
          {"exploding_windows", words.exploding_windows},
          {"delay_ms", settings.delay_ms},
          {"marker_position", settings.marker_position},
          {"delay_position", settings.delay_position},
          {"install_directory", Utf8(settings.install_directory)},
          {"loader_path", Utf8(settings.loader_path)},
          {"extension_table", Lines(settings.extensions)}};
}

std::string OpeningText(const Opening& opening) {
  const std::string extension = Trimmed(opening.extension);
  std::string text = Line("file", Utf8(opening.name)) + Line("extension", OrNone(extension));
  if (opening.line == 1) {
    text += Line("command from",
                 "line 1, the default viewer (no line for " +
                     (extension.empty() ? "names without extension" : Utf8(extension)) + ")");
  } else {
    text += Line("command from", "line " + std::to_string(opening.line) + ", the association of " +
                                     Utf8(extension));
  }
  // CommandInWords has to see the stored bytes with their markers, so the conversion to UTF-8
  // comes after it.
  text += Line("stored command", Utf8(CommandInWords(opening.stored_command)));
  // Ends the report early: without a run there is no command line to show and nothing to wait for.
  if (!opening.runs) return text + "runs nothing\n";
  text += Line("runs", Utf8(opening.command_line));
  if (!opening.four_dos.empty()) {
    text += Line("4DOS LIST", "the LIST command of " + Utf8(opening.four_dos));
  }
  return text + Line("waits for a button", opening.waits ? "yes" : "no");
}

// A script can rely on every key being there: the command line is null when nothing runs, and
// four_dos is null when it is empty. Wrapping both arms in json(...) yields a real JSON null;
// otherwise the conditional would try to make a string of nullptr.
json OpeningJson(const Opening& opening) {
  return {{"file", Utf8(opening.name)},
          {"extension", Utf8(opening.extension)},
          {"line", opening.line},
          {"default_viewer", opening.line == 1},
          {"stored_command", Utf8(CommandInWords(opening.stored_command))},
          {"runs", opening.runs},
          {"command_line", opening.runs ? json(Utf8(opening.command_line)) : json(nullptr)},
          {"waits", opening.waits},
          {"four_dos", opening.four_dos.empty() ? json(nullptr) : json(Utf8(opening.four_dos))}};
}

std::string ExtractionText(const Extraction& extraction) {
  std::string text = Line("archive", Utf8(extraction.archive)) +
                     Line("destination", Utf8(extraction.destination)) +
                     ArchiverLine(extraction.extension, extraction.entry) +
                     Line("extract command", "line " + std::to_string(extraction.line) + ": " +
                                                 Utf8(extraction.stored_command)) +
                     Line("runs", Utf8(extraction.command_line));
  // The two notes are independent, so a command that holds neither word gets both. They follow the
  // "runs" line they explain; in JSON they are the two names_ booleans.
  if (!extraction.names_archive) {
    text += "note: the command holds no ARCH, so the archive's name is not passed\n";
  }
  if (!extraction.names_destination) {
    text += "note: the command holds no DEST, so the destination is not passed\n";
  }
  return text;
}

// The extension is given with its filling blanks here, while ExtractionText trims it.
json ExtractionJson(const Extraction& extraction) {
  return {{"archive", Utf8(extraction.archive)},
          {"destination", Utf8(extraction.destination)},
          {"extension", Utf8(extraction.extension)},
          {"entry", extraction.entry},
          {"line", extraction.line},
          {"stored_command", Utf8(extraction.stored_command)},
          {"command_line", Utf8(extraction.command_line)},
          {"names_archive", extraction.names_archive},
          {"names_destination", extraction.names_destination}};
}

std::string CreationText(const Creation& creation) {
  std::string text =
      Line("archive", Utf8(creation.archive)) + ArchiverLine(creation.extension, creation.entry) +
      Line("create command",
           "line " + std::to_string(creation.line) + ": " + Utf8(creation.stored_command));
  // One line of output for each line of the list file, placed before the commands. An empty list
  // prints nothing.
  for (const std::string& line : creation.list_file_lines) {
    text += Line(std::string("writes ") + kListFile, Utf8(line));
  }
  // A creation may hold several command lines; each gets its own "runs" line, in the order they
  // are stored.
  for (const std::string& line : creation.command_lines) text += Line("runs", Utf8(line));
  if (!creation.names_archive) {
    text += "note: the command holds no ARCH, so the archive's name is not passed\n";
  }
  // Only this form leaves the marked files out; it can appear together with the note about ARCH.
  if (creation.form == CreateForm::kArchiveOnly) {
    text += std::string("note: the command names neither ") + kListFile +
            " nor FILE, so the marked files are not passed\n";
  }
  return text;
}

// "list_file" is the file's name only for the list-file form and null otherwise, whereas
// "list_file_lines" is an array in every case, empty if there are no lines.
json CreationJson(const Creation& creation) {
  return {{"archive", Utf8(creation.archive)},
          {"names", Lines(creation.names)},
          {"extension", Utf8(creation.extension)},
          {"entry", creation.entry},
          {"line", creation.line},
          {"stored_command", Utf8(creation.stored_command)},
          {"form", FormName(creation.form)},
          {"list_file", creation.form == CreateForm::kListFile ? json(kListFile) : json(nullptr)},
          {"list_file_lines", Lines(creation.list_file_lines)},
          {"command_lines", Lines(creation.command_lines)},
          {"names_archive", creation.names_archive}};
}

// The inner braces make a key and its value, hence an object; with a single pair of braces the
// library would build the array ["error", reason].
json RefusalJson(const std::string& refusal) {
  return {{"error", Utf8(refusal)}};
}

}  // namespace file_manager
