// The time of day on the local clock, as a seam so that tests can fix it.
#ifndef KOMPENDIUM_PLATFORM_WALL_CLOCK_H_
#define KOMPENDIUM_PLATFORM_WALL_CLOCK_H_

#include <ctime>

namespace kompendium {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::tm LocalNow() = 0;
};

class SystemWallClock : public WallClock {
 public:
  std::tm LocalNow() override;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_WALL_CLOCK_H_
