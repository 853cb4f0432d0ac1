// The files that the program figures run on, made once in a scratch directory before
// anything is timed: stand-in distributions from viq-mkdist, a 50 MiB VIQ.PRG, a
// 100,000-line VIQ_VIEW.DAT and the input scripts.
#pragma once

#include <string>

namespace bench {

inline constexpr size_t kBigPrgBytes = size_t(50) << 20;  // the copying figure's VIQ.PRG
inline constexpr int kLongListLines = 300000;             // the paging and rewrite figures' list
inline constexpr int kSessionClicks = 1000;               // the long session, quit included

struct BenchFiles {
  std::string root;  // the scratch directory, removed by RemoveBenchFiles

  // Start-up, the long session and idle: drive C: holds an installation in C:\VIQ with
  // a short association list (three pages).
  std::string drive_c;
  std::string quit_script;             // quits at once with "Quit without Save"
  std::string session_script;          // kSessionClicks clicks through the dialogs and editors
  std::string menu_clicks_script;      // as many clicks on empty menu space, then the quit
  int session_association_visits = 0;  // how often the session opens the association editor

  // Copying: drive C: of its own, the distribution in C:\DIST with the big VIQ.PRG.
  std::string copy_drive_c;
  std::string copy_source;      // host directory of C:\DIST
  std::string install_target;   // host directory of C:\VIQ
  std::string cp_target;        // host directory that cp copies into
  std::string install_answers;  // standard input of the installer

  // Paging: drive C: with C:\VIQ whose VIQ_VIEW.DAT has kLongListLines lines.
  std::string page_drive_c;
  std::string long_list;           // host path of that VIQ_VIEW.DAT
  std::string paging_script;       // into the editor, PgDn to the last page, back, quit
  std::string paging_up_script;    // the same, then PgUp back to the first page
  std::string editor_only_script;  // into the editor and back, no paging
  int page_downs = 0;

  // Rewriting: drive C: of its own with the same long list, whose second line is deleted
  // (the editor writes the list anew); the list is put back before each run.
  std::string rewrite_drive_c;
  std::string rewrite_list;      // host path of its VIQ_VIEW.DAT
  std::string rewrite_pristine;  // the list as it is before each run
  std::string rewrite_script;    // into the editor, delete line 2, back, quit
  std::string add_script;        // into the editor, add one association, back, quit
};

// Makes every file; `bin_dir` holds viq-mkdist.
BenchFiles MakeBenchFiles(const std::string& bin_dir);
void RemoveBenchFiles(const BenchFiles& files);

}  // namespace bench
