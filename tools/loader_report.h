// What viq-loader says about an installation: the reader's answers (file_manager_reader.h)
// as plain text, one line a fact, or as one JSON object for scripts. The files' texts are
// code page 437; both forms give them in UTF-8, control codes as the pictures the
// screen shows for them, so that no byte of a list reaches a terminal as a control code.
// Markers in stored association commands are shown as the words the user typed.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/file_manager_reader.h"

namespace file_manager {

// Code page 437 text in UTF-8; codes 1-31 and 127 as their pictures, NUL as U+2400.
std::string Utf8(const std::string& cp437);

std::string SettingsText(const Settings& settings);
nlohmann::ordered_json SettingsJson(const Settings& settings);

std::string OpeningText(const Opening& opening);
nlohmann::ordered_json OpeningJson(const Opening& opening);

std::string ExtractionText(const Extraction& extraction);
nlohmann::ordered_json ExtractionJson(const Extraction& extraction);

std::string CreationText(const Creation& creation);
nlohmann::ordered_json CreationJson(const Creation& creation);

// A refusal as JSON: {"error": reason}.
nlohmann::ordered_json RefusalJson(const std::string& refusal);

}  // namespace file_manager
