/*
 * Puts into words what a failed change of the archiver pair has left, and adds them to the
 * exception on its way out. TellingWhatChanged runs the change; only a PairStop makes it call
 * PairWords, and a change that succeeds or fails otherwise passes through untouched.
 */
#include "config/pair_words.h"

#include "platform/dos/dos.h"
#include "product/redo_record.h"

namespace config {

using product::PairOutcome;

std::string PairWords(PairOutcome left, const std::string& program_dir) {
  // The directory and the name are joined as they stand, so program_dir must already end in a
  // separator.
  const std::string record = platform::dos::ExpandPath(program_dir + product::kRedoRecordName);
  switch (left) {
    case PairOutcome::NothingChanged:
      return "nothing was changed: VIQ_ARCH.DAT and the extension table of VIQ.PRG are as they "
             "were";
    case PairOutcome::PutBack:
      return "nothing was changed: VIQ_ARCH.DAT was put back as it was, and the extension "
             "table of VIQ.PRG is as it was";
    case PairOutcome::BothChanged:
      return "both VIQ_ARCH.DAT and the extension table of VIQ.PRG were changed";
    case PairOutcome::ListOnly:
      return "VIQ_ARCH.DAT holds the new archiver's commands, but the extension table of "
             "VIQ.PRG was not changed, so the file manager does not use them";
    case PairOutcome::RecordStays:
      return "VIQ_ARCH.DAT was changed but the extension table of VIQ.PRG was not; the change "
             "is completed the next time VIQCFG or install starts (it is recorded in " +
             record + ")";
    case PairOutcome::RecordLeft:
      return record +
             " could not be removed, so the next start of VIQCFG or install completes the "
             "deletion";
    case PairOutcome::RecordAfterChange:
      return "both VIQ_ARCH.DAT and the extension table of VIQ.PRG were changed; " + record +
             " stays and is applied again, to the same effect, at the next start";
  }
  return "";
}

void TellingWhatChanged(const std::string& program_dir, const std::function<void()>& change) {
  try {
    change();
  } catch (product::PairStop& stop) {
    // The catch is by reference, so the words are added to the exception in flight, after its own
    // explanation and "; ".
    stop.explanation += "; " + PairWords(stop.left, program_dir);
    // A bare throw sends on the same object, with its added words and its full type.
    throw;
  }
}

}  // namespace config
