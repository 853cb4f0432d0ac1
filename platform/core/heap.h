// Heap blocks for save-under images and copy buffers.
//
// A block is taken right before it is needed and given back right after (RAII). When
// the heap cannot give the block, the program ends with run-time error 203 (heap
// overflow), as the save-under of every pop-up window requires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>

namespace platform::heap {

struct Block {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  uint8_t* get() const { return data.get(); }
};

// A block of `bytes` bytes; run-time error 203 where the heap cannot give it.
Block GetMem(size_t bytes, const std::source_location& where = std::source_location::current());

// Test and fault hook: the `count`-th following GetMem (counted from 1) fails; 0 clears it.
// VIQ_FAULT=getmem:K sets the same from outside.
void FailGetMem(unsigned count);
// No failure planned. Part of platform::Reset (platform/program/platform.h).
void Reset();

}  // namespace platform::heap
