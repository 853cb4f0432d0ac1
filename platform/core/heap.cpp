#include "platform/core/heap.h"

#include <new>

#include "platform/core/stop.h"
#include "platform/program/platform_state.h"

namespace platform::heap {

namespace {

constexpr uint16_t kHeapOverflow = 203;
constexpr unsigned& fail_countdown = platform_state.heap.fail_countdown;  // 0: no failure planned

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

}  // namespace platform::heap
