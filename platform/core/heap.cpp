#include "platform/core/heap.h"

#include <new>

#include "platform/core/stop.h"

namespace platform::heap {

namespace {

constexpr uint16_t kHeapOverflow = 203;
// The heap's state, set back by Reset.
unsigned fail_countdown = 0;  // 0: no failure planned

}  // namespace

Block GetMem(size_t bytes, const std::source_location& where) {
  if (fail_countdown != 0 && --fail_countdown == 0) RunError(kHeapOverflow, where);
  Block block;
  block.data.reset(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
  if (!block.data) RunError(kHeapOverflow, where);
  block.size = bytes;
  return block;
}

void FailGetMem(unsigned count) {
  fail_countdown = count;
}

void Reset() {
  fail_countdown = 0;
}

}  // namespace platform::heap
