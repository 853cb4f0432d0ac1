// Inside the DOS file services: the state they share across their units (names and
// drives, open files, fault injection). Only platform/dos_*.cpp include this header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/host/host_files.h"
#include "platform/host/host_lock.h"

namespace platform::dos::detail {

constexpr int kDriveCount = 26;

// One drive letter. The host root is canonical (host::RealPath); the current directory is
// kept as the host names of its components below that root.
struct Drive {
  bool mapped = false;
  std::string host_root;
  std::vector<std::string> current;
  DriveOrigin origin = DriveOrigin::HostDefault;
  std::string origin_place;  // the variable, or the mount line's "FILE:LINE"
  // A drive of its own: its folder as the user named it (an argument as typed, the
  // host's current directory), for the words; names on the drive are said below it.
  std::string shown_as;
  // Why DOS never writes on this drive, in words ("D: is a CD-ROM drive in the
  // emulator ..."): a CD-ROM drive (mapped, read only) or a disk image (not mapped: no
  // host folder holds its files). Empty for a drive that is written.
  std::string not_written;
};

// The host side of one open DOS handle. Text reading goes through `buffer`: the host
// file position stands at the buffer's end, the program's position at `buffer_pos`.
// Text lines written wait in `held_text` (the host position stands before them) until
// WriteHeldText writes them as one block.
struct OpenFile {
  host::File host;
  Access access = Access::Read;
  std::vector<char> buffer;
  size_t buffer_pos = 0;
  size_t buffer_len = 0;
  std::optional<uint32_t> stamp;  // packed time given by SetFileTime, applied again at close
  std::string held_text;          // text lines written and not yet on the host
  std::string line;               // a line read across two fills of `buffer` (ReadLineView)
  std::string name;               // the DOS name it was opened by, absolute (for the words)
  std::string host_path;          // the host file it was opened at (for Resume)
  // The host file's position where this side knows it (after the opening, a seek and the
  // text buffer's reads), so that FilePos and a Seek inside the buffer ask the host nothing.
  std::optional<int64_t> host_position;
  bool resting = false;  // the host file let go by Rest until Resume (`host` no file then)
};

// The operations that VIQ_FAULT counts.
enum class Op {
  Open,
  Create,
  Read,
  Write,
  Seek,
  Close,
  Delete,
  Rename,
  Mkdir,
  Chdir,
  Setftime,
  Commit,
  Lock
};
constexpr int kOpCount = 13;

// The call the service is making, noted at its start so that a run-time error raised in
// it (or by its caller looking at its result) can name the operation and the DOS name.
// A handle call notes the handle only: its name is looked up when it is needed.
struct NotedCall {
  Op op = Op::Open;
  int handle = -1;
  std::string name;
};

struct Fault {
  Op op = Op::Open;
  unsigned call = 0;  // counted from 1
  uint16_t number = 0;
};

// Everything the service keeps between calls. Before the first Reset no drive is mapped.
struct State {
  std::array<Drive, kDriveCount> drives;
  int current_drive = 2;                         // 0 A:, 1 B:, 2 C:, ...
  std::vector<std::unique_ptr<OpenFile>> files;  // handle = index + kFirstHandle
  std::vector<Fault> faults;
  std::array<unsigned, kOpCount> calls{};
  std::vector<std::string> drive_notes;   // for people, found while mapping the drives
  std::string drive_rule;                 // the emulator configuration read, and why
  std::vector<std::string> path_folders;  // of the emulator's [autoexec] PATH, DOS names
  bool getmem_fault_set = false;          // VIQ_FAULT held getmem, so Reset must clear it
  unsigned kill_at = 0;                   // VIQ_FAULT's kill:K; 0 for none
  unsigned all_calls = 0;                 // the calls of every operation, for kill:K
  std::vector<host::Lock> locks;          // lock = index + 1; given up by CloseAll
  NotedCall call;
};

constexpr int kFirstHandle = 5;  // 0-4 belong to the standard devices under DOS

// The one state of the service (set up by Reset).
State& S();

// What one typed component of a name is to DOS (platform/dos/dos_name_rules.cpp).
struct ComponentName {
  enum Kind { Invalid, Name, Device };
  Kind kind = Invalid;
  std::string name;  // Name and Device: cut to 8 characters, dot, 3 characters; case kept
};
ComponentName DosComponent(const std::string& typed);
// Whether DOS sees a host entry of this name: a valid 8.3 name as it stands (in any
// case) and no device. Entries with other names do not exist for DOS.
bool VisibleToDos(const std::string& host_name);
// The first byte of `name` that the DOS emulator cannot reach in a name typed at its
// prompt, or nothing when it reaches them all.
std::optional<unsigned char> UnreachableByte(const std::string& name);
// Why a new entry of the DOS name `name` in the host directory `dir` would not be the
// entry DOS then sees, or "" when it would be: a byte the DOS emulator cannot reach in a
// name, or a generated name (PROGRA~1) under which the emulator already shows a host
// entry of that directory that has no 8.3 name ("Program Files").
std::string NotMadeBecause(const std::string& dir, const std::string& name);

// The short names the DOS emulator shows (platform/dos/dos_short_names.cpp).
// Whether `name` has the form of a generated name: a stem, '~', a number, an extension.
bool LooksGenerated(const std::string& name);
// Each host entry of `dir` with the 8.3 name the emulator shows it under, in the host's
// order; `generated` for a name the emulator made (PROGRA~1, VIQ~2).
struct ShownEntry {
  std::string host_name;
  std::string dos_name;
  bool generated = false;
};
std::vector<ShownEntry> NamesShown(const std::string& dir);
// The host entry of `dir` the emulator shows under the generated name `name`, if any;
// `own_entry` is an entry found under that very name on the host, if any. Where both are
// there and differ, a refusal in words instead.
struct ShortNameMatch {
  std::optional<std::string> host_name;
  std::string refusal;
};
ShortNameMatch EntryShownAs(const std::string& dir, const std::string& name,
                            const std::optional<std::string>& own_entry);

// A DOS name resolved against the drives. `error` is 0 when every directory on the way
// exists (and stays inside the drive); the final component may still be missing.
struct Resolved {
  uint16_t error = 0;
  int drive = 0;
  std::string host;      // host path (a missing final component in capitals); empty unnamed
  bool exists = false;   // the final component exists
  bool unnamed = false;  // the final component is no name DOS can create (invalid, device)
  std::vector<std::string> names;  // the host entry names walked, from the drive's root
  host::Entry info;                // of the final component when it exists (links followed)
  // The final component's own entry, a link not followed: its host path (set whenever the
  // walk reached the final component) and whether it is a link.
  std::string own_host;
  bool own_link = false;
  std::optional<host::Kind> own_kind;  // the kind of that own entry, when it exists
  // The drive is one DOS never writes on (a CD-ROM drive of the emulator);
  // `refusal` says so. Every call that writes refuses it with 5.
  bool not_written = false;
  // Why the name is refused although DOS could spell it, in words for the run-time
  // error's line: two host entries that are this one DOS name (error 5), or a new name
  // the DOS emulator would not show as made (unnamed).
  std::string refusal;
};

// The entries of the host directory `dir`, as host::ListDirectory gives them; while a
// KeptNames lives, from the listing kept of it while the directory is the version it was
// listed at (platform/dos/dos_directory_cache.cpp).
bool ListEntries(const std::string& dir, const std::function<void(std::string_view)>& visit);
// This program made (`exists`) or removed the host entry `path`: a kept listing of its
// directory follows the change.
void NoteEntry(const std::string& path, bool exists);
// A change of the host entry `path` that failed part of the way: its directory is listed
// afresh.
void ForgetEntries(const std::string& path);

// Resolves `name` (cut at a NUL byte, as DOS reads an ASCIIZ name).
Resolved Resolve(const std::string& name);
// Resolves `name` for a call that writes there: a drive DOS never writes on ends the call
// with 5 (the words in the resolution's refusal).
Resolved ResolveForWriting(const std::string& name, const Where& where);
// What the name's own entry is in words, when it is no file DOS could hold there: "a FIFO
// (named pipe)", "a device", "a special entry"; with `links` also "a link". "" for a file,
// a directory, a missing name (and a link without `links`).
std::string OddEntryWords(const Resolved& resolved, bool links);

// Reads VIQ_FAULT into the state; a malformed value halts with exit code 2.
void LoadFaults(State& state);
// Counts one call of `op`; ends with the injected run-time error when it is faulted.
void CountCall(Op op, const Where& where);
// How many calls of `op` can be made before the next one that is faulted (a run of them
// counted at once, CountCalls, then stops short of it: the faulted call is made alone).
size_t CallsBeforeFault(Op op);
// Counts `count` calls of `op` that CallsBeforeFault allows.
void CountCalls(Op op, size_t count);
// The DOS number of a host error in an operation of kind `op`.
uint16_t DosError(host::Error error, Op op);
// Writes the text lines the file still holds to the host, as one block; a failing write
// ends with its run-time error, the lines gone. Called before any other operation on the
// handle (and before a commit of the file to disk).
void WriteHeldText(OpenFile& file, const Where& where);
// Notes the call being made (see NotedCall): by a name, or by an open handle.
void NoteCall(Op op, const std::string& name);
void NoteCall(Op op, File file);
// The noted call in words for the run-time error stop (platform::SetCallDescriber).
platform::FailedCall DescribeCall();
// Closes every open host file and forgets the handles.
void CloseAll(State& state);

}  // namespace platform::dos::detail
