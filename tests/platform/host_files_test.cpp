// The host seam below the DOS file services: what every host's implementation must do
// for the DOS rules above it to hold (links never followed on open, an atomic replacing
// rename, reads at an offset that leave the position alone, the facts of a name).
// Written with std::filesystem only, so that each host runs the same cases.

#include "platform/host/host_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/host/host_paths.h"
#include "tests/support/file_facts.h"

namespace fs = std::filesystem;
namespace host = platform::host;

namespace {

// Gives each test a scratch directory of its own, and helpers that reach it through the standard
// library, so that the host calls are checked against an independent view of the disk.
class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("viq-host-" + std::to_string(seed()));
    // create_directory returns false for a directory that is already there, so a name drawn twice
    // fails the test instead of sharing another run's files.
    ASSERT_TRUE(fs::create_directory(root_)) << root_;
    // The temporary directory may itself lie behind a link. Without the canonical form, the path
    // that RealPath returns could differ from Path("Dir") though both name the same directory.
    root_ = fs::canonical(root_);
  }
  void TearDown() override {
    // A directory its owner may not write to or search cannot be emptied, so the rights are added
    // back before the tree is removed.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    test_support::RemoveTree(root_);
    EXPECT_FALSE(fs::exists(root_)) << "expected the scratch directory removed";
  }

  std::string Path(const std::string& name) const { return host::Join(root_.string(), name); }
  void Write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary: it is closed, and its bytes are written out, at the end of this
    // statement, before a host call looks at the file. Binary mode keeps "\r\n" as given.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, not as an error.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A link, or false where the host refuses to make one (the test then skips).
  bool Link(const std::string& target, const std::string& name) const {
    std::error_code error;
    // With the error code given, a host that refuses the link makes this return false instead of
    // throwing.
    fs::create_symlink(target, Path(name), error);
    return !error;
  }

  fs::path root_;
};

TEST_F(HostFiles, OpeningKeepsToWhatTheOpeningAsksFor) {
  Write("there.txt", "content");
  struct Case {
    const char* name;
    host::Opening opening;
    bool opens;
  };
  // The rows run in order on one directory. Truncate must not create a file, and missing.txt must
  // still be missing afterwards, because the last check of the test opens it again and expects
  // NotFound.
  const Case cases[] = {
      {"there.txt", host::Opening::Existing, true},
      {"missing.txt", host::Opening::Existing, false},
      {"missing.txt", host::Opening::Truncate, false},
      {"there.txt", host::Opening::CreateNew, false},
      {"new.txt", host::Opening::CreateNew, true},
      {"no-dir/new.txt", host::Opening::CreateNew, false},
  };
  for (const Case& c : cases) {
    host::File file;
    const host::Error error = host::Open(Path(c.name), host::Access::ReadWrite, c.opening, file);
    EXPECT_EQ(error == host::Error::None, c.opens)
        << c.name << ": expected it " << (c.opens ? "opened" : "refused");
    if (error == host::Error::None) {
      EXPECT_EQ(host::Close(file), host::Error::None);
    }
  }
  EXPECT_EQ(Read("there.txt"), "content") << "a refused CreateNew must leave the file alone";
  host::File file;
  EXPECT_EQ(host::Open(Path("missing.txt"), host::Access::Read, host::Opening::Existing, file),
            host::Error::NotFound);
}

TEST_F(HostFiles, OpeningNeverFollowsALinkAsTheFinalName) {
  Write("target.txt", "kept");
  if (!Link(Path("target.txt"), "link.txt")) GTEST_SKIP() << "the host makes no links here";
  // Truncate is the harder case: if it followed the link, it would empty target.txt, which the
  // final read would show. Any error will do, as no particular one is asked for.
  for (host::Opening opening : {host::Opening::Existing, host::Opening::Truncate}) {
    host::File file;
    EXPECT_NE(host::Open(Path("link.txt"), host::Access::ReadWrite, opening, file),
              host::Error::None);
  }
  EXPECT_EQ(Read("target.txt"), "kept");
}

TEST_F(HostFiles, BytesWrittenReadBackAtPositionsAndOffsets) {
  host::File file;
  ASSERT_EQ(host::Open(Path("f.bin"), host::Access::ReadWrite, host::Opening::CreateNew, file),
            host::Error::None);
  // The length is given because the text holds a zero byte, at which a plain C string would end: 4
  // letters, CR, LF, Ctrl-Z, the zero and 3 letters make 11.
  const std::string bytes("line\r\n\x1a\0end", 11);  // no line-end or Ctrl-Z translation
  ASSERT_EQ(host::WriteAll(file, bytes.data(), bytes.size()), host::Error::None);
  int64_t position = -1;
  // Moving by 0 from the current place changes nothing and only reports the position, here the 11
  // bytes just written. The start value of -1 would show a call that left the result unset.
  ASSERT_EQ(host::Seek(file, 0, host::From::Current, position), host::Error::None);
  EXPECT_EQ(position, 11);

  char tail[4] = {};
  size_t got = 0;
  // Offset 7 is the zero byte, and the 4 bytes from there end exactly at the file's end, 7 + 4 =
  // 11.
  ASSERT_EQ(host::ReadAt(file, tail, sizeof tail, 7, got), host::Error::None);
  EXPECT_EQ(std::string(tail, got), std::string("\0end", 4));
  ASSERT_EQ(host::Seek(file, 0, host::From::Current, position), host::Error::None);
  EXPECT_EQ(position, 11) << "a read at an offset must leave the position alone";

  // The position still stands at 11, past the new end of 6, so it is set again before reading.
  // From 2 the read asks for 16 bytes and gets the 4 that are left, "ne\r\n": a short count is no
  // error.
  ASSERT_EQ(host::SetSize(file, 6), host::Error::None);
  ASSERT_EQ(host::Seek(file, 2, host::From::Start, position), host::Error::None);
  char rest[16] = {};
  ASSERT_EQ(host::Read(file, rest, sizeof rest, got), host::Error::None);
  EXPECT_EQ(std::string(rest, got), "ne\r\n");
  // The end of the file is a success with a count of 0, so a loop that reads until an error would
  // never stop here.
  ASSERT_EQ(host::Read(file, rest, sizeof rest, got), host::Error::None);
  EXPECT_EQ(got, 0u) << "expected the end of the file";

  host::Entry facts;
  ASSERT_EQ(host::Facts(file, facts), host::Error::None);
  EXPECT_EQ(facts.kind, host::Kind::File);
  EXPECT_EQ(facts.size_bytes, 6u);
  const int64_t stamp_s = 1000000000;  // 2001-09-09
  // Nothing is written after this, since another write would give the file a new time.
  ASSERT_EQ(host::SetModified(file, stamp_s), host::Error::None);
  ASSERT_EQ(host::Facts(file, facts), host::Error::None);
  EXPECT_EQ(facts.modified_s, stamp_s);
  EXPECT_EQ(host::Sync(file), host::Error::None);
  EXPECT_EQ(host::Close(file), host::Error::None);
  EXPECT_EQ(Read("f.bin"), "line\r\n");
}

TEST_F(HostFiles, RenameReplacesAnExistingFile) {
  Write("new.tmp", "new");
  Write("list.dat", "old");
  ASSERT_EQ(host::Rename(Path("new.tmp"), Path("list.dat")), host::Error::None);
  EXPECT_EQ(Read("list.dat"), "new");
  EXPECT_FALSE(fs::exists(Path("new.tmp")));
  // The first rename used up new.tmp, so this one has no source. It must fail and leave the list
  // as it was, which the next line checks.
  EXPECT_EQ(host::Rename(Path("new.tmp"), Path("list.dat")), host::Error::NotFound);
  EXPECT_EQ(Read("list.dat"), "new");
}

TEST_F(HostFiles, TheFactsOfANameTellFilesDirectoriesLinksAndReadOnly) {
  Write("plain.txt", "12345");
  Write("locked.txt", "x");
  // This replaces the rights as a whole, so nobody keeps the right to write, and that is what
  // read_only has to report.
  fs::permissions(Path("locked.txt"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(Path("Dir"));
  // Keep gives the facts of the name itself, even if it is a link; Follow gives those of what the
  // link leads to. A name that is not there gives an empty result.
  const std::optional<host::Entry> plain = host::Status(Path("plain.txt"), host::Links::Keep);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->kind, host::Kind::File);
  EXPECT_FALSE(plain->read_only);
  EXPECT_EQ(plain->size_bytes, 5u);
  EXPECT_TRUE(host::Status(Path("locked.txt"), host::Links::Keep)->read_only);
  EXPECT_EQ(host::Status(Path("Dir"), host::Links::Follow)->kind, host::Kind::Directory);
  EXPECT_FALSE(host::Status(Path("missing"), host::Links::Keep));

  std::vector<std::string> names;
  // The listing may hold "." and "..", and its order is not relied on, hence the sort below.
  // Capitals sort before small letters, so "Dir" comes first.
  ASSERT_TRUE(host::ListDirectory(root_.string(), [&](std::string_view name) {
    if (name != "." && name != "..") names.emplace_back(name);
  }));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Dir", "locked.txt", "plain.txt"}));
  // A directory that cannot be listed returns false, which tells it apart from an empty one.
  EXPECT_FALSE(host::ListDirectory(Path("missing"), [](std::string_view) {}));

  // The links are made only now, so that the listing above holds just three names and a host
  // without links has still run every check before this one. "gone" is never created, which leaves
  // the second link dangling.
  if (!Link(Path("Dir"), "to-dir") || !Link(Path("gone"), "dangling")) {
    GTEST_SKIP() << "the host makes no links here";
  }
  EXPECT_EQ(host::Status(Path("to-dir"), host::Links::Keep)->kind, host::Kind::Link);
  EXPECT_EQ(host::Status(Path("to-dir"), host::Links::Follow)->kind, host::Kind::Directory);
  EXPECT_EQ(host::Status(Path("dangling"), host::Links::Keep)->kind, host::Kind::Link);
  // Following a link to nothing gives the same empty result as a missing name, while the line
  // above still finds the link itself.
  EXPECT_FALSE(host::Status(Path("dangling"), host::Links::Follow));
  EXPECT_EQ(host::RealPath(Path("to-dir")).value_or("nothing"), Path("Dir"));
}

TEST_F(HostFiles, PathsJoinSplitAndContain) {
  const std::string root = root_.string();
  const std::string deep = host::Join(host::Join(root, "a"), "b");
  EXPECT_TRUE(host::Inside(deep, root));
  EXPECT_TRUE(host::Inside(root, root));
  EXPECT_FALSE(host::Inside(root + "x", root)) << "a sibling that shares the root's start";
  EXPECT_FALSE(host::Inside(host::Parent(root), root));
  // The names come outermost first and without the root's own part.
  EXPECT_EQ(host::ComponentsBelow(deep, root), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(host::Parent(deep), host::Join(root, "a"));
  for (const auto& [drive, drive_root] : host::DefaultDrives()) {
    EXPECT_TRUE(drive >= 0 && drive < 26) << drive;
    // Code that climbs with Parent can therefore stop when the path no longer changes.
    EXPECT_EQ(host::Parent(drive_root), drive_root) << "a root is its own parent";
  }
}

}  // namespace
