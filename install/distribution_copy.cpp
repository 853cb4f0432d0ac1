#include "install/distribution_copy.h"

#include "install/installer_state.h"
#include "platform/core/heap.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"

namespace install {

namespace {

namespace dos = platform::dos;

// Copies the open source into the open target in blocks; false when a read or a write
// failed (a full disk leaves a shortened copy, which is then reported).
bool CopyBlocks(dos::File source, dos::File target) {
  platform::heap::Block buffer = platform::heap::GetMem(kCopyBlockSize);
  while (true) {
    size_t got = 0;
    if (dos::Try([&] { got = dos::Read(source, buffer.get(), buffer.size); }) != 0) {
      return false;
    }
    if (got == 0) return true;
    if (dos::Try([&] { dos::Write(target, buffer.get(), got); }) != 0) return false;
  }
}

}  // namespace

void CopyDistributionFile(const std::string& name) {
  platform::console::WriteLine("   Copying file " + name);
  const std::string source_name = State.SourceDir + name;
  const std::string target_name = State.TargetDir + name;
  // Emptying a target that is the source itself would destroy the distribution's file,
  // and the file is already in place.
  // The source may be reached as the target: another spelling of the distribution
  // directory ("C:\DIST\."), a link inside the drive, or a second drive letter.
  if (dos::SameFile(source_name, target_name)) return;

  const std::string failure = "   Error copying " + name;
  dos::File source;
  if (dos::Try([&] { source = dos::Open(source_name, dos::Access::Read); }) != 0) {
    ReportFailure(failure);  // no target is made for a file that is not there
    return;
  }
  dos::File target;
  if (dos::Try([&] { target = dos::Create(target_name); }) != 0) {
    dos::Try([&] { dos::Close(source); });
    ReportFailure(failure);
    return;
  }
  bool copied = CopyBlocks(source, target);
  // The date of a copy is a courtesy: a failure to set it is not a failed copy.
  dos::Try([&] { dos::SetFileTime(target, State.DistributionStamp); });
  dos::Try([&] { dos::Close(source); });
  // Closing the target writes what the layer still holds, so it belongs to the copy.
  if (dos::Try([&] { dos::Close(target); }) != 0) copied = false;
  if (!copied) ReportFailure(failure);
}

void CopyDistribution() {
  for (const char* name : kCopyList) CopyDistributionFile(name);
}

}  // namespace install
