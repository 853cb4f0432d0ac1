// Fault injection for the DOS file services (VIQ_FAULT), and the DOS numbers of host
// errors (platform/host/host_files.h gives their kinds).
//
// VIQ_FAULT=OP:K[:N],... makes the K-th call of OP fail with DOS error N. Calls are
// counted as the programs make them, so a test can reach every failure path of a
// program from outside without a broken disk. A faulted call fails before it touches
// the host. `getmem:K` is passed on to the heap, whose K-th block then cannot be had.
// `kill:K` ends the program at once before the K-th call of any operation, as a kill does
// (exit code 137, nothing closed or flushed, no word written): a test then sees what a
// kill at that moment leaves on the disk.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/heap.h"
#include "platform/core/stop.h"
#include "platform/dos/private/dos_state.h"
#include "platform/host/environment.h"

namespace platform::dos::detail {

namespace {

struct OpInfo {
  std::string_view name;
  Op op;
  uint16_t natural;  // the number a real failure of this kind most often gives
};

constexpr OpInfo kOps[kOpCount] = {
    {"open", Op::Open, 2},     {"create", Op::Create, 5},     {"read", Op::Read, 100},
    {"write", Op::Write, 101}, {"seek", Op::Seek, 100},       {"close", Op::Close, 103},
    {"delete", Op::Delete, 2}, {"rename", Op::Rename, 5},     {"mkdir", Op::Mkdir, 5},
    {"chdir", Op::Chdir, 3},   {"setftime", Op::Setftime, 5}, {"commit", Op::Commit, 101},
    {"lock", Op::Lock, 33},
};

[[noreturn]] void Usage(const std::string& why) {
  throw Halt{2, "VIQ_FAULT: " + why};
}

// A decimal number from 1 to `limit`, or nothing.
std::optional<unsigned long> Number(std::string_view text, unsigned long limit) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value == 0 || value > limit) return std::nullopt;
  return value;
}

void ParseOne(State& state, std::string_view item) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (true) {
    size_t colon = item.find(':', at);
    fields.push_back(item.substr(at, colon == std::string_view::npos ? colon : colon - at));
    if (colon == std::string_view::npos) break;
    at = colon + 1;
  }
  std::string shown(item);
  if (fields.size() < 2 || fields.size() > 3) Usage("expected OP:K[:N], got \"" + shown + "\"");
  std::optional<unsigned long> call = Number(fields[1], 0xFFFFFFFFul);
  if (!call) Usage("call number must be 1 or more in \"" + shown + "\"");
  if (fields[0] == "kill") {
    if (fields.size() == 3) Usage("kill takes no error number, got \"" + shown + "\"");
    state.kill_at = static_cast<unsigned>(*call);
    return;
  }
  if (fields[0] == "getmem") {
    if (fields.size() == 3) Usage("getmem always fails with 203, got \"" + shown + "\"");
    heap::FailGetMem(static_cast<unsigned>(*call));
    state.getmem_fault_set = true;
    return;
  }
  for (const OpInfo& info : kOps) {
    if (info.name != fields[0]) continue;
    Fault fault{info.op, static_cast<unsigned>(*call), info.natural};
    if (fields.size() == 3) {
      std::optional<unsigned long> number = Number(fields[2], 0xFFFF);
      if (!number) Usage("error number must be 1 to 65535 in \"" + shown + "\"");
      fault.number = static_cast<uint16_t>(*number);
    }
    state.faults.push_back(fault);
    return;
  }
  std::string known;
  for (const OpInfo& info : kOps) known += std::string(info.name) + ", ";
  Usage("unknown operation " + std::string(fields[0]) + "; OP is one of " + known +
        "getmem or kill");
}

}  // namespace

void LoadFaults(State& state) {
  state.faults.clear();
  state.calls = {};
  state.kill_at = 0;
  state.all_calls = 0;
  if (state.getmem_fault_set) {
    heap::FailGetMem(0);  // the heap fault came from an earlier VIQ_FAULT
    state.getmem_fault_set = false;
  }
  const std::optional<std::string> value = environment::Get("VIQ_FAULT");
  if (!value) return;
  std::string_view text(*value);
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = text.substr(at, comma - at);
    if (!item.empty()) ParseOne(state, item);
    at = comma + 1;
  }
}

void CountCall(Op op, const Where& where) {
  State& state = S();
  // The exit code a shell gives a program killed by signal 9.
  constexpr int kKilled = 137;
  if (state.kill_at != 0 && ++state.all_calls == state.kill_at) std::_Exit(kKilled);
  unsigned count = ++state.calls[static_cast<int>(op)];
  for (const Fault& fault : state.faults) {
    if (fault.op == op && fault.call == count) RunError(fault.number, where);
  }
}

size_t CallsBeforeFault(Op op) {
  const State& state = S();
  // A kill counts the calls of every operation in the order they are made: every call is
  // then made alone, in that order.
  if (state.kill_at != 0) return 0;
  const unsigned count = state.calls[static_cast<int>(op)];
  size_t most = SIZE_MAX;
  for (const Fault& fault : state.faults) {
    if (fault.op == op && fault.call > count) most = std::min<size_t>(most, fault.call - count - 1);
  }
  return most;
}

void CountCalls(Op op, size_t count) {
  State& state = S();
  state.calls[static_cast<int>(op)] += static_cast<unsigned>(count);
  state.all_calls += static_cast<unsigned>(count);
}

uint16_t DosError(host::Error error, Op op) {
  switch (error) {
    case host::Error::NotFound:
      return op == Op::Chdir ? 3 : 2;
    case host::Error::PathNotFound:
      return 3;
    case host::Error::TooManyOpen:
      return 4;  // too many open files
    case host::Error::Denied:
      return 5;
    case host::Error::NotSameDevice:
      return 17;  // not the same device
    case host::Error::DiskFull:
      return 101;
    case host::Error::BadHandle:
      return 103;
    case host::Error::Locked:
      return 33;  // lock violation
    case host::Error::None:
    case host::Error::Other:
      break;
  }
  switch (op) {
    case Op::Read:
    case Op::Seek:
      return 100;
    case Op::Write:
    case Op::Close:
      return 101;
    default:
      return 5;
  }
}

}  // namespace platform::dos::detail

namespace platform::dos {

std::vector<FaultOperation> FaultOperations() {
  std::vector<FaultOperation> operations;
  for (const detail::OpInfo& info : detail::kOps) operations.push_back({info.name, info.natural});
  return operations;
}

}  // namespace platform::dos
