// What `viq-loader --drives` says: each DOS drive the programs see, its host folder and
// where the mapping came from, then what the mapping found wrong.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace file_manager {

// `configuration`: the emulator configuration read and the rule that chose it ("" none).
std::string DrivesText(const std::vector<platform::dos::DriveMapping>& drives,
                       const std::vector<std::string>& notes, const std::string& configuration);
nlohmann::ordered_json DrivesJson(const std::vector<platform::dos::DriveMapping>& drives,
                                  const std::vector<std::string>& notes,
                                  const std::string& configuration);

}  // namespace file_manager
