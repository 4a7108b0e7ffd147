#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// What a gold purchase in the shop buys.
enum class BuyItem : std::int32_t {
  BuyHeart = 0,
  BuyDestroy = 1,
  BuyBoom = 2,
};

}  // namespace ZOLT::MARBLE
