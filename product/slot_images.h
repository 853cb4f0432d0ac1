// Slot images: each slot is built in full and written with one write of its exact width.
#pragma once

#include <cstdint>
#include <string>

namespace product {

// The extension-table slot: the table's characters (a multiple of three, at most 60),
// then '~' up to 60 bytes.
std::string ExtensionTableImage(const std::string& extensions);
// The install-directory slot: `TargetDir`, then '%' up to 42 bytes.
std::string InstallDirectoryImage(const std::string& target_dir);
// The loader path slot of VIQ.COM: `TargetDir` + "VIQ.PRG", then zero bytes up to 49.
std::string LoaderPathImage(const std::string& target_dir);

// Writes `image` at `position` of the file `name`, opened for reading and writing, in
// one write, and closes it.
void WriteSlot(const std::string& name, uint32_t position, const std::string& image);
// As WriteSlot, and the file committed to the disk (DOS commit file) before it is closed.
void WriteSlotCommitted(const std::string& name, uint32_t position, const std::string& image);

}  // namespace product
