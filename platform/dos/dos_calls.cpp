// The call the DOS file services are making, in words for the run-time error stop: which
// operation, on which DOS name, and what the name is at that moment (missing, a
// directory, a read-only file, on a full drive), so that the line for people after the
// report can say what failed.
#include "platform/dos/private/dos_state.h"

namespace platform::dos::detail {

namespace {

const char* Words(Op op) {
  switch (op) {
    case Op::Open:
      return "open";
    case Op::Create:
      return "create";
    case Op::Read:
      return "read";
    case Op::Write:
      return "write";
    case Op::Seek:
      return "seek";
    case Op::Close:
      return "close";
    case Op::Delete:
      return "delete";
    case Op::Rename:
      return "rename";
    case Op::Mkdir:
      return "make directory";
    case Op::Chdir:
      return "change directory";
    case Op::Setftime:
      return "set the date of";
    case Op::Commit:
      return "commit";
    case Op::Lock:
      return "lock";
  }
  return "";
}

}  // namespace

std::string OddEntryWords(const Resolved& resolved, bool links) {
  if (!resolved.own_kind) return "";
  host::Kind kind = *resolved.own_kind;
  // A link that DOS goes through is what it leads to.
  if (kind == host::Kind::Link && !links) {
    if (resolved.error != 0 || !resolved.exists) return "";
    kind = resolved.info.kind;
  }
  switch (kind) {
    case host::Kind::Fifo:
      return EntryWords(EntryKind::Fifo);
    case host::Kind::Device:
      return EntryWords(EntryKind::Device);
    case host::Kind::Other:
      return EntryWords(EntryKind::Other);
    case host::Kind::Link:
      return EntryWords(EntryKind::Link);
    case host::Kind::File:
    case host::Kind::Directory:
      break;
  }
  return "";
}

void NoteCall(Op op, const std::string& name) {
  NotedCall& call = S().call;
  call.op = op;
  call.handle = -1;
  call.name = name;
}

void NoteCall(Op op, File file) {
  NotedCall& call = S().call;
  call.op = op;
  call.handle = file.handle;
  call.name.clear();  // a handle that is not open names nothing
}

platform::FailedCall DescribeCall() {
  State& state = S();
  platform::FailedCall failed;
  failed.operation = Words(state.call.op);
  if (state.call.handle >= 0) {
    const size_t index = static_cast<size_t>(state.call.handle - kFirstHandle);
    if (state.call.handle >= kFirstHandle && index < state.files.size() && state.files[index]) {
      failed.name = state.files[index]->name;
    }
  } else if (!state.call.name.empty()) {
    failed.name = ExpandPath(state.call.name);
  }
  if (failed.name.empty()) return failed;
  failed.shown_name = NameForPeople(failed.name);
  const Resolved resolved = Resolve(failed.name);
  failed.refusal = resolved.refusal;
  // Only the lock refuses a link itself; every other call removes one or goes through it.
  failed.odd_entry = OddEntryWords(resolved, state.call.op == Op::Lock);
  if (resolved.error == 0 && resolved.exists) {
    failed.directory = resolved.info.kind == host::Kind::Directory;
    failed.read_only = resolved.info.kind == host::Kind::File && resolved.info.read_only;
  }
  failed.disk_full = FreeSpace(resolved.drive + 1) == 0;
  return failed;
}

}  // namespace platform::dos::detail
