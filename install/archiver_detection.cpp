#include "install/archiver_detection.h"

#include <vector>

#include "install/installer_state.h"
#include "install/list_backups.h"
#include "install/slot_writes.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "product/list_lock.h"
#include "product/list_rewrite.h"
#include "product/patch_points.h"
#include "product/redo_record.h"

namespace install {

namespace {

namespace dos = platform::dos;

using Listed = KnownArchiver::Listed;

// The date of a list file is a courtesy; a failure to set it goes unreported.
void Stamp(dos::File file) {
  dos::Try([&] { dos::SetFileTime(file, State.DistributionStamp); });
}

// A list is written whole into VIQ.TMP and then renamed over its name in one step, so
// that a failure part of the way never leaves a list cut short (on a second installation
// the old list stays until the new one is complete). The scratch file carries the
// distribution's date, which the rename keeps. The old list is kept as its backup first;
// where that fails, the old list stays and the new one is not written (false).
bool WriteWholeList(const std::string& name, const std::vector<std::string>& lines) {
  if (!KeepOldList(name)) return false;
  product::ReplaceThroughScratch(State.TargetDir + product::kScratchName, State.TargetDir + name,
                                 [&](dos::File list) {
                                   for (const std::string& line : lines)
                                     product::WriteListLine(list, line);
                                   Stamp(list);
                                 });
  return true;
}

}  // namespace

const std::array<KnownArchiver, 6> kKnownArchivers = {{
    {"arj.exe", "ARJ", "arj.exe x -v ARCH DEST", "arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT",
     Listed::FoundPath, " l "},
    {"pkunzip.exe", "ZIP", "pkunzip.exe -d ARCH DEST", "pkzip.exe -r -P ARCH @C:\\VIQ.DAT",
     Listed::FoundPath, " -v "},
    {"lha.exe", "LZH", "lha.exe x ARCH DEST", "lha.exe a /r1 ARCH @C:\\VIQ.DAT",
     Listed::ExpandedPath, " l "},
    {"pak.exe", "PAK", "pak.exe e ARCH DEST", "pak.exe a ARCH FILE", Listed::ExpandedPath, " v "},
    {"pkunpak.exe", "ARC", "pkunpak.exe ARCH DEST", "pkpak.exe a ARCH @C:\\VIQ.DAT",
     Listed::ArchiveDirPkpak, "pkpak.exe v "},
    {"zoo.exe", "ZOO", "zoo.exe x ARCH", "zoo.exe ahP ARCH FILE", Listed::FoundPath, " l "},
}};

std::string FoundPath(const std::string& searched) {
  if (dos::FileExists(searched)) return searched;
  const std::string in_archive_dir = State.ArchiveDir + searched;
  if (dos::FileExists(in_archive_dir)) return in_archive_dir;
  return "";
}

std::string AssociationLine(const KnownArchiver& archiver, const std::string& found_path) {
  std::string program;
  switch (archiver.listed) {
    case Listed::FoundPath:
      program = found_path;
      break;
    case Listed::ExpandedPath:
      program = dos::ExpandPath(found_path);
      break;
    case Listed::ArchiveDirPkpak:
      program = State.ArchiveDir;
      break;
  }
  return Cut255(archiver.code + program + archiver.list_options + product::WaitMarker);
}

void WriteDefaults() {
  // One writer at a time (held already for the whole installation; a caller of its own
  // takes it here): a VIQCFG working on this installation meanwhile waits, or stops with
  // words, rather than having its change mixed with these lists.
  const product::ListLock lock(State.TargetDir, State.TargetDir);
  std::vector<std::string> view = {State.DefaultViewer};
  if (State.ArchiveDir.empty()) {
    WriteWholeList("VIQ_VIEW.DAT", view);
    return;
  }
  if (State.ArchiveDir.back() != '\\') State.ArchiveDir = Cut255(State.ArchiveDir + '\\');
  std::vector<std::string> arch;
  std::string extensions;
  for (const KnownArchiver& archiver : kKnownArchivers) {
    const std::string found = FoundPath(archiver.searched);
    if (found.empty()) continue;
    arch.insert(arch.end(),
                {State.ArchiveDir + archiver.extract, State.ArchiveDir + archiver.create, ""});
    view.push_back(AssociationLine(archiver, found));
    extensions += archiver.code;
  }
  WriteWholeList("VIQ_VIEW.DAT", view);
  // No archiver found: an empty list, which gives no extension of the table any commands,
  // and the table as it stands.
  if (extensions.empty()) {
    WriteWholeList("VIQ_ARCH.DAT", arch);
    return;
  }
  // The list and the table replace an earlier installation's pair: no order of the two
  // writes keeps a pairing in between, so the whole change is recorded first and the next
  // start completes it if this run ends before the table is written (product/redo_record.h).
  product::PairChange change;
  change.marker_position = State.MarkerPosition;
  change.table = product::MakeExtensionTable(extensions);
  change.lines = arch;
  product::WriteRedoRecord(State.TargetDir, change);
  // An old list that cannot be kept aside stays, with its table: nothing to complete.
  if (!WriteWholeList("VIQ_ARCH.DAT", arch)) {
    product::RemoveRedoRecord(State.TargetDir);
    return;
  }
  const size_t reported = State.Failures.size();
  WriteExtensionTable(extensions);
  // A table that could not be written is reported and the run goes on; the record stays
  // for the next start.
  if (State.Failures.size() == reported) product::RemoveRedoRecord(State.TargetDir);
}

void CompletePendingArchiverChange() {
  // Whatever stands at the record's name (a link, a FIFO) is looked at, never only a file.
  if (dos::EntryAt(State.TargetDir + product::kRedoRecordName) == dos::EntryKind::None) return;
  const std::string prg = State.TargetDir + product::kProgramFileName;
  const uint32_t marker = dos::FileExists(prg) ? product::FindMarkerPosition(prg) : 0;
  std::string why;
  const product::RedoOutcome redo = product::CompletePendingChange(State.TargetDir, marker, &why);
  if (redo != product::RedoOutcome::None) {
    platform::process::WriteHint(product::RedoWords(redo, State.TargetDir, why));
  }
}

}  // namespace install
