#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// Sound ids of the sound player (MMSound::PlayEffect). BACKGROUND names the music source and
/// plays nothing as an effect.
enum class MUSIC : std::int32_t {
  BACKGROUND = 0,
  STARTGAME = 1,
  SHOOTING = 2,
  COLLISION = 3,
  ITEM = 4,
  WIN = 5,
  LOSE = 6,
  BUTTON = 7,
  CHANGEMARBLE = 8,
  BONUS = 9,
  MASCOT = 10,
  BOOM = 11,
  HOLE = 12,
};

}  // namespace ZOLT::MARBLE
