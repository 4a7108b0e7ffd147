#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The map's background: a looping strip of pictures `pageHeight` tall, laid top down, that
/// follows a scroll list's vertical position. Three page images are enough: they are moved
/// to the page in view and its neighbours, page k showing picture k mod the picture count.
///
/// Scene fields: "_pictures" (the strip's pictures in order), "_pages" (the page images,
/// children of this object, anchored at the top), "pageHeight".
class MMMapStrip final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;

  /// Moves the strip to the list's vertical position `y` (content anchored at the top).
  void Follow(float y);
  /// Puts the page images on page `page` and the ones around it.
  void SetPage(int page);
  int page() const { return _page; }

  std::vector<std::shared_ptr<engine::Sprite>> _pictures;
  std::vector<engine::ui::Image*> _pages;
  float pageHeight = 1280.0f;

 private:
  int _page = -1;
};

}  // namespace ZOLT::MARBLE
