#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// Colour of a marble as stored in level data. The value also indexes the marble sprite list
/// (`MMResouces::UIMarbles`), so the numbers are fixed. RED..VIOLET are the basic colours.
enum class UIColor : std::int32_t {
  RED = 0,
  ORANGE = 1,
  YELLOW = 2,
  GREEN = 3,
  BLUE = 4,
  INDIGO = 5,
  VIOLET = 6,
  BOOM = 7,
  DESTROY = 8,
  UNICOLOR = 9,
  UNKNOWN = 10,
};

}  // namespace ZOLT::MARBLE
