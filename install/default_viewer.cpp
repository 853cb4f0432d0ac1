#include "install/default_viewer.h"

#include <optional>

#include "install/installer_state.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "platform/program/process.h"
#include "product/association_list.h"

namespace install {

namespace {

namespace console = platform::console;

constexpr uint8_t kGreen = 2;

constexpr const char* kArchiveDirectoryPage[] = {
    "",
    "     Enter the directory in which you keep your archive programs",
    "     (such as ARJ, PKZIP, LHA etc.)",
    "",
    "     PRESS ENTER IF YOU DO NOT HAVE ANY ARCHIVE PROGRAMS",
    "",
};

constexpr const char* kDefaultViewerPage[] = {
    "",
    "     VIQ gives you the possibility to associate a certain extension with",
    "     a certain program (just like in MS-WINDOWS). All non-associated",
    "     extensions will be associated with the program that you must enter",
    "     below. The best thing to do is to enter the entire path of your editor",
    "     here, or of a program to list text files (like Tiv Saldo's 'LIST', or",
    "     the internal LIST command that comes with 4DOS).",
    "     Specifying an EDITOR is preferred by me, the author, and many others",
    "     because this way you can not only view text files, but edit them as well.",
    "     Specifying an editor or viewer for TEXT FILES is highly recommended",
    "     because text files come with many different extensions (e.g. .DOC, .TXT,",
    "     .MAN, .ME, .1ST, .BAT, NOTHING, etc, etc). By specifying an editor or",
    "     viewer here, you do not have to associate each possible extension of a",
    "     plain text file with the same editor or viewer over and over again.",
    "",
    "     If you don't want to associate all non-associated extensions with an",
    "     editor or viewer or other program, just press ENTER below.",
    "     If you want to use the internal LIST command of 4DOS enter the word",
    "     4DOSLIST (!!ALL CAPITALS!!) below.",
    "     Otherwise enter the entire path of your editor or viewer,",
    "     e.g. C:\\EDITOR\\Q.EXE   or    C:\\UTILS\\LIST.COM",
    "",
    "     !!! Do NOT specify a word processor here like WordPerfect or Word !!!",
    "",
};

// A refused answer (of either page): its notice on a page of its own, two bells, and a wait for
// Enter.
void RefuseAnswer(const std::string& notice) {
  console::ClearScreen();
  console::WriteLine();
  console::Write(notice);
  console::Bell();
  console::Bell();
  console::WriteLine();
  console::ReadLine();
}

// The refusal of an answer that is no DOS text, or nothing: a letter code page 437 has no
// form of would make a name that is not the typed one; a control code is no text.
std::optional<std::string> LetterRefusal(const console::Answer& answer) {
  if (answer.not_text) {
    return "    No text in the terminal's character set, try again     PRESS ENTER";
  }
  if (!answer.foreign.empty()) {
    return "    " + answer.foreign + ": DOS has no such letter, try again     PRESS ENTER";
  }
  // A control code would go into every archiver line and association written, and a NUL
  // would end a DOS name early.
  if (HasControlCharacter(answer.text)) {
    return "    Control characters are not allowed, try again     PRESS ENTER";
  }
  return std::nullopt;
}

// The viewer for one answer, or nothing when the answer is refused.
std::optional<std::string> ViewerOfAnswer(const std::string& answer) {
  if (answer.empty()) return "NOTHING";
  if (answer == "4DOSLIST") {
    std::string comspec = platform::process::GetEnv("COMSPEC").value_or("");
    if (comspec.find("4DOS") != std::string::npos) return product::FourDosViewer(comspec, false);
    RefuseAnswer("    4DOS is not your command processor, try again    PRESS ENTER");
    return std::nullopt;
  }
  if (platform::dos::FileExists(answer)) return Cut255(platform::dos::ExpandPath(answer));
  RefuseAnswer("    Editor not found, try again     PRESS ENTER");
  return std::nullopt;
}

}  // namespace

void ArchiveDirectoryPage() {
  while (true) {
    console::ClearScreen();
    for (const char* line : kArchiveDirectoryPage) console::WriteLine(line);
    console::Write("     Directory : ");
    const console::Answer answer = console::ReadAnswer();
    const std::optional<std::string> refusal = LetterRefusal(answer);
    if (!refusal) {
      State.ArchiveDir = Cut255(answer.text);
      return;
    }
    RefuseAnswer(*refusal);
  }
}

void DefaultViewerPage() {
  console::SetTextBackground(kGreen);
  while (true) {
    console::ClearScreen();
    for (const char* line : kDefaultViewerPage) console::WriteLine(line);
    console::Write("     PATH : ");
    const console::Answer answer = console::ReadAnswer();
    if (const std::optional<std::string> refusal = LetterRefusal(answer)) {
      RefuseAnswer(*refusal);
      continue;
    }
    std::optional<std::string> viewer = ViewerOfAnswer(Cut255(answer.text));
    if (viewer) {
      State.DefaultViewer = *viewer;
      return;
    }
  }
}

}  // namespace install
