/*
 * Supplies broken-down times from the system clock or from a fixed, stepping sequence.
 */
#include "platform/wall_clock.h"

namespace kompendium {

std::tm SystemWallClock::LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::tm SteppingWallClock::LocalNow() {
  std::tm time{};
  // UTC keeps the result independent of the machine's time zone.
  gmtime_r(&next_s_, &time);
  next_s_ += step_s_;
  return time;
}

}  // namespace kompendium
