/*
 * Draws two full pages of help, each a panel filled with fixed lines of text, as the backdrop for
 * typing an archiver command. A page draws its first line or two directly, because the extension
 * goes into one of them, and hands the rest to DrawTextLines as a table of heights and strings.
 * AddAnExtension calls the extract page first and the create page after it, and opens a command
 * prompt below each. Neither page waits for input or erases itself; a later drawing has to cover
 * it.
 */
#include "config/archiver_pages.h"

#include "config/text_lines.h"
#include "platform/machine/graphics.h"
#include "ui/panel.h"
#include "ui/pointer.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

// Both pages start their text here, 15 pixels inside the panel's left edge at 60, so the lines
// drawn directly and those from the tables align.
constexpr int kHelpX = 75;

// The help texts promise what the file manager does with a stored command: it puts the
// archive's name for ARCH and the chosen destination for DEST.
constexpr TextLine kExtractLines[] = {
    {85, "You must enter the full drive and path of the archiver plus"},
    {98, "the extension. What you must enter looks the same as when you"},
    {111, "type the command at the DOS prompt with the exception that the"},
    {124, "name of the file you want to extract is replaced by the word"},
    {137, "ARCH (!!All Capitals!!), and the destination of where to"},
    {150, "extract the contents of the archive file to replaced by the"},
    {163, "word DEST (!!again All Capitals!!)."},
    {176, "After clicking the left mouse button on an archive file inside"},
    {189, "VIQ and after choosing the destination for the extraction, VIQ"},
    {202, "will substitute these for the words ARCH and DEST respectively."},
    {220, "Ex. : If you wanted to extract file VIQ.ARJ to directory "},
    {233, "      C:\\UTILS you would type the following at the DOS prompt:"},
    {246, "        arj x VIQ.ARJ C:\\UTILS"},
    {259, "      Now below you type :"},
    {272, "        c:\\arcers\\arj.exe x ARCH DEST, assuming c:\\arcers is"},
    {285, "      the directory where you keep you archive programs."},
    {298, "You see that the filename VIQ.ARJ is substituted by 'ARCH'"},
    {311, "and that the destination C:\\UTILS is substituted by 'DEST'"},
};

// For a create command the file manager writes the marked files' names into C:\VIQ.DAT
// and runs the command once, or runs it once per marked file with its name for FILE.
// The page opens with two lines drawn before these, the second naming the extension.
constexpr TextLine kCreateLines[] = {
    {98, "inside VIQ. Again the name of the archive file must be"},
    {111, "replaced by the word ARCH (!!All Capitals!!)."},
    {124, "Most archivers have the possibility to create an archive file"},
    {137, "by specifying a textfile on the command line. This textfile"},
    {150, "contains the names of all files to be put in the archive file."},
    {163, "E.g. for ARJ this is : arj a VIQ.ARJ !TEXTFILE.TXT"},
    {176, "     and for PKZIP : pkzip VIQ.ZIP @TEXTFILE.TXT"},
    {189, "If your new archiver has this possibility you are strongly"},
    {202, "advised to use it!! Instead of TEXTFILE.TXT you have to type"},
    {215, "C:\\VIQ.DAT below. So for ARJ this becomes :"},
    {228, "   c:\\arcers\\arj.exe a ARCH !C:\\VIQ.DAT,     and for PKZIP :"},
    {241, "   c:\\arcers\\pkzip.exe ARCH @C:\\VIQ.DAT"},
    {254, "If your new archiver does NOT have this possibility (e.g. PAK"},
    {267, "does not have it), then you have to enter the command for"},
    {280, "adding 1 file to the archive. Instead of the filename you put"},
    {298, "down the word FILE."},
    {311, "Ex. : For adding one file (called VIQ.PRG) to a PAK-file you"},
    {324, "      would type the following at the DOS prompt :"},
    {337, "        pak a VIQ.PAK VIQ.PRG   (i.e. add VIQ.PRG to VIQ.PAK"},
    {350, "      So now below you type :"},
    {363, "        c:\\arcers\\pak.exe a ARCH FILE  ,that's all."},
    {376, "NOTE : Creating a file this way takes much more time than the"},
    {389, "       above option with the TEXTFILE"},
};

}  // namespace

void DrawExtractPage(const std::string& extension) {
  ui::HidePointer();
  // The last table line stands at 311 and the caller's prompt opens at 340. One more line at the
  // usual step of 13 would stand at 324, only 6 pixels above the panel's bottom, so longer help
  // means moving the panel's edge and the prompt too.
  ui::Panel(60, 60, 580, 330, 6);
  gfx::SetColour(1);
  // This sentence is put together at run time, so it can't be in the constant table, which
  // therefore starts one step lower, at 85. With "ARJ" it ends in "a ARJ-file."; a shorter
  // extension arrives blank-filled and keeps its blanks before the hyphen.
  gfx::OutTextXY(kHelpX, 72,
                 "Below you must specify the command for extracting a " + extension + "-file.");
  DrawTextLines(kHelpX, kExtractLines);
  ui::ShowPointer();
}

void DrawCreatePage(const std::string& extension) {
  ui::HidePointer();
  // Left, top and right edges are those of the extract page and the bottom is lower, 410 against
  // 330, so this panel covers that page without a separate clearing. The create prompt opens at
  // 411, directly under it.
  ui::Panel(60, 60, 580, 410, 6);
  gfx::SetColour(1);
  gfx::OutTextXY(kHelpX, 72, "Same thing as before except that below you must enter the");
  gfx::OutTextXY(kHelpX, 85,
                 "line to create a " + extension + "-file containing the files you mark");
  DrawTextLines(kHelpX, kCreateLines);
  ui::ShowPointer();
}

}  // namespace config
