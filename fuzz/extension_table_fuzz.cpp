// Listing and changing the ExtensionTable on arbitrary 60-byte tables.
//
// The first 60 input bytes are the table as VIQ.PRG may hold it (any bytes, '~' anywhere);
// the rest is a sequence of operations, each checked against the table rules:
//   - n is 0 to 20 and ListExtensions gives the n slots before the first one beginning
//     with '~', three bytes each, as they stand;
//   - MoveUp(r) with r < n: slots r+1 to n-1 take the slot after them, slots n and n+1
//     become "~~~", every other byte stays, and n drops by one; r >= n changes nothing;
//   - AddEntry puts the extension field into slot n+1 and changes no other byte; a full
//     table stays as it is;
//   - a table that is well formed (every byte after the last entry '~') stays so, and an
//     acceptable extension added to it raises n by one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "product/association_list.h"
#include "product/extension_table.h"

namespace {

using Bytes = std::string;  // the 60 table bytes

Bytes Of(const product::ExtensionTable& table) {
  return Bytes(table.bytes.begin(), table.bytes.end());
}

product::ExtensionTable From(const Bytes& bytes) {
  product::ExtensionTable table;
  std::copy(bytes.begin(), bytes.end(), table.bytes.begin());
  return table;
}

size_t Count(const Bytes& bytes) {
  size_t n = 0;
  while (n < 20 && bytes[3 * n] != '~') ++n;
  return n;
}

bool WellFormed(const Bytes& bytes) {
  return bytes.find_first_not_of('~', 3 * Count(bytes)) == std::string::npos;
}

Bytes MovedUp(Bytes bytes, size_t r) {
  const size_t n = Count(bytes);
  if (r >= n) return bytes;
  for (size_t k = r + 1; k <= n - 1; ++k) bytes.replace(3 * (k - 1), 3, bytes.substr(3 * k, 3));
  bytes.replace(3 * (n - 1), 3, "~~~");
  if (n + 1 <= 20) bytes.replace(3 * n, 3, "~~~");
  return bytes;
}

Bytes Added(Bytes bytes, const std::string& extension) {
  const size_t n = Count(bytes);
  if (n == 20) return bytes;
  std::string field = extension.substr(0, 3);
  for (char& c : field) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  field.resize(3, ' ');
  bytes.replace(3 * n, 3, field);
  return bytes;
}

void CheckListing(const product::ExtensionTable& table) {
  const Bytes bytes = Of(table);
  const size_t n = product::EntryCount(table);
  fuzz::CheckEqual(static_cast<long long>(Count(bytes)), static_cast<long long>(n), "EntryCount");
  fuzz::Check(n <= 20, "n is at most 20");
  const std::vector<std::string> listed = product::ListExtensions(table);
  fuzz::CheckEqual(static_cast<long long>(n), static_cast<long long>(listed.size()),
                   "ListExtensions gives n entries");
  for (size_t i = 0; i < listed.size(); ++i) {
    fuzz::CheckEqual(bytes.substr(3 * i, 3), listed[i], "an entry is its slot's three bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  Bytes start = input.Bytes(60);
  start.resize(60, '~');
  product::ExtensionTable table = From(start);
  CheckListing(table);

  while (!input.Empty()) {
    const Bytes before = Of(table);
    const size_t n = Count(before);
    const bool well_formed = WellFormed(before);
    const uint8_t choice = input.Byte();
    bool keeps_form = true;  // what the editor lets through keeps a table well formed
    if (choice % 2 == 0) {
      const size_t r = (choice / 2) % 22;
      product::MoveUp(table, r);
      fuzz::CheckEqual(MovedUp(before, r), Of(table), "the table after MoveUp");
      if (r < n) {
        fuzz::CheckEqual(static_cast<long long>(n - 1),
                         static_cast<long long>(product::EntryCount(table)), "n after MoveUp");
      }
    } else {
      const std::string extension = input.Bytes((choice / 2) % 5);
      keeps_form = product::ExtensionAcceptable(extension);
      product::AddEntry(table, extension);
      fuzz::CheckEqual(Added(before, extension), Of(table), "the table after AddEntry");
      if (well_formed && n < 20 && keeps_form) {
        fuzz::CheckEqual(static_cast<long long>(n + 1),
                         static_cast<long long>(product::EntryCount(table)), "n after AddEntry");
      }
    }
    if (well_formed && keeps_form)
      fuzz::Check(WellFormed(Of(table)), "a well-formed table stays well formed");
    CheckListing(table);
  }

  // A table made of whole entries is those entries filled up with '~'.
  const size_t n = Count(start);
  const std::string entries = start.substr(0, 3 * n);
  Bytes made = entries;
  made.resize(60, '~');
  fuzz::CheckEqual(made, Of(product::MakeExtensionTable(entries)), "MakeExtensionTable");
  return 0;
}
