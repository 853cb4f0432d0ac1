// The lock between programs in the browser: the page's Web Locks, named after the lock
// file, held until Unlock or until the page goes (a closed tab never leaves a lock
// behind). Every page of this site shares them, so two tabs on one folder lock each
// other out as two programs do. A file's version is its size and modification time: the
// browser tells no identity of a file.
#include <emscripten.h>

#include "platform/host/host_files.h"
#include "platform/host/host_lock.h"

// clang-format off
EM_ASYNC_JS(int, viq_try_lock, (const char* path), {
  const name = UTF8ToString(path);
  // The lock file, made when missing, as the other hosts make it.
  const id = await viqHost.open(name, 2, 0);
  const opened = id >= 0 ? id : await viqHost.open(name, 2, 2);
  if (opened < 0) return opened;
  await viqHost.close(opened);
  if (!navigator.locks) return 0;
  viqHost.locks = viqHost.locks || new Map();
  viqHost.nextLock = viqHost.nextLock || 1;
  return await new Promise((resolve) => {
    navigator.locks.request('viq-lock:' + name, {ifAvailable: true}, (lock) => {
      if (!lock) {
        resolve(-viqHost.error.Locked);
        return undefined;
      }
      return new Promise((release) => {
        const number = viqHost.nextLock++;
        viqHost.locks.set(number, release);
        resolve(number);
      });
    });
  });
});

EM_JS(void, viq_unlock, (int number), {
  const release = viqHost.locks && viqHost.locks.get(number);
  if (release) {
    viqHost.locks.delete(number);
    release();
  }
});

EM_ASYNC_JS(void, viq_nap, (int ms), {
  await new Promise((resolve) => setTimeout(resolve, ms));
});

EM_ASYNC_JS(int, viq_version, (const char* path, double* facts), {
  try {
    const found = await viqHost.find(UTF8ToString(path));
    if (!found) return 0;
    if (found.kind !== 'file') {
      HEAPF64[facts >> 3] = 0;
      HEAPF64[(facts >> 3) + 1] = 0;
      return 1;
    }
    const file = await found.handle.getFile();
    HEAPF64[facts >> 3] = file.size;
    HEAPF64[(facts >> 3) + 1] = file.lastModified;
    return 1;
  } catch (problem) {
    return 0;
  }
});
// clang-format on

namespace platform::host {

Error TryLock(const std::string& path, Lock& lock) {
  const int result = viq_try_lock(path.c_str());
  if (result < 0) {
    const int number = -result;
    return number <= static_cast<int>(Error::Other) ? static_cast<Error>(number) : Error::Other;
  }
  lock.id = result;  // 0: the browser has no locks, and the page has no other program
  return Error::None;
}

void Unlock(Lock& lock) {
  if (lock.id < 0) return;
  if (lock.id > 0) viq_unlock(static_cast<int>(lock.id));
  lock.id = -1;
}

void Nap(unsigned milliseconds) {
  viq_nap(static_cast<int>(milliseconds));
}

std::optional<Version> VersionOf(const std::string& path) {
  double facts[2] = {};
  if (viq_version(path.c_str(), facts) == 0) return std::nullopt;
  Version version;
  version.size_bytes = static_cast<uint64_t>(facts[0]);
  version.modified_ns = static_cast<int64_t>(facts[1]) * 1000000;
  return version;
}

}  // namespace platform::host
