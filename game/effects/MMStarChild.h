#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

enum class MMEnumStar : std::int32_t { ZeroStar = 0, OneStar = 1, TwoStar = 2, ThreeStar = 3 };

/// The star strip of a level button on the map.
///
/// Scene fields: "_starContainer" (image; the object's own when not set), the pictures
/// "_0star", "_1star", "_2star", "_3star".
class MMStarChild final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// Shows or hides the strip.
  void Show(bool on);
  /// Shows the picture of `star` (any count other than 1 to 3 shows the zero-star picture)
  /// and remembers it in `sprite`.
  void ChangeStarContainer(MMEnumStar star);

  engine::ui::Image* _starContainer = nullptr;
  std::shared_ptr<engine::Sprite> _0star;
  std::shared_ptr<engine::Sprite> _1star;
  std::shared_ptr<engine::Sprite> _2star;
  std::shared_ptr<engine::Sprite> _3star;
  std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace ZOLT::MARBLE
