#pragma once

#include <cstdint>

#include "engine/core/GameClock.h"

namespace engine {

/// The local wall clock, in ticks of 100 ns since 0001-01-01 00:00 local time.
/// Lives refill, daily rewards and spin timers read it, so tests replace it.
class LocalClock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  virtual ~LocalClock() = default;
  virtual std::int64_t NowTicks() const = 0;
};

/// The machine's clock in its local time zone.
class SystemLocalClock final : public LocalClock {
 public:
  std::int64_t NowTicks() const override;
};

/// A clock that stands still until moved.
class FakeLocalClock final : public LocalClock {
 public:
  explicit FakeLocalClock(std::int64_t ticks = 0) : ticks_(ticks) {}
  std::int64_t NowTicks() const override { return ticks_; }
  void Set(std::int64_t ticks) { ticks_ = ticks; }
  void AdvanceSeconds(double seconds) {
    ticks_ += static_cast<std::int64_t>(seconds * kTicksPerSecond);
  }

 private:
  std::int64_t ticks_;
};

/// A clock set to a chosen moment when the run starts, going on with the run's real time
/// (exactly 1/60 s a frame on the headless backend), so a run can be placed on any day.
class SetLocalClock final : public LocalClock {
 public:
  SetLocalClock(std::int64_t startTicks, const GameClock& runClock)
      : startTicks_(startTicks), runClock_(runClock) {}
  std::int64_t NowTicks() const override {
    return startTicks_ + runClock_.realNanos() / (GameClock::kSecond / kTicksPerSecond);
  }

 private:
  std::int64_t startTicks_;
  const GameClock& runClock_;
};

/// Ticks of a civil date and time (proleptic Gregorian calendar).
std::int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0);

struct CivilTime {
  int year, month, day, hour, minute, second;
  int dayOfWeek;  // 0 = Sunday
};
CivilTime DateFromTicks(std::int64_t ticks);

}  // namespace engine
