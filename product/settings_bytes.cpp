#include "product/settings_bytes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"

namespace product {

namespace dos = platform::dos;

namespace {

constexpr uint16_t kDiskReadError = 100;

uint8_t ReadByteAt(dos::File file, uint32_t offset, const dos::Where& where) {
  uint8_t value = 0;
  dos::Seek(file, offset, where);
  if (dos::Read(file, &value, 1, where) != 1) platform::RunError(kDiskReadError, where);
  return value;
}

// Whether the file holds exactly the bytes of `image` from `base` on to the image's end
// (the two settings bytes aside), read in blocks: a file longer than what the image holds
// is told apart by its size, without reading it.
bool ImageHoldsFile(const std::vector<uint8_t>& image, size_t base, const std::string& name) {
  dos::File file = dos::Open(name, dos::Access::ReadWrite);
  const size_t size = dos::FileSize(file);
  bool same = image.size() >= base && size <= image.size() - base;
  uint8_t block[4096];
  for (size_t at = 0; same && at < size;) {
    const size_t got = dos::Read(file, block, std::min(sizeof block, size - at));
    if (got == 0) break;  // the file ended early: what was read is all there is
    for (size_t i = 0; same && i < got; ++i) {
      const size_t offset = at + i;
      if (offset == kDisplayFlagsOffset || offset == kBehaviourFlagsOffset) continue;
      same = image[base + offset] == block[i];
    }
    at += got;
  }
  dos::Close(file);
  return same;
}

}  // namespace

SettingsBytes ReadSettingsBytes(const std::string& com_name) {
  dos::File com = dos::Open(com_name, dos::Access::ReadWrite);
  SettingsBytes bytes;
  bytes.DisplayFlags = ReadByteAt(com, kDisplayFlagsOffset, dos::Where::current());
  bytes.BehaviourFlags = ReadByteAt(com, kBehaviourFlagsOffset, dos::Where::current());
  dos::Close(com);
  return bytes;
}

bool ParentIsLoader(const std::string& com_name) {
  std::optional<std::vector<uint8_t>> image = platform::process::ReadParentImage();
  if (!image) return false;
  // Reading VIQ.COM again for the check is harmless: failures here only mean "not ours".
  bool same = false;
  if (dos::Try([&] { same = ImageHoldsFile(*image, kParentImageBase, com_name); }) != 0) {
    return false;
  }
  return same;
}

bool WriteSettingsBytes(const std::string& com_name, SettingsBytes bytes) {
  // Both bytes go in one write, so that a failing write leaves neither half changed.
  const uint8_t pair[2] = {bytes.DisplayFlags, bytes.BehaviourFlags};
  dos::File com = dos::Open(com_name, dos::Access::ReadWrite);
  dos::Seek(com, kDisplayFlagsOffset);
  dos::Write(com, pair, sizeof pair);
  dos::Close(com);
  // The loader keeps its own copy of the two bytes in memory; it is changed only when
  // the parent really is the loader, never some other program's memory.
  if (!ParentIsLoader(com_name)) return false;
  return platform::process::WriteParentByte(kParentImageBase + kDisplayFlagsOffset,
                                            bytes.DisplayFlags) &&
         platform::process::WriteParentByte(kParentImageBase + kBehaviourFlagsOffset,
                                            bytes.BehaviourFlags);
}

void WriteDelay(const std::string& prg_name, uint32_t delay_position, uint8_t delay_ms) {
  dos::File prg = dos::Open(prg_name, dos::Access::ReadWrite);
  dos::Seek(prg, delay_position);
  dos::Write(prg, &delay_ms, 1);
  dos::Close(prg);
}

uint8_t WithBit(uint8_t flags, uint8_t bit, bool on) {
  if (((flags & bit) != 0) != on) flags ^= bit;
  return flags;
}

uint8_t WithSortCode(uint8_t display_flags, uint8_t sort_code) {
  return static_cast<uint8_t>((display_flags & ~kSortCodeMask) | (sort_code & kSortCodeMask));
}

}  // namespace product
