#include "install/archiver_detection.h"

#include "install/installer_state.h"
#include "install/slot_writes.h"
#include "platform/dos.h"
#include "product/association_list.h"
#include "product/list_rewrite.h"

namespace install {

namespace {

namespace dos = platform::dos;

using Listed = KnownArchiver::Listed;

// The date of a list file is a courtesy; a failure to set it goes unreported.
void Stamp(dos::File file) {
  dos::Try([&] { dos::SetFileTime(file, State.DistributionStamp); });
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
  dos::File view = dos::Create(State.TargetDir + "VIQ_VIEW.DAT");
  product::WriteListLine(view, State.DefaultViewer);
  if (State.ArchiveDir.empty()) {
    Stamp(view);
    dos::Close(view);
    return;
  }
  dos::File arch = dos::Create(State.TargetDir + "VIQ_ARCH.DAT");
  if (State.ArchiveDir.back() != '\\') State.ArchiveDir = Cut255(State.ArchiveDir + '\\');
  std::string extensions;
  for (const KnownArchiver& archiver : kKnownArchivers) {
    const std::string found = FoundPath(archiver.searched);
    if (found.empty()) continue;
    product::WriteListLine(arch, State.ArchiveDir + archiver.extract);
    product::WriteListLine(arch, State.ArchiveDir + archiver.create);
    product::WriteListLine(arch, "");
    product::WriteListLine(view, AssociationLine(archiver, found));
    extensions += archiver.code;
  }
  // Both lists carry the distribution's date before either is closed, so that a list
  // that is complete on disk has its date even when closing the other one fails.
  Stamp(arch);
  Stamp(view);
  dos::Close(arch);
  dos::Close(view);
  if (!extensions.empty()) WriteExtensionTable(extensions);
}

}  // namespace install
