#include "product/list_lock.h"

#include "platform/core/stop.h"

namespace product {

namespace dos = platform::dos;

namespace {

// The one hold of this program, and how many holders share it.
dos::Lock g_lock;
int g_holders = 0;

}  // namespace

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
  if (!dos::TakeLock(program_dir + kLockName, kLockWaitMs, g_lock, where)) {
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
