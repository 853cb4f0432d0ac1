// Host paths as the DOS names are built over them: joining, containment, splitting, the
// canonical form, and where the host's drives and current directory are. The separator,
// the form of a root and whether case counts are the host's business, kept here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::host {

// `name` (one entry name) inside directory `dir`.
std::string Join(const std::string& dir, const std::string& name);
// Whether `path` is `root` or lies below it (both canonical).
bool Inside(const std::string& path, const std::string& root);
// The entry names of `path` below `root` (`path` inside `root`).
std::vector<std::string> ComponentsBelow(const std::string& path, const std::string& root);
// The directory holding `path` (a root is its own parent).
std::string Parent(const std::string& path);
// Whether two canonical paths name the same place.
bool SamePath(const std::string& a, const std::string& b);

// Entry names between DOS and the host. A DOS name is bytes of code page 437; a host
// name is the host's own text (its bytes as they are on POSIX hosts, UTF-8 for the UTF-16
// of Windows).
// The host's spelling of the DOS entry name `dos_name`.
std::string HostSpelling(const std::string& dos_name);
// The DOS spelling of the host entry name `host_name`, or nothing when it holds a
// character that code page 437 lacks: DOS cannot name that entry.
std::optional<std::string> DosSpelling(const std::string& host_name);

// Whether the host can keep a file or directory of the name `host_name`: Windows keeps
// CON, COM1-COM9, LPT1-LPT9 and the like, with any extension, for its devices in every
// directory, so no DOS program may open or make an entry of that name there.
bool CanHold(const std::string& host_name);

// How a user makes the read-only file `path` writable on this host, in words ("chmod
// u+w /dos/c/VIQ/VIQ.PRG"): the host's own way, since the DOS emulators leave a host
// file's permissions alone (their ATTRIB changes nothing there).
std::string MakeWritableWords(const std::string& path);

// The canonical absolute form of `path` (links resolved), or nothing when some part of
// it does not exist. A relative path is taken from the host's current directory.
std::optional<std::string> RealPath(const std::string& path);
// The host's current directory, canonical; the host's root when it cannot be told.
std::string CurrentDirectory();
// The drives a DOS program sees when the user maps none: drive index (0 A:, 2 C:) and
// host root, canonical.
std::vector<std::pair<int, std::string>> DefaultDrives();
// Those drives in words, for a program's --help: "C: is / (the whole host)" on POSIX
// hosts, Windows' own drive letters on Windows.
std::string DefaultDrivesInWords();

}  // namespace platform::host
