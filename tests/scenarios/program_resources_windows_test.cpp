// The resources of every Windows program, read back as Windows reads them: the version
// information (the project's version, the product and the program's description), the
// icon Explorer shows, and the manifest (the Windows versions it is made for, no
// elevation, UTF-8 as the ANSI code page, and per-monitor DPI awareness for the window
// of VIQCFG alone).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/version.h"

namespace {

namespace fs = std::filesystem;

// Every test loops over these rows and uses them as expected values. The original name is compared
// exactly, capitals included, and the DPI flag works both ways: false requires the manifest to
// lack the PerMonitorV2 element.
struct Program {
  const char* file;  // in the build's bin folder
  const char* original_name;
  bool per_monitor_dpi;
};

const Program kPrograms[] = {
    {"VIQCFG.exe", "VIQCFG.EXE", true},
    {"install.exe", "INSTALL.EXE", false},
    {"viq-mkdist.exe", "VIQ-MKDIST.EXE", false},
    {"viq-loader.exe", "VIQ-LOADER.EXE", false},
};

std::wstring Path(const Program& program) {
  return (fs::path(VIQ_BIN_DIR) / program.file).wstring();
}

// A string of the version information's U.S. English, Unicode table; "" when missing.
std::string VersionString(const std::vector<char>& information, const std::wstring& name) {
  // VerQueryValueW points this into the buffer of `information` instead of copying, so the text is
  // copied out below while the buffer still exists.
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
  // An absent string and one of zero length both end here, so a caller sees "" for either.
  if (!VerQueryValueW(information.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
      length == 0) {
    return "";
  }
  std::string text;
  // Each UTF-16 unit is cut to one char, which keeps ASCII text exact; the strings compared
  // through this function are therefore expected to be ASCII.
  for (const wchar_t* c = value; *c != L'\0'; ++c) text += static_cast<char>(*c);
  return text;
}

// The program's image, for its resources only.
class Resources {
 public:
  // Loading as a data file maps the image without running its code or resolving its imports. A
  // failed load leaves a null handle, which Module() passes on.
  explicit Resources(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~Resources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // A copy would hold the same handle, and the two destructors would free it twice.
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  HMODULE Module() const { return module_; }

  std::string Manifest() const {
    // Type 24 is RT_MANIFEST, and ID 1 is the manifest Windows uses when it creates a process from
    // an executable.
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) return "";
    HGLOBAL loaded = LoadResource(module_, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    // Resource data has no terminating zero, so the length comes from SizeofResource. The returned
    // string is a copy and outlives the module.
    return bytes == nullptr ? "" : std::string(bytes, SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

TEST(ProgramResources, EachProgramCarriesTheProjectsVersionAndItsOwnDescription) {
  unsigned major = 0, minor = 0, patch = 0;
  // All three numbers must parse, because the binary version fields below are computed from them.
  ASSERT_EQ(std::sscanf(platform::kVersion, "%u.%u.%u", &major, &minor, &patch), 3);
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.file);
    const DWORD size = GetFileVersionInfoSizeW(Path(program).c_str(), nullptr);
    ASSERT_GT(size, 0u) << "expected version information, got none (error " << GetLastError()
                        << ")";
    std::vector<char> information(size);
    ASSERT_TRUE(GetFileVersionInfoW(Path(program).c_str(), 0, size, information.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(information.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each 32-bit field packs two 16-bit parts: version 1.2.3 gives 0x00010002 here and 0x00030000
    // in the low field, so the fourth part must be zero.
    EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, (major << 16) | minor);
    EXPECT_EQ(VersionString(information, L"ProductVersion"), platform::kVersion);
    EXPECT_EQ(VersionString(information, L"FileVersion"), platform::kVersion);
    EXPECT_EQ(VersionString(information, L"ProductName"), "VIQ set-up programs");
    EXPECT_EQ(VersionString(information, L"OriginalFilename"), program.original_name);
    EXPECT_NE(VersionString(information, L"FileDescription").find("VIQ"), std::string::npos);
  }
}

TEST(ProgramResources, EachProgramShowsTheIconOfTheConfigurationProgram) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.file);
    const Resources resources(Path(program));
    ASSERT_NE(resources.Module(), nullptr);
    // RT_GROUP_ICON (14): the icon Explorer shows.
    ASSERT_NE(FindResourceW(resources.Module(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)),
              nullptr);
    // Loaded without LR_SHARED, so the icon belongs to the test and needs DestroyIcon.
    HICON icon = static_cast<HICON>(
        LoadImageW(resources.Module(), MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, 0));
    ASSERT_NE(icon, nullptr) << "expected the icon to load, error " << GetLastError();
    ICONINFO info{};
    // GetIconInfo creates new colour and mask bitmaps that belong to the caller, which is why both
    // are deleted separately from the icon.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colours{};
    ASSERT_NE(GetObjectW(info.hbmColor, sizeof colours, &colours), 0);
    EXPECT_EQ(colours.bmWidth, 48);
    EXPECT_EQ(colours.bmHeight, 48);
    // The panel, the raised button and its label: not a blank square.
    BITMAPINFO format{};
    // The negative height asks for rows from the top down. At 32 bits a pixel no row needs
    // padding, so 48 * 48 values hold the whole image.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), 48, -48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels(48 * 48);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, info.hbmColor, 0, 48, pixels.data(), &format, DIB_RGB_COLORS), 48);
    ReleaseDC(nullptr, screen);
    std::set<uint32_t> distinct;
    // The top byte is masked off so that pixels differing only there count as one colour:
    // 0xFF0000FF and 0x000000FF both become 0x0000FF.
    for (uint32_t pixel : pixels) distinct.insert(pixel & 0xFFFFFF);
    EXPECT_GE(distinct.size(), 3u) << "expected the drawing's colours, got a plainer square";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    // The icon holds an image of each size Windows shows (a list, the taskbar, Explorer's
    // large icons), not one that it scales: each size finds its own image.
    HRSRC group = FindResourceW(resources.Module(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(resources.Module(), group)));
    ASSERT_NE(directory, nullptr);
    for (const int size : {16, 32, 48, 256}) {
      // The lookup returns the closest image, not only an exact one, so an ID alone proves
      // nothing. Were 256 absent, another size would be returned and the width check below would
      // fail.
      const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
      HRSRC image = FindResourceW(resources.Module(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
      ASSERT_NE(image, nullptr) << "expected an image for " << size;
      const auto* header = static_cast<const BITMAPINFOHEADER*>(
          LockResource(LoadResource(resources.Module(), image)));
      ASSERT_NE(header, nullptr);
      EXPECT_EQ(header->biWidth, size) << "expected an image of " << size << " pixels";
      // An icon's bitmap header counts the colour rows and the mask rows together, so the 16-pixel
      // image states a height of 32.
      EXPECT_EQ(header->biHeight, 2 * size) << "expected the colours and the mask";
    }
  }
}

TEST(ProgramResources, EachManifestDeclaresWindowsVersionsRightsCodePageAndDpiAwareness) {
  const char* const kWindows[] = {
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
  };
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.file);
    const Resources resources(Path(program));
    const std::string manifest = resources.Manifest();
    ASSERT_NE(manifest, "") << "expected a manifest";
    for (const char* id : kWindows) {
      // The match is on literal text, so the spacing, the quotes and the case of the ID in the
      // manifest must be exactly these.
      EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos)
          << id;
    }
    // The closing of the element is left out of the search, so further attributes may follow the
    // level.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos);
    // Comparing the search result with the flag catches a missing declaration in one program and
    // an unwanted one in another.
    EXPECT_EQ(manifest.find(">PerMonitorV2</dpiAwareness>") != std::string::npos,
              program.per_monitor_dpi)
        << manifest;
  }
}

}  // namespace
