#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// The look of a level button on the map: played, locked, or the next level to play.
enum class MMEnumButton : std::int32_t { Success = 0, Gray = 1, Orange = 2 };

/// Passed when a level button picks its map-kind picture; it does not change the picture.
enum class KEY_MAPKIND : std::int32_t { adventure = 0, level = 1 };

}  // namespace ZOLT::MARBLE
