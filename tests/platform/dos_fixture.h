// A scratch host directory per test for the DOS file services: drives are mapped into
// it through VIQ_DRIVE_*, and the process starts "in" one of its folders.
#pragma once

#include "tests/support/scratch_drive.h"

using DosFixture = test_support::ScratchDrive;
