#include "product/slot_images.h"

#include "platform/dos/dos.h"
#include "product/patch_points.h"

namespace product {

namespace {

// A text longer than its slot is cut to the slot: nothing is ever written past it.
std::string Padded(std::string text, size_t width, char pad) {
  text.resize(width, pad);
  return text;
}

void WriteAt(const std::string& name, uint32_t position, const std::string& image,
             const uint32_t* stamp, bool commit = false) {
  namespace dos = platform::dos;
  dos::File file = dos::Open(name, dos::Access::ReadWrite);
  dos::Seek(file, position);
  dos::Write(file, image.data(), image.size());
  if (stamp) dos::SetFileTime(file, *stamp);
  if (commit) dos::Commit(file);
  dos::Close(file);
}

}  // namespace

std::string ExtensionTableImage(const std::string& extensions) {
  return Padded(extensions, kExtensionTableSize, '~');
}

std::string InstallDirectoryImage(const std::string& target_dir) {
  return Padded(target_dir, kInstallDirectorySize, '%');
}

std::string LoaderPathImage(const std::string& target_dir) {
  return Padded(target_dir + "VIQ.PRG", kLoaderPathSize, '\0');
}

void WriteSlot(const std::string& name, uint32_t position, const std::string& image) {
  WriteAt(name, position, image, nullptr);
}

void WriteSlotCommitted(const std::string& name, uint32_t position, const std::string& image) {
  WriteAt(name, position, image, nullptr, true);
}

void WriteSlotStamped(const std::string& name, uint32_t position, const std::string& image,
                      uint32_t stamp) {
  WriteAt(name, position, image, &stamp);
}

}  // namespace product
