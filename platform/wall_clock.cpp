#include "platform/wall_clock.h"

namespace kompendium {

std::tm SystemWallClock::LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace kompendium
