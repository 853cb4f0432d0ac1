#include "tools/loader_report.h"

#include <cstdio>

namespace file_manager {

namespace {

using json = nlohmann::ordered_json;

// Code page 437 byte -> Unicode, with the pictures the screen shows for the control codes
// (the same table the 8 x 8 font is made from); NUL shows as the symbol for NUL.
constexpr char32_t kCp437[256] = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

void PutUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A three-character extension field without its filling blanks.
std::string Trimmed(const std::string& field) {
  const size_t end = field.find_last_not_of(' ');
  return end == std::string::npos ? "" : field.substr(0, end + 1);
}

std::string Line(const std::string& fact, const std::string& value) {
  return fact + ": " + value + "\n";
}

std::string OrNone(const std::string& text) {
  return text.empty() ? "none" : Utf8(text);
}

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

std::string ArchiverLine(const std::string& extension, size_t entry) {
  return Line("extension", Utf8(Trimmed(extension)) + " (entry " + std::to_string(entry) +
                               " of the extension table)");
}

json Lines(const std::vector<std::string>& lines) {
  json list = json::array();
  for (const std::string& line : lines) list.push_back(Utf8(line));
  return list;
}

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
  for (unsigned char c : cp437) PutUtf8(text, kCp437[c]);
  return text;
}

std::string SettingsText(const Settings& settings) {
  const SettingWords words = WordsFor(settings.display_flags, settings.behaviour_flags);
  std::string extensions;
  for (const std::string& entry : settings.extensions) {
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
  text += Line("stored command", Utf8(CommandInWords(opening.stored_command)));
  if (!opening.runs) return text + "runs nothing\n";
  text += Line("runs", Utf8(opening.command_line));
  if (!opening.four_dos.empty()) {
    text += Line("4DOS LIST", "the LIST command of " + Utf8(opening.four_dos));
  }
  return text + Line("waits for a button", opening.waits ? "yes" : "no");
}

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
  if (!extraction.names_archive) {
    text += "note: the command holds no ARCH, so the archive's name is not passed\n";
  }
  if (!extraction.names_destination) {
    text += "note: the command holds no DEST, so the destination is not passed\n";
  }
  return text;
}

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
  for (const std::string& line : creation.list_file_lines) {
    text += Line(std::string("writes ") + kListFile, Utf8(line));
  }
  for (const std::string& line : creation.command_lines) text += Line("runs", Utf8(line));
  if (!creation.names_archive) {
    text += "note: the command holds no ARCH, so the archive's name is not passed\n";
  }
  if (creation.form == CreateForm::kArchiveOnly) {
    text += std::string("note: the command names neither ") + kListFile +
            " nor FILE, so the marked files are not passed\n";
  }
  return text;
}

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

json RefusalJson(const std::string& refusal) {
  return {{"error", Utf8(refusal)}};
}

}  // namespace file_manager
