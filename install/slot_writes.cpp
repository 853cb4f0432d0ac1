/*
 * Writes prepared byte images into their places in the installed VIQ.PRG and VIQ.COM. SlotOf works
 * out place and image from State, and the small writers pass them with their failure rules to
 * WriteInstallerSlot, which does the file work. VIQ.PRG's places count from State.MarkerPosition,
 * so that and TargetDir must be set first.
 */
#include "install/slot_writes.h"

#include "install/installer_state.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "product/patch_points.h"
#include "product/slot_images.h"

namespace install {

namespace {

namespace dos = platform::dos;

constexpr uint16_t kFileNotOpen = 103;

}  // namespace

void WriteInstallerSlot(const std::string& file_name, uint32_t position, const std::string& image,
                        const SlotFailureRules& rules, const std::source_location& where) {
  dos::File file;
  const std::string name = State.TargetDir + file_name;
  if (rules.open_failure_line.empty()) {
    file = dos::Open(name, dos::Access::ReadWrite, where);
  } else if (dos::Try([&] { file = dos::Open(name, dos::Access::ReadWrite, where); }) != 0) {
    platform::console::WriteLine(rules.open_failure_line);
    // The positioning that follows finds no open file.
    platform::RunError(kFileNotOpen, where);
  }
  dos::Seek(file, position, where);
  // Write and commit share one Try, so the first failure skips the rest and is reported once;
  // stamping and closing still follow.
  if (dos::Try([&] {
        dos::Write(file, image.data(), image.size());
        if (rules.committed) dos::Commit(file);
      }) != 0) {
    ReportFailure("   Error writing " + file_name);
  }
  dos::Try([&] { dos::SetFileTime(file, State.DistributionStamp); });
  if (rules.close_failure_ignored) {
    dos::Try([&] { dos::Close(file); });
  } else {
    dos::Close(file, where);
  }
}

std::optional<ProgramSlot> SlotOf(const std::string& file_name) {
  if (file_name == "VIQ.PRG") {
    return ProgramSlot{State.MarkerPosition + product::kInstallDirectoryOffset,
                       product::InstallDirectoryImage(State.TargetDir)};
  }
  if (file_name == "VIQ.COM") {
    return ProgramSlot{product::kLoaderPathOffset, product::LoaderPathImage(State.TargetDir)};
  }
  return std::nullopt;
}

void WriteInstallDirectorySlot() {
  // SlotOf has a value for this name; for one without a slot the dereference would be undefined.
  const ProgramSlot slot = *SlotOf("VIQ.PRG");
  WriteInstallerSlot("VIQ.PRG", slot.position, slot.image, {"error1", false});
}

void WriteLoaderPathSlot() {
  const ProgramSlot slot = *SlotOf("VIQ.COM");
  WriteInstallerSlot("VIQ.COM", slot.position, slot.image, {"", true});
}

// Unlike the two slots above, the table is committed to disk before its file is closed.
void WriteExtensionTable(const std::string& extensions) {
  WriteInstallerSlot("VIQ.PRG", State.MarkerPosition + product::kExtensionTableOffset,
                     product::ExtensionTableImage(extensions), {"error", false, true});
}

}  // namespace install
