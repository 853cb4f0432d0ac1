// What a change of the archiver pair that failed part of the way has left, in the words
// the user reads after the run-time error's line: which of VIQ_ARCH.DAT and the table of
// VIQ.PRG changed, and what the next start does (product/pair_change.h).
#pragma once

#include <functional>
#include <string>

#include "product/pair_change.h"

namespace config {

// The words of `left` for the installation in `program_dir`.
std::string PairWords(product::PairOutcome left, const std::string& program_dir);

// Runs `change` (an add or a delete of an archiver); a PairStop out of it goes on with
// the words of what it left added to what it says.
void TellingWhatChanged(const std::string& program_dir, const std::function<void()>& change);

}  // namespace config
