// Environment variables changed for one test and given back afterwards: each variable the
// test sets or unsets through this object gets back the value it had before (or stays
// unset), on Restore or at the object's end, however the test ended.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/host/environment.h"

namespace test_support {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() { Restore(); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    platform::environment::Set(name, value);
  }

  void Unset(const std::string& name) {
    Remember(name);
    platform::environment::Unset(name);
  }

  // Gives every variable changed so far its value from before; later changes are
  // remembered afresh.
  void Restore() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        platform::environment::Set(name, *value);
      } else {
        platform::environment::Unset(name);
      }
    }
    saved_.clear();
  }

 private:
  void Remember(const std::string& name) {
    if (!saved_.contains(name)) saved_[name] = platform::environment::Get(name);
  }

  std::map<std::string, std::optional<std::string>> saved_;  // the value before the first change
};

}  // namespace test_support
