// A list rewrite is durable: the new content is on the disk before VIQ.TMP is renamed over
// the list, and the directory is put on the disk after the rename, so that a power loss
// leaves the old list or the new one, never an empty or partial file under its name.
//
// The test sees the host calls themselves: this test program defines fsync and rename, so
// the DOS file services linked into it call these, which note the call and pass it on to
// the C library's own.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "product/association_list.h"
#include "product/list_rewrite.h"
#include "tests/product/dos_drive.h"

namespace {

std::vector<std::string>* host_calls = nullptr;  // set while a test listens

// The last part of a host path: "VIQ.TMP", or "VIQ/" for the directory.
std::string Shown(const std::string& path, bool directory) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return directory ? name + "/" : name;
}

std::string PathOfDescriptor(int fd) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t got = readlink(link.c_str(), path, sizeof path - 1);
  return got > 0 ? std::string(path, static_cast<size_t>(got)) : "?";
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  if (host_calls) {
    struct stat info {};
    fstat(fd, &info);
    std::string call = "fsync " + Shown(PathOfDescriptor(fd), S_ISDIR(info.st_mode));
    if (S_ISREG(info.st_mode)) call += " (" + std::to_string(info.st_size) + " bytes)";
    host_calls->push_back(call);
  }
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  if (host_calls) host_calls->push_back("rename " + Shown(from, false) + " " + Shown(to, false));
  return real(from, to);
}

namespace {

using product_test::DosText;
using product_test::kProgramDir;

class ListDurability : public product_test::DosDrive {
 protected:
  void TearDown() override {
    host_calls = nullptr;
    DosDrive::TearDown();
  }
};

TEST_F(ListDurability, TheNewListIsOnTheDiskBeforeTheRenameAndTheDirectoryAfterIt) {
  Put("VIQ_VIEW.DAT", DosText({"c:\\old\\viewer.exe", "ARJa.exe", "ZIPb.exe"}));
  const std::string after = DosText({"NOTHING", "ARJa.exe", "ZIPb.exe"});
  std::vector<std::string> calls;
  host_calls = &calls;
  product::ReplaceLineOne(kProgramDir, "NOTHING");
  host_calls = nullptr;
  const std::vector<std::string> expected = {
      "fsync VIQ.TMP (" + std::to_string(after.size()) + " bytes)",
      "rename VIQ.TMP VIQ_VIEW.DAT",
      "fsync VIQ/",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), after);
}

// A commit that fails stops the rewrite before its rename: the old list stands, and the
// scratch file, whose content may never have reached the disk, is gone.
TEST_F(ListDurability, AFailedCommitKeepsTheOldListAndLeavesNoScratchFile) {
  const std::string before = DosText({"c:\\old\\viewer.exe", "ARJa.exe"});
  Put("VIQ_VIEW.DAT", before);
  InjectFault("commit:1");
  std::vector<std::string> calls;
  host_calls = &calls;
  const int number =
      product_test::StopNumber([] { product::ReplaceLineOne(kProgramDir, "NOTHING"); });
  host_calls = nullptr;
  EXPECT_EQ(number, 101);
  EXPECT_TRUE(calls.empty()) << "expected no sync and no rename, got " << calls.size() << " calls";
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), before);
  EXPECT_FALSE(Exists("VIQ.TMP"));
}

}  // namespace
