// What `viq-loader --drives` says: each DOS drive the programs see, its host folder and
// where the mapping came from, then what the mapping found wrong.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace file_manager {

std::string DrivesText(const std::vector<platform::dos::DriveMapping>& drives,
                       const std::vector<std::string>& notes);
nlohmann::ordered_json DrivesJson(const std::vector<platform::dos::DriveMapping>& drives,
                                  const std::vector<std::string>& notes);

}  // namespace file_manager
