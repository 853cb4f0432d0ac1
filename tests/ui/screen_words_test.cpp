// The words a screen reader gets for the toolkit's pop-ups: what a message box, an error
// box, the line editor and the key help show is said while they wait for the user, in
// UTF-8, and unsaid when they close, so that no stale text stays behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/display.h"
#include "screen_fixture.h"
#include "ui/key_help.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"

namespace {

using Words = std::vector<std::string>;

class ScreenWordsTest : public ScreenTest {};

std::string Joined(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

TEST_F(ScreenWordsTest, ABoxsLinesAreSaidWhileItWaitsAndUnsaidWhenItCloses) {
  struct Case {
    const char* what;
    void (*show)();
    Words said;
  };
  const Case cases[] = {
      {"message box, each # a line end, code page 437 as UTF-8",
       [] {
         uint16_t x = 0, y = 0;
         ui::MessageBox(100, 100, 540, 182, 8, 1,
                        "Extension \x81"
                        "ber#Try again",
                        x, y);
       },
       {"Extension \xC3\xBC"
        "ber\nTry again",
        ""}},
      {"error box, its closing line",
       [] { ui::ErrorBox(100, 200, 500, 250, "No room for more archivers"); },
       {"No room for more archivers\nPress any Button", ""}},
      {"line editor, its prompt and the line it opened with",
       [] {
         std::string result;
         ui::LineEditor(50, 100, 500, "Extension:", "PCX", result);
       },
       {"Extension:\nPCX", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Script("key esc\n");
    c.show();
    EXPECT_EQ(Joined(Said()), Joined(c.said));
    EXPECT_EQ(platform::display::Said(), "") << "expected nothing left said after the close";
  }
}

TEST_F(ScreenWordsTest, TheKeyHelpIsSaidAndTheEditorsPromptAgainAfterIt) {
  Script("key f1\nkey esc\nkey esc\n");
  std::string result;
  ui::LineEditor(50, 100, 500, "Command:", "view", result);
  ASSERT_EQ(Said().size(), 5u) << "expected prompt, help, unsaid, prompt, unsaid; got "
                               << Joined(Said());
  EXPECT_EQ(Said()[0], "Command:\nview");
  EXPECT_TRUE(Said()[1].starts_with("Help\nESCAPE   : Close window, do nothing\n")) << Said()[1];
  EXPECT_TRUE(
      Said()[1].ends_with("\nCTRL-END : Delete from cursor to end of line\n"
                          "Press any button to exit Help"))
      << Said()[1];
  EXPECT_EQ(Said()[2], "");
  EXPECT_EQ(Said()[3], "Command:\nview") << "expected the prompt said again after the help";
  EXPECT_EQ(Said()[4], "");
}

}  // namespace
