// DOS file services over host directories.
//
// The programs see DOS names: drive letter, colon, backslash-separated path ('/' is
// accepted too). This service is the only place where a DOS name becomes a host path
// (MapDosToHost) and where host errors become DOS error numbers.
//
// Every failing call ends the program with the run-time error report at the caller's
// place (platform::RunError), carrying the DOS number:
//   missing file 2, missing directory 3, no access or read-only 5, file not open 103,
//   disk full 101, other write failure 101, other read failure 100.
// The few places that ignore a failure wrap the call in Try, which gives the number.
//
// Fault injection (VIQ_FAULT=OP:K[:N],...): the K-th call of OP fails with N, where OP
// is open, create, read, write, seek, close, delete, rename, mkdir, chdir, setftime,
// commit or lock, and N defaults to the natural number of OP (open 2, create 5, read 100,
// write 101, seek 100, close 103, delete 2, rename 5, mkdir 5, chdir 3, setftime 5,
// commit 101, lock 33).
// `kill:K` ends the program at once (exit code 137, nothing closed or written) before the
// K-th call of any operation, as a kill at that moment would.
// `getmem:K` is passed on to the heap (platform/core/heap.h). An unknown OP or a malformed
// entry halts with exit code 2.
//
// Names are made as DOS makes them, so that DOS reaches every file the programs make:
// each component is cut to 8 characters, a dot and 3 characters, and capitals, when it is
// created and when it is looked up (VERYLONGNAME is VERYLONG, viq.directory VIQ.DIR).
// A component with a second dot, a wildcard, one of " + , ; = [ ] | < > :, a control code
// or a blank names nothing: looking it up fails with 2 (the file) or 3 (a directory on
// the way, or changing into it), creating it with 5 (3 for a directory on the way). A
// device name (CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3, CLOCK$, with any extension) is
// never found as a file and never created (5). Host entries whose names are no valid 8.3
// names (VeryLongName, "My Files") are found only by the short name the DOS emulator shows
// for them (VERYLO~1, MYFILE~1; also VIQ~1 for a second spelling viq beside VIQ), as under
// DOS; a new name of that form is never made (5).
//
// Drives: VIQ_DRIVE_X=HOSTDIR maps drive X; a letter that no variable names takes the
// folder the user's DOS emulator mounts as it (its configuration's mount lines); a CD-ROM
// or image drive of the emulator is never written (5, in words). Where an emulator
// configuration exists but gives no usable C:, Reset halts with exit code 2 and words;
// only without any emulator configuration and any variable is C: the host root
// (Windows: its own drives).
// The current drive and directory at start are those of the host's current directory;
// when no mapped drive holds it, or a directory on the way below the drive's root has a
// name DOS cannot see, it becomes the first free letter from D: on, at its root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

using Where = std::source_location;

enum class Access { Read, Write, ReadWrite };

// An open file. Plain value; the service keeps the host side.
struct File {
  int handle = -1;
};

// --- Opening and closing ---
// Opens an existing file; 2 when missing, 5 for a directory, and 5 for writing (Write,
// ReadWrite) a read-only file.
File Open(const std::string& name, Access access, const Where& where = Where::current());
// Creates the file (a new name in capitals) or empties an existing one, for reading and
// writing; 5 for a read-only file or a directory, 3 when the directory is missing.
File Create(const std::string& name, const Where& where = Where::current());
// Makes `name` a new, empty file for reading and writing, as a scratch file must be made:
// whatever entry stands under the name (a file, a link to another file, a hard link of
// one) is removed first and never opened through, and the file is then made where no
// entry is, so that nothing else of the disk can be written through it. Counts as one
// `create`; 5 for a directory, a FIFO, a device or a read-only file under the name (the
// words name what stands there), 3 when the directory is missing. This and Delete are the
// one rule for every name a program removes or makes new (its scratch files, the redo
// record, the kept lists).
File CreateNew(const std::string& name, const Where& where = Where::current());
// Opens an existing text file for writing at its end (over a final Ctrl-Z mark); 2 when
// missing.
File Append(const std::string& name, const Where& where = Where::current());
// Closes the file and sets `file` to no handle; 103 when it is not open.
void Close(File& file, const Where& where = Where::current());

// --- Byte runs at 32-bit positions ---
void Seek(File file, uint32_t position, const Where& where = Where::current());
// Reads up to `count` bytes; returns how many came (fewer at the end of the file).
size_t Read(File file, void* buffer, size_t count, const Where& where = Where::current());
void Write(File file, const void* buffer, size_t count, const Where& where = Where::current());
uint32_t FileSize(File file, const Where& where = Where::current());
// Copies the rest of `source` from its position onto `target` at its position, as the
// loop of Read of `block` bytes into `buffer` and Write of what came would, until a Read
// gives nothing: every block counts as one `read` and one `write`, the last empty read as
// one `read`, and an injected fault stops at its own call with the blocks before it
// copied. The host's kernel copies the blocks where it can (the host's own copy, as fast
// as the disk); elsewhere they go through `buffer`.
void CopyRest(File source, File target, void* buffer, size_t block,
              const Where& where = Where::current());
// The position where the next read or write of the program begins (text lines
// included), for a later Seek back to it.
uint32_t FilePos(File file, const Where& where = Where::current());

// --- Text lines ---
// The next line without its end (CR LF, LF or CR), cut to its first 255 characters.
// A Ctrl-Z byte ends a text file. Reading past the last line yields empty lines.
std::string ReadLine(File file, const Where& where = Where::current());
// The same line as ReadLine reads it, as a view into the file's text buffer (or into a
// copy of its own when the line lies across two reads): valid until the next call on the
// handle. For reading a long file line by line without a copy of each line.
std::string_view ReadLineView(File file, const Where& where = Where::current());
// Up to `most` lines (at least one) into `lines`, as views: the first as ReadLineView
// reads it (alone when it lay across two reads), the further ones while they lie whole in
// the text read ahead. Each line counts
// as one ReadLine (an injected fault stops at its own line, the lines before it given).
// The number of lines given; the views are valid until the next call on the handle.
// With `text`: the bytes of the file those lines came from, their ends included, when
// every one of them is as WriteLine writes a line (ends in CR LF, under 256 characters, no
// Ctrl-Z); else empty.
size_t ReadLineViews(File file, size_t most, std::vector<std::string_view>& lines,
                     const Where& where = Where::current());
size_t ReadLineViews(File file, size_t most, std::vector<std::string_view>& lines,
                     std::string_view& text, const Where& where = Where::current());
// Whether no further line is left to read (the end of the file or a Ctrl-Z byte next).
bool EndOfFile(File file, const Where& where = Where::current());
// Writes the text and CR LF.
void WriteLine(File file, std::string_view text, const Where& where = Where::current());
// WriteLine of each of `lines` in turn, held and written in the same blocks; each counts
// as one WriteLine (an injected fault stops at its own line, as there).
void WriteLines(File file, const std::vector<std::string_view>& lines,
                const Where& where = Where::current());
// The same, given `text`: the lines as WriteLine writes them one after the other (as
// ReadLineViews gives it), written on as they stand.
void WriteLines(File file, const std::vector<std::string_view>& lines, std::string_view text,
                const Where& where = Where::current());
// Commits the file (DOS function 68h): everything written to it is on the disk when the
// call returns, not only in the host's cache. 5 for a file open for reading only.
void Commit(File file, const Where& where = Where::current());

// --- Names ---
// Deletes the entry `name` itself: a link standing there is removed, never the file it
// points to (DOS knows no links, and a name is all the program means). 2 when missing; 5
// for a read-only file, a directory, a FIFO, a device or another special entry, each
// named in the run-time error's words.
void Delete(const std::string& name, const Where& where = Where::current());
// What stands at `name` itself, a link not followed: for a program that keeps a file of
// its own under a name and must never act through another entry there.
enum class EntryKind { None, File, Directory, Link, Fifo, Device, Other };
EntryKind EntryAt(const std::string& name);
// The words for an entry kind other than a file ("a FIFO (named pipe)", "a link", ...).
std::string EntryWords(EntryKind kind);
// Renames, replacing an existing target file in one atomic step; the directory is on
// the disk afterwards (as DOS writes a directory entry through).
void Rename(const std::string& from, const std::string& to, const Where& where = Where::current());
// Renames as Rename does, in one atomic step, but leaves the changed directory entries in
// the host's cache: for a run of renames into one directory that WriteThroughDirectory
// then puts on the disk at once. Counts as a `rename`.
void RenameCached(const std::string& from, const std::string& to,
                  const Where& where = Where::current());
// Puts the directory `path` (the entries made, renamed and removed in it) on the disk, as
// Rename does for its own entries. Best effort, never failing: a directory that cannot be
// found or synced is left to the host's cache.
void WriteThroughDirectory(const std::string& path);
// Whether two names are one file (or directory): the same name in another spelling
// ("C:\DIST\." and "C:\DIST"), or on the host the same place reached through a link
// inside the drive or through a second drive letter mapped to the same directory, or
// one file under two host names (a hard link, a directory mounted a second time) as the
// host's identity of the file tells.
bool SameFile(const std::string& a, const std::string& b);
// Whether the name is an existing regular file (relative or absolute; no search path).
bool FileExists(const std::string& name);
// The directories DOS sees in the directory `dir`, by their DOS names in capitals, in
// the host's order: a long or second host spelling by the short name the emulator shows
// for it (PROGRA~1, VIQ~1); none when `dir` is no directory.
std::vector<std::string> SubDirectories(const std::string& dir);
// The absolute name in capitals: drive, colon, path from the root, '.' and '..' resolved.
std::string ExpandPath(const std::string& name);

// --- Date and time (DOS packed format: date in the high word, time in the low word) ---
// The packed local date and time of a host moment (seconds since 1970), in two-second
// steps; moments before 1980 or after 2107 are held at the nearest representable one.
uint32_t PackTime(int64_t host_seconds);
// The host moment (seconds since 1970) of a packed local date and time.
int64_t UnpackTime(uint32_t packed);
// The file's date and time; a time given by SetFileTime stands until the file is closed.
uint32_t GetFileTime(File file, const Where& where = Where::current());
// Gives the file a date and time; it is applied again when the file is closed, so that
// writes in between do not change it (DOS writes the stamp at close).
void SetFileTime(File file, uint32_t packed, const Where& where = Where::current());

// --- Drives and directories ---
// Free bytes on drive `drive` (0 the current drive, 1 A:, 2 B:, ...); -1 for an invalid one.
int64_t FreeSpace(int drive);
int CurrentDrive();  // 1 A:, 2 B:, ...
// Makes `drive` (1 A:, 2 B:, ...) the current drive; an invalid drive changes nothing.
void SetCurrentDrive(int drive);
// The current directory of `drive` (0 the current one), in capitals, as "C:\DIR\SUB"
// (root "C:\"; an unmapped letter gives its root, a number outside 0-26 "").
std::string CurrentDirectory(int drive = 0);
// Changes the current directory of the name's drive and makes that drive the current
// one (as the programs' ChDir does with a leading drive letter). A missing directory or
// an invalid drive fails with 3 and changes nothing.
void ChangeDirectory(const std::string& path, const Where& where = Where::current());
// Makes one directory (its name in capitals); 5 when the name exists, 3 when its parent
// does not.
void MakeDirectory(const std::string& path, const Where& where = Where::current());

// What stands in the way of making the directory `path`, as far as the names show it
// (the host's permissions aside): nothing, no such drive, a directory on the way missing
// (or a file), a name DOS cannot hold, an entry of that name already there, or a link on
// the way that leads out of its drive (which DOS cannot follow).
enum class DirectoryObstacle { None, NoDrive, ParentMissing, NotAName, Exists, LinkLeavesDrive };
DirectoryObstacle WhatStandsInTheWay(const std::string& path);
// Why the name `name` is refused although DOS could spell it, in the words every program
// gives (two host entries of one DOS name, a drive DOS never writes on, a name the
// emulator would show otherwise), or "" when nothing refuses it.
std::string RefusalWords(const std::string& name);

// What keeps DOS from holding `path` as the name of a directory a user names (a typed
// target): the first component, from the drive's root on, that is no name DOS can make
// and reach again. Lexical only (nothing on the disk is looked at), so that a program can
// refuse a typed name before it makes anything. Kinds: a blank (DOS commands cannot type
// it), a character DOS keeps out of names (`character`), more than one dot or nothing
// before the dot, a device name (CON, NUL, ...), a name the host keeps for itself, a byte
// the DOS emulator cannot reach in a name (`character`, the code page 437 byte).
struct NameFault {
  enum Kind { None, Blank, Character, Dots, Device, HostKeeps, Unreachable };
  Kind kind = None;
  std::string component;  // the component at fault, as given
  char character = 0;     // Character and Unreachable: the byte at fault
};
NameFault WhyNoDosName(const std::string& path);

// --- Between programs ---
// A lock held by this program: plain value; 0 is no lock.
struct Lock {
  int id = 0;
};
// Takes the lock of the lock file `name` (made, empty, in capitals when missing): the
// host's own exclusive lock, which ends with ReleaseLock, with CloseLeftOpen or with the
// program, however it ends. While another program holds it, tries again every 50 ms for up
// to `wait_ms`; false when it is still held then. Counts as one `lock` (an injected fault
// stops with its number, 33 lock violation by default); a lock file that cannot be made
// stops as Create does.
bool TakeLock(const std::string& name, unsigned wait_ms, Lock& lock,
              const Where& where = Where::current());
void ReleaseLock(Lock& lock);
// What tells one version of a file from the next (platform/host/host_lock.h): every
// rewrite of a list through its scratch file gives a new one. Nothing for a missing file.
struct FileVersion {
  uint64_t device = 0, identity = 0, size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileVersion&) const = default;
};
std::optional<FileVersion> VersionOf(const std::string& name);

// --- A file read again and again ---
// Between two uses of an open file (the pages of a list the user looks at), lets the host
// file go where the host keeps an open file from being replaced (Windows), so that another
// program's rewrite can replace it meanwhile; elsewhere the host file stays open. The
// handle stays open to the program either way, its text read ahead kept. Counts as a
// `close` (the handle stays open when an injected fault stops the program there).
void Rest(File file, const Where& where = Where::current());
// Whether the file that the handle was opened at is still the version `seen` (VersionOf
// of its name, noted before it was read): one look at the host file it was opened at,
// the name not resolved again. When it is, a resting handle has its host file again at its
// position, its text read ahead kept; when not (changed, replaced, gone), false and the
// handle stays as it was, to be closed. Counts as an `open`.
bool Resume(File file, const std::optional<FileVersion>& seen,
            const Where& where = Where::current());
// Whether an open file keeps other programs from replacing it on this host (Windows).
bool OpenFilesBlockReplacing();

// While one lives, the name resolution keeps what it reads of each host directory, for
// the length of one operation (one install, one change of a list): a directory is read
// again only when it has changed since (its modification time, size or identity), and the
// entries this program makes, renames and removes are noted as they go. Nested holders
// share one keeping, which ends with the outermost.
struct KeptNames {
  KeptNames();
  ~KeptNames();
  KeptNames(const KeptNames&) = delete;
  KeptNames& operator=(const KeptNames&) = delete;
};

// Runs `operation`; gives 0 when it succeeded, else the DOS number of its run-time error.
int Try(const std::function<void()>& operation);

// The operations VIQ_FAULT counts, each with the DOS number an injected failure of it
// carries unless the fault names one: the one table the services count by, for the
// tests that sweep a fault over every operation.
struct FaultOperation {
  std::string_view name;
  uint16_t natural;
};
std::vector<FaultOperation> FaultOperations();

// --- The mapping (for the platform and the tools) ---
// The host path of a DOS name (existing parts matched without regard to case, missing
// parts in capitals), or nothing when its drive is not mapped or a link on the way
// leads out of the drive. Names never leave their drive's directory.
std::optional<std::string> MapDosToHost(const std::string& name);
// The DOS name of an existing host directory or file (capitals as on the host), or
// nothing when no drive holds it. Directories end in a backslash.
std::optional<std::string> MapHostToDos(const std::string& host_path);
// The DOS name of the directory a user gave as a program's argument, ending in a
// backslash: the argument itself when it is an existing directory as a DOS name (a
// backslash added where it has none); else, when it is an existing host directory
// (absolute, or relative to the host's current directory), that directory as a drive of
// its own, the first free letter from D: on ("D:\"); else the argument unchanged.
std::string DirectoryArgument(const std::string& argument);
// The DOS name `name` for a line that people read, in UTF-8: its code page 437 letters as
// the text they stand for; a name on a drive of its own (a letter the user never mapped,
// made for a folder given as an argument or started in) as that folder was named, with
// the rest of the name below it as the host writes a path ("/home/me/empty/VIQ.COM").
std::string NameForPeople(const std::string& name);
// The host folder or file that the DOS name `name` stands for, in the host's own
// spelling, for a line or a title that people read ("/home/me/dos/c/VIQ"); "" where no
// drive holds it.
std::string HostNameForPeople(const std::string& name);
// A folder as the user knows it, for a line or a title: its DOS name and, in brackets,
// its host folder ("C:\VIQ\ (/home/me/dos/VIQ)"); the folder alone as the user named it
// where its letter is a drive of its own; the DOS name alone where no drive holds it.
std::string FolderForPeople(const std::string& dir);
// How the user makes the read-only file `name` writable, in the host's own words (see
// host::MakeWritableWords); the DOS name itself where no drive holds it.
std::string MakeWritableWords(const std::string& name);
// Where a drive's mapping came from.
enum class DriveOrigin {
  Variable,     // VIQ_DRIVE_X
  Mount,        // a mount line of the user's DOS emulator configuration
  HostDefault,  // no mapping known: the host's own drive (C: is / on Linux)
  OwnDrive      // a folder that no drive holds, given a letter of its own here
};
struct DriveMapping {
  char letter = 'C';
  std::string host_folder;
  DriveOrigin origin = DriveOrigin::HostDefault;
  std::string origin_place;  // the variable's name, or the mount line's "FILE:LINE"
};
// Every mapped drive, A: to Z:.
std::vector<DriveMapping> DriveTable();
// Lines for people found while the drives were mapped at Reset (a mount line that could
// not be followed, a mounted folder that is missing); the program writes them at its
// start.
const std::vector<std::string>& DriveNotes();
// The folders of the PATH that the DOS emulator's [autoexec] lines set (PATH C:\UTILS;
// %PATH%, SET PATH=...), as DOS names as written, in order, without the emulator's own
// Z:\; none without a configuration or a PATH line. Where the user keeps programs.
const std::vector<std::string>& EmulatorPathFolders();
// The DOS emulator configuration the drives were read from and the rule that chose it,
// in words ("FILE: the user file of the installed dosbox 0.74-3"); empty when none was.
const std::string& DriveConfiguration();
// Whether the host directory `host_path` is reached only through a drive the user did
// not map (the host's own, or a letter of its own): the emulator may show it elsewhere.
bool ReachedWithoutMapping(const std::string& host_path);

// Reads the VIQ_DRIVE_* variables, the DOS emulator's mount lines (VIQ_DOS_CONF), the host's
// current directory and VIQ_FAULT afresh, closes every open file and starts the fault counts again.
// A program calls it at its start, before any other call of the service (so that VIQ_FAULT=getmem
// holds from its first heap block); until then no drive is mapped. A malformed VIQ_FAULT or a
// VIQ_DRIVE_* that is not a directory halts with exit code 2.
void Reset();
// Closes every file the program left open, as DOS does when a program ends (text lines
// still held in a file's buffer are lost, as under DOS). The end of every run calls it
// (process::RunProgram), so that no host file stays open after the program: a host that
// cannot remove a folder holding an open file (Windows) sees the same as one that can.
void CloseLeftOpen();

}  // namespace platform::dos
