#pragma once

#include <cstdint>

#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// One marble's logical record: a process-unique number and a colour, fixed once made.
/// Plain value type; two records are the same marble when number and colour are both equal.
class MARMarble final {
 public:
  static constexpr std::int32_t InvalidIndex = -1;

  /// An unnumbered placeholder (`InvalidIndex`, `Unknown`); takes no number from the counter.
  MARMarble() = default;
  /// A new record of `color` with the next number of the class-wide counter.
  explicit MARMarble(MARMarbleColor color);

  std::int32_t Index() const { return _index; }
  MARMarbleColor ColorIndex() const { return _color; }

  /// Colour match as the controller's gap and touch tests see it: never with `Unknown`; a
  /// `UniColor` on either side matches anything else. (Collections group by plain colour equality
  /// instead.)
  bool IsSameColor(const MARMarble& other) const;

  bool operator==(const MARMarble& other) const {
    return _index == other._index && _color == other._color;
  }
  bool operator!=(const MARMarble& other) const { return !(*this == other); }

 private:
  // Starts at 0 with the process and is never reset, so numbers are never reused.
  static std::int32_t _IndexCounter;

  std::int32_t _index = InvalidIndex;
  MARMarbleColor _color = MARMarbleColor::Unknown;
};

}  // namespace ZOLT::MARBLE
