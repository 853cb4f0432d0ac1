#include "product/list_lock.h"

#include <optional>

#include "platform/core/stop.h"

namespace product {

namespace dos = platform::dos;

namespace {

// The one hold of this program, and how many holders share it.
dos::Lock g_lock;
int g_holders = 0;

// The installation's folder as the user knows it (dos::FolderForPeople), from the DOS name
// the lock was asked for.
std::string FolderWords(const std::string& program_dir) {
  std::string dos_name = dos::ExpandPath(program_dir);
  if (!dos_name.empty() && dos_name.back() != '\\') dos_name += '\\';
  return dos::FolderForPeople(dos_name);
}

}  // namespace

std::string LockFailureWords(const std::string& program_dir, const platform::Stop& stop) {
  const platform::FailedCall& call = stop.call;
  std::string why;
  if (!call.odd_entry.empty()) {
    why = call.odd_entry + " stands at its name " + std::string(kLockName) +
          ", where the lock file belongs; remove it (the lock file holds nothing) and start "
          "again";
  } else if (call.directory) {
    why = "a directory stands at its name " + std::string(kLockName) +
          ", where the lock file belongs; remove it and start again";
  } else if (call.read_only) {
    why = "its lock file " + std::string(kLockName) +
          " is read-only; make it writable, or delete it (it holds nothing), and start again";
  } else if (stop.error_number == 5) {
    why = "the lock file " + std::string(kLockName) +
          " cannot be made there: the folder is read-only, or this user may not write in it";
  } else if (stop.error_number == 3) {
    why = "the folder does not exist";
  } else if (call.disk_full || stop.error_number == 101) {
    why = "the disk is full, so the lock file " + std::string(kLockName) + " cannot be made";
  } else {
    why = platform::ErrorWords(stop);
  }
  return "cannot take the lock of the installation in " + FolderWords(program_dir) + ": " + why;
}

void ResetListLock() {
  g_lock = {};
  g_holders = 0;
}

std::string DirectoryOf(const std::string& name) {
  const size_t end = name.find_last_of("\\/:");
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

ListLock::ListLock(const std::string& program_dir, const std::string& changed,
                   const std::source_location& where) {
  if (g_holders > 0) {
    ++g_holders;
    return;
  }
  bool taken = false;
  try {
    taken = dos::TakeLock(program_dir + kLockName, kLockWaitMs, g_lock, where);
  } catch (platform::Stop& stop) {
    stop.explanation = LockFailureWords(program_dir, stop);
    throw;
  }
  if (!taken) {
    platform::Stop stop = platform::RunTimeError(33, where);
    stop.explanation =
        "another program is changing " + dos::ExpandPath(changed) + "; nothing was changed";
    throw stop;
  }
  g_holders = 1;
}

ListLock::~ListLock() {
  if (--g_holders == 0) dos::ReleaseLock(g_lock);
}

}  // namespace product
