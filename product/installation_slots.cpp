#include "product/installation_slots.h"

#include <vector>

#include "platform/dos/dos.h"
#include "product/patch_points.h"

namespace product {

namespace {

namespace dos = platform::dos;

// The bytes of `name` from `position`, up to `count`; read without stopping.
std::optional<std::string> ReadRun(const std::string& name, uint32_t position, size_t count) {
  std::string bytes(count, '\0');
  dos::File file;
  const int error = dos::Try([&] {
    file = dos::Open(name, dos::Access::Read);
    dos::Seek(file, position);
    bytes.resize(dos::Read(file, bytes.data(), bytes.size()));
    dos::Close(file);
  });
  if (error != 0) {
    if (file.handle >= 0) dos::Try([&] { dos::Close(file); });
    return std::nullopt;
  }
  return bytes;
}

// The slot's text: up to its first padding byte (the loader path is padded with zero
// bytes, the install directory with '%').
std::string SlotText(const std::string& slot, char padding) {
  const size_t end = slot.find_first_of(std::string(1, padding) + '\0');
  return slot.substr(0, end);
}

// The directory part of a file name, with its backslash ("C:\VIQ\" of "C:\VIQ\VIQ.PRG").
std::string DirectoryOf(const std::string& name) {
  const size_t separator = name.find_last_of("\\/");
  return separator == std::string::npos ? "" : name.substr(0, separator + 1);
}

bool Names(const std::string& slot_directory, const std::string& dir) {
  return !slot_directory.empty() && dos::SameFile(slot_directory, dir);
}

}  // namespace

InstallationSlots ReadInstallationSlots(const std::string& dir) {
  InstallationSlots slots;
  const std::optional<std::string> loader =
      ReadRun(dir + "VIQ.COM", kLoaderPathOffset, kLoaderPathSize);
  const std::optional<std::string> window = ReadRun(dir + "VIQ.PRG", kSearchStart, kConfigWindow);
  if (!loader || !window || loader->size() < kLoaderPathSize) return slots;
  const std::optional<size_t> tilde =
      FindTildePair(reinterpret_cast<const uint8_t*>(window->data()), window->size());
  if (!tilde) return slots;
  const size_t at = *tilde + 2 + kInstallDirectoryOffset;
  if (at + kInstallDirectorySize > window->size()) return slots;
  slots.readable = true;
  slots.loader_path = SlotText(*loader, '\0');
  slots.install_directory = SlotText(window->substr(at, kInstallDirectorySize), '%');
  return slots;
}

bool HoldsProgramFiles(const std::string& dir) {
  return dos::FileExists(dir + "VIQ.COM") && dos::FileExists(dir + "VIQ.PRG");
}

bool IsInstallation(const std::string& dir) {
  if (!HoldsProgramFiles(dir)) return false;
  const InstallationSlots slots = ReadInstallationSlots(dir);
  return slots.readable && Names(slots.install_directory, dir) &&
         Names(DirectoryOf(slots.loader_path), dir);
}

}  // namespace product
