#include "product/extension_table.h"

#include <algorithm>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "product/association_list.h"
#include "product/slot_images.h"

namespace product {

namespace dos = platform::dos;

namespace {

// Slots count from 1 here but entries from 0: slot 4 starts at byte 9, and k = 0 would point
// before the array.
char* Slot(ExtensionTable& table, size_t k) {
  return table.bytes.data() + kSlotWidth * (k - 1);
}

void FillSlot(ExtensionTable& table, size_t k) {
  std::fill_n(Slot(table, k), kSlotWidth, kTableFill);
}

}  // namespace

ExtensionTable ReadExtensionTable(const std::string& prg_name, uint32_t marker_position) {
  ExtensionTable table;
  dos::File prg = dos::Open(prg_name, dos::Access::ReadWrite);
  dos::Seek(prg, marker_position);
  const size_t got = dos::Read(prg, table.bytes.data(), table.bytes.size());
  // A table cut short by the end of the file is no table: stop as DOS reports a block read
  // beyond the end, rather than list or later write back bytes that are not there.
  if (got != table.bytes.size()) platform::RunError(100);
  dos::Close(prg);
  return table;
}

void WriteExtensionTable(const std::string& prg_name, uint32_t marker_position,
                         const ExtensionTable& table) {
  // Committed before the call returns: a redo record or an old list removed after it must
  // never leave, after a power cut, the new list beside the old table.
  WriteSlotCommitted(prg_name, marker_position,
                     std::string(table.bytes.begin(), table.bytes.end()));
}

size_t EntryCount(const ExtensionTable& table) {
  // The bound is tested first because a full table has no slot at byte 60 to look at.
  size_t n = 0;
  while (n < kExtensionSlots && table.bytes[kSlotWidth * n] != kTableFill) ++n;
  return n;
}

std::vector<std::string> ListExtensions(const ExtensionTable& table) {
  std::vector<std::string> entries;
  const size_t n = EntryCount(table);
  for (size_t i = 0; i < n; ++i) {
    entries.emplace_back(table.bytes.data() + kSlotWidth * i, kSlotWidth);
  }
  return entries;
}

ExtensionTable MakeExtensionTable(const std::string& extensions) {
  ExtensionTable table;
  const std::string image = ExtensionTableImage(extensions);
  // The copy is unchecked, so the image must not exceed the table's size.
  std::copy(image.begin(), image.end(), table.bytes.begin());
  return table;
}

void AddEntry(ExtensionTable& table, const std::string& extension) {
  const size_t n = EntryCount(table);
  if (n == kExtensionSlots) return;
  const std::string field = ExtensionField(extension);
  // Only this slot is written; the slot after it must already begin with the fill byte, or the
  // count runs on.
  std::copy(field.begin(), field.end(), Slot(table, n + 1));
}

void MoveUp(ExtensionTable& table, size_t r) {
  const size_t n = EntryCount(table);
  if (r >= n) return;
  // With n = 4 and r = 1, slots 2 and 3 take slots 3 and 4, then slots 4 and 5 are filled. Since r
  // < n, n - 1 cannot wrap.
  for (size_t k = r + 1; k <= n - 1; ++k) {
    std::copy_n(Slot(table, k + 1), kSlotWidth, Slot(table, k));
  }
  FillSlot(table, n);
  if (n + 1 <= kExtensionSlots) FillSlot(table, n + 1);
}

bool ExtensionAcceptable(const std::string& extension) {
  return extension.find_first_of("~&") == std::string::npos;
}

}  // namespace product
