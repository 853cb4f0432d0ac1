// The installation's lock: a hold that never ended (a run stopped inside it, as a test
// that fails there) is forgotten by the reset, so the next writer holds the host's lock
// for real instead of believing it still does.
#include "product/list_lock.h"

#include <new>

#include "tests/product/dos_drive.h"

namespace {

namespace dos = platform::dos;
using product_test::kProgramDir;

class ListLockTest : public product_test::DosDrive {
 protected:
  // Whether another taker finds the lock free now (and gives it back at once).
  bool FreeForAnother() {
    dos::Lock other;
    if (!dos::TakeLock(std::string(kProgramDir) + product::kLockName, 0, other)) return false;
    dos::ReleaseLock(other);
    return true;
  }
};

TEST_F(ListLockTest, AHoldThatNeverEndedIsForgottenByTheReset) {
  const std::string list = std::string(kProgramDir) + "VIQ_VIEW.DAT";
  // Left held: its end never comes, as when a run is stopped and the platform set back
  // (made in place, never ended).
  alignas(product::ListLock) unsigned char abandoned[sizeof(product::ListLock)];
  new (abandoned) product::ListLock(kProgramDir, list);
  EXPECT_FALSE(FreeForAnother());
  dos::Reset();  // gives the host's lock up with every open file
  product::ResetListLock();
  EXPECT_TRUE(FreeForAnother());
  {
    const product::ListLock writer(kProgramDir, list);
    EXPECT_FALSE(FreeForAnother()) << "the next writer holds the host's lock itself";
  }
  EXPECT_TRUE(FreeForAnother());
}

}  // namespace
