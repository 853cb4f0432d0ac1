#include "bench_files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/host/host_places.h"
#include "program_runs.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

struct Click {
  int x, y;
};

// One visit of a dialog or an editor from the main menu and back, as the clicks that
// make it; each visit ends in the main menu again.
struct Visit {
  const char* name;
  std::vector<Click> clicks;
  bool opens_association_editor = false;
};

// The option dialogs: the row's square, then one of the dialog's two buttons. The sort
// order dialog takes any click; its y picks the order.
const std::vector<Visit> kVisits = {
    {"columns", {{65, 135}, {115, 172}}},
    {"date format", {{65, 175}, {230, 222}}},
    {"date-time window", {{65, 215}, {115, 322}}},
    {"sort order", {{65, 295}, {100, 322}}},
    {"mouse jumps", {{65, 335}, {230, 372}}},
    // "No" of the first stage: the exploding-window dialog repairs the menu and returns.
    {"exploding windows", {{65, 375}, {115, 322}}},
    // A stray click beside the buttons draws the list anew; then "Back to Main".
    {"archiver editor", {{65, 255}, {200, 200}, {440, 357}}},
    // The notice is closed with a click; PgDn, PgUp, "Back to Main".
    {"association editor", {{65, 95}, {300, 300}, {575, 110}, {575, 87}, {547, 40}}, true},
};
constexpr Click kEmptyMenuSpace = {600, 60};  // beside every button: waited out
constexpr Click kQuitWithoutSave = {375, 435};

std::string ClickLine(Click click) {
  return "click " + std::to_string(click.x) + " " + std::to_string(click.y) + "\n";
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void MakeDistribution(const std::string& bin_dir, const fs::path& dir) {
  fs::create_directories(dir);
  const Launch mkdist =
      Command(bin_dir + "/" + platform::host::ProgramFileName("viq-mkdist"), {dir.string()});
  if (RunTimed(mkdist).exit_code != 0)
    throw std::runtime_error("viq-mkdist failed in " + dir.string());
}

// An association list: the default viewer, then associations of made-up extensions with
// programs and parameters, CR LF as the editor writes them.
void WriteAssociationList(const fs::path& path, int lines) {
  std::string text = "C:\\UTILS\\LIST.COM\r\n";
  for (int k = 2; k <= lines; ++k) {
    const char ext[4] = {char('A' + k % 26), char('A' + k / 26 % 26), char('0' + k % 10), 0};
    text += std::string(ext) + "C:\\UTILS\\VIEW" + std::to_string(k % 1000) + ".EXE /A /R\r\n";
  }
  WriteFile(path, text);
}

// Appends bytes after the patch markers until the file has `bytes` bytes; the bytes vary,
// so that nothing below can treat them as a hole or a run.
void GrowFile(const fs::path& path, size_t bytes) {
  const size_t have = fs::file_size(path);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  std::vector<char> block(1 << 16);
  uint32_t seed = 12345;
  for (size_t written = have; written < bytes;) {
    for (char& c : block) {
      seed = seed * 1103515245u + 12345u;
      c = char(seed >> 24);
    }
    const size_t n = std::min(block.size(), bytes - written);
    out.write(block.data(), std::streamsize(n));
    written += n;
  }
  if (!out) throw std::runtime_error("cannot grow " + path.string());
}

// kSessionClicks clicks: whole visits in turn while they fit before the quit, then clicks
// on empty menu space up to the quit.
std::string SessionScript(int& association_visits) {
  std::string script;
  int clicks = 0;
  association_visits = 0;
  for (size_t k = 0;; ++k) {
    const Visit& visit = kVisits[k % kVisits.size()];
    if (clicks + int(visit.clicks.size()) > kSessionClicks - 1) break;
    script += "# " + std::string(visit.name) + "\n";
    for (Click click : visit.clicks) script += ClickLine(click);
    clicks += int(visit.clicks.size());
    if (visit.opens_association_editor) ++association_visits;
  }
  for (; clicks < kSessionClicks - 1; ++clicks) script += ClickLine(kEmptyMenuSpace);
  return script + ClickLine(kQuitWithoutSave);
}

std::string MenuClicksScript() {
  std::string script;
  for (int k = 0; k < kSessionClicks - 1; ++k) script += ClickLine(kEmptyMenuSpace);
  return script + ClickLine(kQuitWithoutSave);
}

}  // namespace

BenchFiles MakeBenchFiles(const std::string& bin_dir) {
  BenchFiles files;
  const fs::path root = platform::host::MakeTempDirectory("viq-bench");
  files.root = root.string();

  // Start-up, session, idle.
  const fs::path drive_c = root / "c";
  MakeDistribution(bin_dir, drive_c / "VIQ");
  WriteAssociationList(drive_c / "VIQ" / "VIQ_VIEW.DAT", 60);
  files.drive_c = drive_c.string();
  files.quit_script = (root / "quit.txt").string();
  WriteFile(files.quit_script, ClickLine(kQuitWithoutSave));

  files.session_script = (root / "session.txt").string();
  WriteFile(files.session_script, SessionScript(files.session_association_visits));
  files.menu_clicks_script = (root / "menu_clicks.txt").string();
  WriteFile(files.menu_clicks_script, MenuClicksScript());

  // Copying.
  const fs::path copy_c = root / "copy";
  MakeDistribution(bin_dir, copy_c / "DIST");
  GrowFile(copy_c / "DIST" / "VIQ.PRG", kBigPrgBytes);
  files.copy_drive_c = copy_c.string();
  files.copy_source = (copy_c / "DIST").string();
  files.install_target = (copy_c / "VIQ").string();
  files.cp_target = (copy_c / "CP").string();
  // Target directory, archive directory (none), default viewer (none).
  files.install_answers = (root / "install_answers.txt").string();
  WriteFile(files.install_answers, "C:\\VIQ\n\n\n");

  // Paging.
  const fs::path page_c = root / "page";
  MakeDistribution(bin_dir, page_c / "VIQ");
  files.page_drive_c = page_c.string();
  files.long_list = (page_c / "VIQ" / "VIQ_VIEW.DAT").string();
  WriteAssociationList(files.long_list, kLongListLines);
  // The first page shows 28 lines, every further page 28 more.
  files.page_downs = (kLongListLines - 28 + 27) / 28;
  const std::string into_editor = ClickLine({65, 95}) + ClickLine({300, 300});
  const std::string back_and_quit = ClickLine({547, 40}) + ClickLine(kQuitWithoutSave);
  std::string paging = into_editor;
  for (int k = 0; k < files.page_downs; ++k) paging += "key pgdn\n";
  files.paging_script = (root / "paging.txt").string();
  WriteFile(files.paging_script, paging + back_and_quit);
  for (int k = 0; k < files.page_downs; ++k) paging += "key pgup\n";
  files.paging_up_script = (root / "paging_up.txt").string();
  WriteFile(files.paging_up_script, paging + back_and_quit);
  files.editor_only_script = (root / "editor_only.txt").string();
  WriteFile(files.editor_only_script, into_editor + back_and_quit);

  // Rewriting: "Delete Association", then the first page's second row (line 2).
  const fs::path rewrite_c = root / "rewrite";
  MakeDistribution(bin_dir, rewrite_c / "VIQ");
  files.rewrite_drive_c = rewrite_c.string();
  files.rewrite_list = (rewrite_c / "VIQ" / "VIQ_VIEW.DAT").string();
  files.rewrite_pristine = (root / "rewrite_list.dat").string();
  WriteAssociationList(files.rewrite_pristine, kLongListLines);
  files.rewrite_script = (root / "rewrite.txt").string();
  WriteFile(files.rewrite_script,
            into_editor + ClickLine({300, 40}) + ClickLine({45, 103}) + back_and_quit);
  // "Add Association": an extension, then a program that exists on the drive.
  files.add_script = (root / "add.txt").string();
  WriteFile(files.add_script, into_editor + ClickLine({100, 40}) +
                                  "type pcx\nkey enter\ntype c:\\viq\\viq.com\nkey enter\n" +
                                  back_and_quit);
  return files;
}

void RemoveBenchFiles(const BenchFiles& files) {
  std::error_code ignored;
  if (!files.root.empty()) fs::remove_all(files.root, ignored);
}

}  // namespace bench
