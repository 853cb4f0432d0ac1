/*
 * Renders one set of drive mappings, notes and configuration either as lines for a reader or as
 * JSON for a program. Both forms walk the drives in the order given and differ in how they name a
 * mapping's origin: a phrase in the text, a fixed key word in the JSON. An empty configuration is
 * left out of both.
 */
#include "tools/drive_report.h"

namespace file_manager {

namespace {

using platform::dos::DriveMapping;
using platform::dos::DriveOrigin;

std::string OriginWords(const DriveMapping& drive) {
  switch (drive.origin) {
    case DriveOrigin::Variable:
      return drive.origin_place;
    case DriveOrigin::Mount:
      return "mounted in " + drive.origin_place;
    case DriveOrigin::HostDefault:
      return "the host's own drive (no mapping known)";
    case DriveOrigin::OwnDrive:
      return "a drive of its own for the folder started in (no drive holds it)";
  }
  // Reached only if origin holds a value outside the cases above; without a default, compilers can
  // warn when a new enumerator is not handled.
  return "";
}

std::string OriginKey(DriveOrigin origin) {
  switch (origin) {
    case DriveOrigin::Variable:
      return "variable";
    case DriveOrigin::Mount:
      return "mount";
    case DriveOrigin::HostDefault:
      return "host";
    case DriveOrigin::OwnDrive:
      return "own";
  }
  return "";
}

}  // namespace

std::string DrivesText(const std::vector<DriveMapping>& drives,
                       const std::vector<std::string>& notes, const std::string& configuration) {
  std::string text;
  if (!configuration.empty()) text += "emulator configuration: " + configuration + "\n";
  for (const DriveMapping& drive : drives) {
    // The letter is made a string first, since adding a char to a literal would move a pointer
    // instead of joining text. A mounted drive C reads like "C: /games  (mounted in my.conf)".
    text += std::string(1, drive.letter) + ": " + drive.host_folder + "  (" + OriginWords(drive) +
            ")\n";
  }
  for (const std::string& note : notes) text += "note: " + note + "\n";
  return text;
}

nlohmann::ordered_json DrivesJson(const std::vector<DriveMapping>& drives,
                                  const std::vector<std::string>& notes,
                                  const std::string& configuration) {
  // Made an array explicitly so that no drives gives [] and not null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const DriveMapping& drive : drives) {
    nlohmann::ordered_json entry;
    entry["drive"] = std::string(1, drive.letter) + ":";
    entry["host_folder"] = drive.host_folder;
    entry["from"] = OriginKey(drive.origin);
    // The place is written for whichever origin has one, so readers must accept entries without
    // this key.
    if (!drive.origin_place.empty()) entry["place"] = drive.origin_place;
    list.push_back(entry);
  }
  nlohmann::ordered_json report;
  if (!configuration.empty()) report["configuration"] = configuration;
  report["drives"] = list;
  report["notes"] = notes;
  return report;
}

}  // namespace file_manager
