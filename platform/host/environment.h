// The process's environment variables, as the host keeps them. Names and values are
// byte strings; on POSIX they are passed to the host as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::environment {

// The value of `name`; nullopt when it is not set (an empty value is a value).
std::optional<std::string> Get(const std::string& name);

// Sets `name` to `value` for this process and the programs it starts from now on.
void Set(const std::string& name, const std::string& value);

// Removes `name`; nothing happens when it is not set.
void Unset(const std::string& name);

// Every variable of this process as "NAME=VALUE", in the host's order.
std::vector<std::string> All();

}  // namespace platform::environment
