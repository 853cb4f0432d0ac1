// One writer at a time: the installation's lock, held by whoever changes a list (and the
// extension table that goes with the archiver list), from reading the old list to its
// rename and the table's write.
//
// The lock is the host's own lock on the file ProgramDir + "VIQ.LCK", an empty file that
// stays in the file manager's directory (a valid DOS name the file manager never reads).
// The host ends the lock with the program that holds it, however that program ends, so a
// killed program never leaves it held. A program that finds it held tries again for a
// short while (two seconds) and then stops with the run-time error 33 (lock violation) and
// the words "another program is changing C:\VIQ\VIQ_VIEW.DAT; nothing was changed".
//
// Holding is counted: a procedure that holds the lock may call others that take it too
// (an editor checks the list and then rewrites it under one hold).
#pragma once

#include <source_location>
#include <string>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"

namespace product {

inline constexpr char kLockName[] = "VIQ.LCK";
inline constexpr unsigned kLockWaitMs = 2000;

// Holds the lock of the installation in `program_dir` while it lives, for a change of the
// file `changed` (a DOS name, for the words when another program holds it).
struct ListLock {
  ListLock(const std::string& program_dir, const std::string& changed,
           const std::source_location& where = std::source_location::current());
  ~ListLock();
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;
};

// The words after the run-time error line when the lock cannot be taken at all (not held by
// another program, but refused): the installation's folder, its DOS name and host folder,
// and why (a read-only folder, a read-only lock file, a FIFO, a link or a directory at the
// lock's name), with what to do.
std::string LockFailureWords(const std::string& program_dir, const platform::Stop& stop);

// Forgets a hold that never ended (a test or a program run stopped inside one): the next
// ListLock takes the host's lock afresh. The programs' own resets call it, beside the DOS
// services' reset, which gives the host's lock up.
void ResetListLock();

// The directory part of a DOS name, with its separator ("C:\VIQ\" of "C:\VIQ\VIQ.TMP").
std::string DirectoryOf(const std::string& name);

}  // namespace product
