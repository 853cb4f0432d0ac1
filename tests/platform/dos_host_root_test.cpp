// Where the programs start on POSIX hosts without any drive mapping: the one drive C: is
// the root of the host's single tree, "/".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace {

namespace dos = platform::dos;

class DosHostRoot : public DosFixture {};

TEST_F(DosHostRoot, WithoutMappingsDriveCIsTheHostRoot) {
  // The scratch directory's parent, /tmp, has a name DOS can hold all the way from /.
  const std::string parent = std::filesystem::path(Host("")).parent_path().string();
  std::filesystem::current_path(parent);
  dos::Reset();
  EXPECT_EQ(dos::CurrentDrive(), 3);
  std::string expected = "C:" + parent;
  for (char& c : expected) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  EXPECT_EQ(dos::CurrentDirectory(), expected);
  EXPECT_EQ(dos::MapDosToHost("C:\\").value_or("nothing"), "/");
}

}  // namespace
