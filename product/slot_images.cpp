/*
 * Builds fixed-width text images in memory, then overwrites a file with them at a position the
 * caller gives; the writers take the width from the image itself, so a slot needs the image built
 * for it.
 */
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

}  // namespace

std::string ExtensionTableImage(const std::string& extensions) {
  return Padded(extensions, kExtensionTableSize, '~');
}

std::string InstallDirectoryImage(const std::string& target_dir) {
  return Padded(target_dir, kInstallDirectorySize, '%');
}

std::string LoaderPathImage(const std::string& target_dir) {
  // No separator is added, so `target_dir` must already end in one. A directory of 42 characters
  // plus these 7 fills all 49 bytes and leaves no zero byte.
  return Padded(target_dir + "VIQ.PRG", kLoaderPathSize, '\0');
}

void WriteSlot(const std::string& name, uint32_t position, const std::string& image) {
  namespace dos = platform::dos;
  dos::File file = dos::Open(name, dos::Access::ReadWrite);
  dos::Seek(file, position);
  dos::Write(file, image.data(), image.size());
  dos::Close(file);
}

void WriteSlotCommitted(const std::string& name, uint32_t position, const std::string& image) {
  namespace dos = platform::dos;
  dos::File file = dos::Open(name, dos::Access::ReadWrite);
  dos::Seek(file, position);
  dos::Write(file, image.data(), image.size());
  // The commit works on the open handle, so it has to come before the close.
  dos::Commit(file);
  dos::Close(file);
}

}  // namespace product
