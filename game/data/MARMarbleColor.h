#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// Colour of a marble's data record, used by every gameplay comparison. The numbers differ from
/// UIColor's (level data and sprite index); UIConvert maps between the two.
enum class MARMarbleColor : std::int32_t {
  Unknown = 0,
  Red = 1,
  Orange = 2,
  Yellow = 3,
  Green = 4,
  Blue = 5,
  Indigo = 6,
  Violet = 7,
  UniColor = 8,
  Destroy = 9,
  Boom = 10,
};

}  // namespace ZOLT::MARBLE
