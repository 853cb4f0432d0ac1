// The names the programs remove or make new beside the file manager's files (the redo
// record, the kept lists, the lock, the scratch files), with something else standing
// there: a link is removed and never written through (the lock's refused, in words), a
// FIFO or a directory is refused with words that name it, and nothing waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "scenario.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::Result;

// A reinstall with an archive directory touches every managed name: the lock, a pending
// record, the scratch copies of the program files, the kept lists, the lists' scratch
// file and the redo record of the new pair.
const std::string kReinstall = "c:\\viq\nc:\\arc\n\n";

class ManagedNames : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(C() / "ARC");
    scenario::WriteText(C() / "ARC" / "arj.exe", "program");
    scenario::MakeDistribution(C() / "DIST");
    ASSERT_EQ(Install().exit_code, 0);
    scenario::WriteText(C() / "KEEP.TXT", "another file of the user's");
  }

  fs::path C() const { return temp_.path(); }

  Result Install() const {
    // A time limit of its own: a program waiting on a FIFO fails the test, not the run.
    return scenario::Run("install", {},
                         {{"VIQ_DRIVE_C", scenario::Utf8(C())}, {"VIQ_DOS_CONF", ""}}, C() / "DIST",
                         kReinstall, 30);
  }

  scenario::TempDir temp_;
};

TEST_F(ManagedNames, ALinkGoesAndAFifoOrADirectoryIsRefusedInWordsThatNameIt) {
  enum class Put { Link, Fifo, Directory };
  struct Case {
    const char* name;
    Put put;
    int exit_code;
    std::string words;  // in standard output or error
  };
  const Case cases[] = {
      {"VIQ_ARCH.RDO", Put::Link, 0, "a link standing where the record"},
      {"VIQ_ARCH.RDO", Put::Fifo, 5, "VIQ_ARCH.RDO: a FIFO (named pipe) stands there"},
      {"VIQ_ARCH.RDO", Put::Directory, 5, "VIQ_ARCH.RDO: it is a directory"},
      {"VIQ.LCK", Put::Link, 5, "a link stands at its name VIQ.LCK"},
      {"VIQ.LCK", Put::Fifo, 5, "a FIFO (named pipe) stands at its name VIQ.LCK"},
      {"VIQ.LCK", Put::Directory, 5, "a directory stands at its name VIQ.LCK"},
      {"VIQ.TMP", Put::Link, 0, ""},
      {"VIQ.TMP", Put::Fifo, 5, "VIQ.TMP: a FIFO (named pipe) stands there"},
      {"VIQ.TMP", Put::Directory, 5, "VIQ.TMP: it is a directory"},
      {"VIQ.$PR", Put::Link, 0, ""},
      {"VIQ.$PR", Put::Fifo, 1, "VIQ.$PR is a FIFO (named pipe), not a file"},
      {"VIQ.$PR", Put::Directory, 1, "VIQ.$PR is a directory, not a file"},
      {"VIQ_VIEW.BAK", Put::Link, 0, ""},
      {"VIQ_VIEW.BAK", Put::Fifo, 1, "VIQ_VIEW.BAK is a FIFO (named pipe), not a file"},
      {"VIQ_ARCH.BAK", Put::Link, 0, ""},
      {"VIQ_ARCH.BAK", Put::Directory, 1, "VIQ_ARCH.BAK is a directory, not a file"},
  };
  const fs::path saved = C() / "SAVED";
  fs::copy(C() / "VIQ", saved);
  for (const Case& c : cases) {
    const char* kinds[] = {"a link", "a FIFO", "a directory"};
    SCOPED_TRACE(std::string(c.name) + " as " + kinds[static_cast<int>(c.put)]);
    fs::remove_all(C() / "VIQ");
    fs::copy(saved, C() / "VIQ");
    const fs::path at = C() / "VIQ" / c.name;
    fs::remove(at);  // the lock file an installation keeps
    switch (c.put) {
      case Put::Link:
        fs::create_symlink("../KEEP.TXT", at);
        break;
      case Put::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        break;
      case Put::Directory:
        fs::create_directory(at);
        break;
    }
    const Result run = Install();
    EXPECT_FALSE(run.timed_out) << "expected no wait on what stands at " << c.name;
    EXPECT_EQ(run.exit_code, c.exit_code) << scenario::Describe(run);
    EXPECT_NE((run.out + run.err).find(c.words), std::string::npos)
        << "expected the words \"" << c.words << "\", got " << scenario::Describe(run);
    EXPECT_EQ(scenario::ReadText(C() / "KEEP.TXT"), "another file of the user's")
        << "expected the file a link points to untouched";
    if (c.put == Put::Link && c.exit_code == 0) {
      EXPECT_FALSE(fs::is_symlink(at)) << "expected the link itself gone";
    }
  }
}

}  // namespace
