// The installer's marker search: the first "~~" pair within the 10000 bytes from byte
// 124000 of the distribution's VIQ.PRG, and not one byte further.
#include <optional>

#include "platform/stop.h"
#include "product/patch_points.h"
#include "tests/install/installer_test_fixture.h"

namespace install_test {
namespace {

class MarkerSearchTest : public InstallerTest {};

TEST_F(MarkerSearchTest, ThePairMustLieWhollyInTheTenThousandBytes) {
  struct Case {
    size_t index;  // where the text stands, counted from byte 124000
    std::string text;
    std::optional<uint32_t> marker;  // nothing: the damage stop
  };
  const Case cases[] = {
      {9998, "~~", 124000 + 10000},  // the window's last two bytes
      {9999, "~~", std::nullopt},    // the second '~' is the first byte beyond it
      {9997, "~~~", 124000 + 9999},  // three in a row: right after the first two
      {4000, "~~", 124000 + 4002},   // beyond the configuration program's window
      {0, "a~b~~", 124000 + 5},      // a lone '~' is passed over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.index));
    std::string prg(124000 + 12000, 'x');
    prg.replace(124000 + c.index, c.text.size(), c.text);
    WriteBytes(C() / "DIST" / "VIQ.PRG", prg);
    std::optional<uint32_t> got;
    try {
      got = product::FindMarkerPosition("VIQ.PRG");
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.exit_code, 1) << "expected exit code 1, got " << halt.exit_code;
      EXPECT_EQ(halt.line, "VIQ.PRG is damaged: patch markers not found");
    }
    EXPECT_EQ(got, c.marker) << "expected " << (c.marker ? std::to_string(*c.marker) : "the stop")
                             << ", got " << (got ? std::to_string(*got) : "the stop");
  }
}

}  // namespace
}  // namespace install_test
