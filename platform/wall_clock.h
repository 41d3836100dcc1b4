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

// For tests: `start_s` (seconds since 1970, read as UTC), then `step_s`
// seconds later at each reading.
class SteppingWallClock : public WallClock {
 public:
  SteppingWallClock(std::time_t start_s, int step_s)
      : next_s_(start_s), step_s_(step_s) {}
  std::tm LocalNow() override;

 private:
  std::time_t next_s_;
  int step_s_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_WALL_CLOCK_H_
