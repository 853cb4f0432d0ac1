// The first association list, archiver list and extension table of an installation.
#pragma once

#include <array>
#include <string>

namespace install {

// One of the six archivers the installer looks for.
struct KnownArchiver {
  const char* searched;  // program name, as searched and as written
  const char* code;      // extension in the table and in VIQ_VIEW.DAT
  const char* extract;   // VIQ_ARCH.DAT line 1, after ArchiveDir
  const char* create;    // VIQ_ARCH.DAT line 2, after ArchiveDir
  enum class Listed { FoundPath, ExpandedPath, ArchiveDirPkpak } listed;
  const char* list_options;  // after the listed program in VIQ_VIEW.DAT, before WaitMarker
};

// The archivers in the order they are searched and listed.
extern const std::array<KnownArchiver, 6> kKnownArchivers;

// Where the archiver `searched` lies: the bare name when it is in the current directory,
// else State.ArchiveDir + name when it is there; empty when it is in neither.
std::string FoundPath(const std::string& searched);

// The VIQ_VIEW.DAT line of `archiver` found at `found_path`.
std::string AssociationLine(const KnownArchiver& archiver, const std::string& found_path);

// Writes VIQ_VIEW.DAT (State.DefaultViewer, then the archivers found) and, when
// State.ArchiveDir is not empty, VIQ_ARCH.DAT and the extension table of the archivers
// found, into State.TargetDir (the current directory). Both files get DistributionStamp.
// All under the installation's lock; the archiver pair through the redo record.
void WriteDefaults();

// Completes a change of the archiver pair that an earlier run left unfinished in
// State.TargetDir (product/redo_record.h), saying so on standard error.
void CompletePendingArchiverChange();

}  // namespace install
