#include "install/distribution_copy.h"

#include "install/installer_state.h"
#include "install/slot_writes.h"
#include "platform/core/heap.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "platform/program/process.h"
#include "product/archiver_list.h"
#include "product/extension_table.h"
#include "product/patch_points.h"

namespace install {

namespace {

namespace dos = platform::dos;

// Writes the file's slot into its copy. A failed write is reported as the slot's failure;
// the copy still replaces the old file, as a slot write that fails in place leaves it.
void WriteSlotInto(dos::File copy, const std::string& name, const ProgramSlot& slot) {
  if (dos::Try([&] {
        dos::Seek(copy, slot.position);
        dos::Write(copy, slot.image.data(), slot.image.size());
      }) != 0) {
    ReportFailure("   Error writing " + name);
  }
}

// The extension table of the VIQ.PRG that stands in the target now, at that file's own
// marker position, or nothing when it cannot be read (no markers, cut short).
std::optional<product::ExtensionTable> TableOfOld(const std::string& prg_name) {
  std::optional<product::ExtensionTable> table;
  try {
    const uint32_t marker = product::FindMarkerPosition(prg_name);
    dos::Try([&] { table = product::ReadExtensionTable(prg_name, marker); });
  } catch (const platform::Halt&) {
  }
  return table;
}

// The earlier installation's table goes into the copy of VIQ.PRG before the copy takes the
// old file's place: the archiver list VIQ_ARCH.DAT stays (until the defaults write a new
// pair through the redo record), and the table that goes with it must stay beside it, or
// the file manager would run one archiver's commands for another's extension. False when
// the table could not be written into the copy.
bool CarryTable(dos::File copy, const std::string& old_prg) {
  const std::optional<product::ExtensionTable> table = TableOfOld(old_prg);
  if (!table) {
    platform::process::WriteHint(
        "the extension table of the earlier " + dos::NameForPeople(dos::ExpandPath(old_prg)) +
        " could not be read; the new one has the distribution's table, which may not match "
        "the archivers of VIQ_ARCH.DAT (give the archive directory when install asks)");
    return true;
  }
  return dos::Try([&] {
           dos::Seek(copy, State.MarkerPosition + product::kExtensionTableOffset);
           dos::Write(copy, table->bytes.data(), table->bytes.size());
         }) == 0;
}

}  // namespace

bool CopyBlocks(dos::File source, dos::File target) {
  platform::heap::Block buffer = platform::heap::GetMem(kCopyBlockSize);
  // Block by block as the DOS calls go; the host's kernel moves the bytes where it can.
  return dos::Try([&] { dos::CopyRest(source, target, buffer.get(), buffer.size); }) == 0;
}

std::string ScratchName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1, 2);
  return base + ".$" + extension;
}

void TellWhatStandsThere(const std::string& name) {
  const dos::EntryKind kind = dos::EntryAt(name);
  if (kind == dos::EntryKind::None || kind == dos::EntryKind::File) return;
  platform::process::WriteHint(dos::NameForPeople(dos::ExpandPath(name)) + " is " +
                               dos::EntryWords(kind) +
                               ", not a file, and was left as it stands; remove it and run " +
                               platform::process::ProgramName() + " again");
}

void CopyDistributionFile(const std::string& name) {
  platform::console::WriteLine("   Copying file " + name);
  const std::string source_name = State.SourceDir + name;
  const std::string target_name = State.TargetDir + name;
  // Copying a file onto itself would destroy it, and the file is already in place. The
  // source may be reached as the target: another spelling of the distribution directory
  // ("C:\DIST\."), a link inside the drive, a second drive letter, or a host name of its
  // own (a hard link, the directory mounted a second time).
  if (dos::SameFile(source_name, target_name)) return;

  const std::string failure = "   Error copying " + name;
  dos::File source;
  if (dos::Try([&] { source = dos::Open(source_name, dos::Access::Read); }) != 0) {
    ReportFailure(failure);  // no target is made for a file that is not there
    return;
  }
  // The copy goes into a scratch file of its own and replaces the old file only when it
  // is complete and on the disk: a full disk, a failure or a kill on the way leaves the
  // old file whole.
  const std::string scratch_name = State.TargetDir + ScratchName(name);
  const bool replacing = dos::FileExists(target_name);
  dos::File scratch;
  if (dos::Try([&] { scratch = dos::CreateNew(scratch_name); }) != 0) {
    TellWhatStandsThere(scratch_name);
    dos::Try([&] { dos::Close(source); });
    ReportFailure(failure);
    return;
  }
  bool copied = CopyBlocks(source, scratch);
  dos::Try([&] { dos::Close(source); });
  // A program file's slot goes into the copy before it replaces the old file, so that the
  // file under its own name is at every moment one the file manager can run.
  const std::optional<ProgramSlot> slot = SlotOf(name);
  if (copied && slot) WriteSlotInto(scratch, name, *slot);
  if (copied && replacing && name == std::string(product::kProgramFileName)) {
    copied = CarryTable(scratch, target_name);
  }
  // The date of a copy is a courtesy: a failure to set it is not a failed copy.
  dos::Try([&] { dos::SetFileTime(scratch, State.DistributionStamp); });
  // An old file is replaced only by a copy that is on the disk, so that not even a power
  // cut after the rename can leave less than the old file. Where no file stands yet there
  // is nothing to lose (a copy cut short has no name of its own yet), and the copy stays
  // as fast as the host's own.
  if (copied && replacing && dos::Try([&] { dos::Commit(scratch); }) != 0) copied = false;
  // Closing writes what the layer still holds, so it belongs to the copy. A close that
  // failed before the file was let go is made again: a host that keeps the name of an
  // open file (Windows) would keep the scratch file beside the old one.
  if (dos::Try([&] { dos::Close(scratch); }) != 0) {
    copied = false;
    dos::Try([&] { dos::Close(scratch); });
  }
  // The directory goes to the disk once, after the last file (CopyDistribution): a power
  // cut before that finds each name with its old file or its new one.
  if (copied && dos::Try([&] { dos::RenameCached(scratch_name, target_name); }) != 0) {
    copied = false;
  }
  if (copied) {
    if (slot) State.SlotsWritten.push_back(name);
    return;
  }
  // The old file stays as it was (its slot is then written in place, as for a file that
  // was not copied), and nothing of the failed copy is left beside it.
  dos::Try([&] { dos::Delete(scratch_name); });
  ReportFailure(failure);
}

void CopyDistribution() {
  for (const char* name : kCopyList) CopyDistributionFile(name);
  dos::WriteThroughDirectory(State.TargetDir);
}

}  // namespace install
