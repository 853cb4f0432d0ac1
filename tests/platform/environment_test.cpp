// The environment seam and the tests' scoped environment: an empty value is a value, and
// whatever a test sets or unsets is given back as it was.
#include "platform/host/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/scoped_environment.h"

namespace {

namespace environment = platform::environment;

// Looks for a whole "NAME=value" entry, so a match proves the name and the value together.
bool Listed(const std::string& entry) {
  const std::vector<std::string> all = environment::All();
  return std::find(all.begin(), all.end(), entry) != all.end();
}

TEST(Environment, SetGetUnsetAndTheWholeList) {
  test_support::ScopedEnvironment scope;
  // The value holds an equals sign and a space, so a lookup that cut it at either would fail
  // below.
  scope.Set("VIQ_ENV_TEST", "a=b c");
  EXPECT_EQ(environment::Get("VIQ_ENV_TEST"), "a=b c");
  EXPECT_TRUE(Listed("VIQ_ENV_TEST=a=b c"));
  scope.Set("VIQ_ENV_TEST", "");
  EXPECT_EQ(environment::Get("VIQ_ENV_TEST"), "") << "expected an empty value to be a value";
  scope.Unset("VIQ_ENV_TEST");
  EXPECT_EQ(environment::Get("VIQ_ENV_TEST"), std::nullopt);
  // The empty value set above would show as exactly this entry if unsetting merely blanked the
  // variable.
  EXPECT_FALSE(Listed("VIQ_ENV_TEST="));
  EXPECT_NO_THROW(environment::Unset("VIQ_ENV_TEST")) << "expected unsetting twice to be fine";
}

TEST(Environment, AScopeGivesBackWhatWasThere) {
  // Both starting states are set directly, outside any scope, so the scope meets one variable that
  // exists and one that doesn't.
  environment::Set("VIQ_ENV_KEPT", "before");
  environment::Unset("VIQ_ENV_ABSENT");
  {
    test_support::ScopedEnvironment scope;
    scope.Set("VIQ_ENV_KEPT", "first");
    // A second Set must not replace the remembered "before" with "first".
    scope.Set("VIQ_ENV_KEPT", "second");
    scope.Set("VIQ_ENV_ABSENT", "now here");
    EXPECT_EQ(environment::Get("VIQ_ENV_KEPT"), "second");
    scope.Restore();
    EXPECT_EQ(environment::Get("VIQ_ENV_KEPT"), "before") << "expected the value from before";
    EXPECT_EQ(environment::Get("VIQ_ENV_ABSENT"), std::nullopt) << "expected it unset again";
    // The scope stays usable after Restore: this change has to be undone by its destructor.
    scope.Unset("VIQ_ENV_KEPT");
    EXPECT_EQ(environment::Get("VIQ_ENV_KEPT"), std::nullopt);
  }
  EXPECT_EQ(environment::Get("VIQ_ENV_KEPT"), "before")
      << "expected the value back at the scope's end";
  // No scope covers the direct Set above, so the test clears it itself.
  environment::Unset("VIQ_ENV_KEPT");
}

}  // namespace
