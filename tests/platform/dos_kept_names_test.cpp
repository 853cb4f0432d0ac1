// Names kept for one operation (dos::KeptNames): what the resolution read of a directory
// stands only while the directory is unchanged, so another program's entries are seen,
// this program's own changes are followed, and the case and two-spelling rules hold.

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace dos = platform::dos;

namespace {

class KeptNames : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    WriteHost("VIQ/VIQ.COM", "com");
    MapDrive('C', Host(""));
    StartIn("");
  }
};

TEST_F(KeptNames, AnotherProgramsChangesAreSeen) {
  const dos::KeptNames names;
  ASSERT_TRUE(dos::FileExists("C:\\VIQ\\VIQ.COM"));
  EXPECT_FALSE(dos::FileExists("C:\\VIQ\\NEW.DAT"));
  WriteHost("VIQ/new.dat", "theirs");  // another program, while the names are kept
  EXPECT_TRUE(dos::FileExists("C:\\VIQ\\NEW.DAT")) << "expected the new entry, any case";
  std::remove(Host("VIQ/new.dat").c_str());
  EXPECT_FALSE(dos::FileExists("C:\\VIQ\\NEW.DAT")) << "expected it gone again";
  // A second spelling of one DOS name appears (where the host keeps case apart): the name
  // is refused, as without keeping.
  if (!HostNamesKeepCase()) return;
  WriteHost("VIQ/viq.com", "other");
  EXPECT_EQ(dos::Try([] { dos::Open("C:\\VIQ\\VIQ.COM", dos::Access::Read); }), 5);
}

TEST_F(KeptNames, ThisProgramsOwnChangesAreFollowed) {
  const dos::KeptNames names;
  dos::MakeDirectory("C:\\VIQ\\SUB");
  dos::File made = dos::CreateNew("C:\\VIQ\\SUB\\VIQ.$PR");
  dos::Write(made, "new", 3);
  dos::Close(made);
  EXPECT_TRUE(dos::FileExists("C:\\VIQ\\SUB\\VIQ.$PR"));
  dos::Rename("C:\\VIQ\\SUB\\VIQ.$PR", "C:\\VIQ\\SUB\\VIQ.PRG");
  EXPECT_FALSE(dos::FileExists("C:\\VIQ\\SUB\\VIQ.$PR"));
  EXPECT_TRUE(dos::FileExists("C:\\VIQ\\SUB\\viq.prg"));
  dos::Delete("C:\\VIQ\\SUB\\VIQ.PRG");
  EXPECT_FALSE(dos::FileExists("C:\\VIQ\\SUB\\VIQ.PRG"));
  EXPECT_EQ(ReadHost("VIQ/VIQ.COM"), "com");
}

}  // namespace
