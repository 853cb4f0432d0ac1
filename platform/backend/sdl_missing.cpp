// Built when the build is configured without the window (-DVIQ_WITH_SDL=OFF; where SDL2
// is missing the configure stops and says so): MakeSdl makes no window, so VIQCFG runs
// headless whatever VIQ_VIDEO says.
#include "platform/backend/backend.h"

namespace platform::backend {

std::unique_ptr<Backend> MakeSdl(const WindowOptions&) {
  return nullptr;
}

}  // namespace platform::backend
