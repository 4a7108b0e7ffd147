#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

class MMMablesController;

/// The star rating inputs of one classic game: shots whose explosion sequence had two or more
/// groups, and how far along its track the farthest pusher got, in percent, set on a win.
class MMRankingLevel final {
 public:
  explicit MMRankingLevel(MMMablesController* controller = nullptr) : controller(controller) {}

  MMMablesController* controller;

  std::int32_t ComboExplosive() const { return _comboExplosive; }
  void ComboExplosive(std::int32_t value) { _comboExplosive = value; }
  float PercentPath() const { return _percentPath; }
  void PercentPath(float value) { _percentPath = value; }

  /// 1 to 3 stars: 3 or more combo shots give 3 when no pusher got past half its track, 2
  /// otherwise; 2 combo shots give 2; fewer give 2 within half the track, else 1.
  int GetStar() const;

 private:
  std::int32_t _comboExplosive = 0;
  float _percentPath = 100.0f;
};

}  // namespace ZOLT::MARBLE
