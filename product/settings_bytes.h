// The settings bytes: `DisplayFlags` at offset 3 and `BehaviourFlags` at offset 4 of the
// loader VIQ.COM, and their loaded copies at 0x103 and 0x104 of the running loader.
#pragma once

#include <cstdint>
#include <string>

namespace product {

// `DisplayFlags`: sort code in bits 0-2, European date bit 3, date-time window bit 4,
// one column bit 5; bits 6-7 carried through.
inline constexpr uint8_t kSortCodeMask = 0x07;
inline constexpr uint8_t kEuropeanDateBit = 0x08;
inline constexpr uint8_t kDateTimeWindowBit = 0x10;
inline constexpr uint8_t kOneColumnBit = 0x20;
// `BehaviourFlags`: mouse jumps bit 0, exploding windows bit 1; bits 2-7 carried through.
inline constexpr uint8_t kMouseJumpsBit = 0x01;
inline constexpr uint8_t kExplodingWindowsBit = 0x02;

inline constexpr uint32_t kDisplayFlagsOffset = 3;
inline constexpr uint32_t kBehaviourFlagsOffset = 4;
inline constexpr uint16_t kParentImageBase = 0x100;  // where DOS loads a .COM image

struct SettingsBytes {
  uint8_t DisplayFlags = 0;
  uint8_t BehaviourFlags = 0;
};

// Reads both bytes from `com_name`, opened for reading and writing; a file shorter than
// 5 bytes ends the program with run-time error 100 (read beyond the end).
SettingsBytes ReadSettingsBytes(const std::string& com_name);

// The settings bytes write: offset 3 then offset 4 of `com_name`, close; then the store
// into the running loader, which is made only when the parent image is the loader's:
// its bytes from 0x100 on equal the bytes of `com_name` (offsets 3 and 4 aside).
// Returns whether the store into the loader's memory was made.
bool WriteSettingsBytes(const std::string& com_name, SettingsBytes bytes);

// Whether the parent's memory holds the loader that loaded `com_name`.
bool ParentIsLoader(const std::string& com_name);

// The delay write: `delay_ms` at `delay_position` of `prg_name`, close.
void WriteDelay(const std::string& prg_name, uint32_t delay_position, uint8_t delay_ms);

// A single bit set or cleared: tested first and toggled only if it differs.
uint8_t WithBit(uint8_t flags, uint8_t bit, bool on);
// The sort code replaced: bits 3-7 kept, the new code in bits 0-2.
uint8_t WithSortCode(uint8_t display_flags, uint8_t sort_code);

}  // namespace product
