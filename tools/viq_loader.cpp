// viq-loader: stands in for the file manager's loader, so that VIQCFG runs as it does
// under DOS: as the child of a process whose memory holds the loaded VIQ.COM.
//
//   viq-loader DIR
//
// It makes a fresh 64 KiB parent image (the loader's segment as a file) with DIR's
// VIQ.COM at offset 0x100, where DOS puts a .COM image, runs VIQCFG with DIR's DOS name
// (ending in a backslash) as its only argument and VIQ_PARENT_IMAGE naming the image,
// and when VIQCFG has ended prints the two settings bytes that the image now holds at
// 0x103 and 0x104. The exit code is VIQCFG's.
//
// VIQCFG is the one beside this tool, or $VIQCFG when that is set. Usage errors exit 2,
// other failures 1.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kSegmentSize = 65536;
constexpr size_t kComStart = 0x100;

[[noreturn]] void Fail(const std::string& problem) {
  std::cerr << "viq-loader: " << problem << "\n";
  std::exit(1);
}

// DIR's VIQ.COM, looked up without regard to case as DOS would.
std::optional<fs::path> FindCom(const fs::path& directory) {
  if (fs::is_regular_file(directory / "VIQ.COM")) return directory / "VIQ.COM";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "VIQ.COM" && entry.is_regular_file()) return entry.path();
  }
  return std::nullopt;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path OwnDirectory() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) Fail("cannot find my own directory: " + error.message());
  return self.parent_path();
}

// A fresh directory for the image, under $TMPDIR or /tmp.
fs::path MakeTempDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/viq-loader-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr)
    Fail("cannot make a temporary directory: " + std::string(std::strerror(errno)));
  return fs::path(buffer.data());
}

// The environment of this process with VIQ_PARENT_IMAGE set to `image`.
std::vector<std::string> ChildEnvironment(const fs::path& image) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "VIQ_PARENT_IMAGE=", 17) != 0) variables.emplace_back(*variable);
  }
  variables.push_back("VIQ_PARENT_IMAGE=" + image.string());
  return variables;
}

// Runs the program with exactly these arguments (no shell) and gives its exit code.
int Run(const std::string& program, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);

  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (spawned != 0) Fail("cannot start " + program + ": " + std::strerror(spawned));
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail("lost " + program + ": " + std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    std::cerr << "viq-loader: " << program << " ended by signal " << WTERMSIG(status) << "\n";
    return 128 + WTERMSIG(status);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: viq-loader DIR\n";
    return 2;
  }
  std::error_code error;
  const fs::path directory = fs::absolute(argv[1], error);
  if (error || !fs::is_directory(directory)) Fail(std::string(argv[1]) + " is not a directory");

  platform::dos::Reset();
  std::optional<std::string> program_dir = platform::dos::MapHostToDos(directory.string());
  if (!program_dir || program_dir->empty()) {
    Fail(directory.string() + " lies on no DOS drive; map one with VIQ_DRIVE_X=HOSTDIR");
  }
  if (program_dir->back() != '\\') *program_dir += '\\';

  const std::optional<fs::path> com = FindCom(directory);
  if (!com) Fail("no VIQ.COM in " + directory.string());
  const std::vector<uint8_t> com_bytes = ReadAll(*com);
  if (com_bytes.size() > kSegmentSize - kComStart)
    Fail(com->string() + " does not fit into a segment");

  std::string viqcfg = (OwnDirectory() / "VIQCFG").string();
  if (!fs::is_regular_file(viqcfg)) viqcfg = (OwnDirectory() / "viqcfg").string();  // installed
  if (const char* chosen = std::getenv("VIQCFG"); chosen != nullptr && *chosen != '\0')
    viqcfg = chosen;

  // The loader's segment: the program segment prefix (starting, as DOS makes it, with
  // INT 20h) and the loaded VIQ.COM from 0x100.
  const fs::path temp = MakeTempDirectory();
  // The image goes away however the loader ends.
  static fs::path temp_to_remove;
  temp_to_remove = temp;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(temp_to_remove, ignored);
  });
  const fs::path image = temp / "parent.img";
  std::vector<uint8_t> segment(kSegmentSize, 0);
  segment[0] = 0xCD;
  segment[1] = 0x20;
  std::copy(com_bytes.begin(), com_bytes.end(), segment.begin() + kComStart);
  {
    std::ofstream out(image, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(segment.data()),
              static_cast<std::streamsize>(segment.size()));
    out.close();
    if (!out) Fail("cannot write " + image.string());
  }

  const int exit_code = Run(viqcfg, {*program_dir}, ChildEnvironment(image));

  const std::vector<uint8_t> after = ReadAll(image);
  if (after.size() < kComStart + 5) Fail("the parent image lost its bytes");
  std::printf("settings bytes in memory: 0x%02x 0x%02x\n", after[kComStart + 3],
              after[kComStart + 4]);
  return exit_code;
}
