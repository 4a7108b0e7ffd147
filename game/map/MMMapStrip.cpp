/*
 * Keeps a few page images lying under a scrolling list, moving them along as the page in view
 * changes. Follow copies the list's position to the strip and derives a page from it; SetPage
 * places the images and picks their sprites.
 */
#include "game/map/MMMapStrip.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ZOLT::MARBLE {

void MMMapStrip::Bind(engine::Fields& f) {
  f("_pictures", _pictures);
  f("_pages", _pages);
  f("pageHeight", pageHeight);
}

void MMMapStrip::Follow(float y) {
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
    const engine::Vec2 at = rect->anchoredPosition();
    if (at.y != y) rect->SetAnchoredPosition({at.x, y});
  }
  if (pageHeight > 0.0f) SetPage(static_cast<int>(std::floor(y / pageHeight)));
}

void MMMapStrip::SetPage(int page) {
  if (page < 0) page = 0;
  // `_page` starts at -1 and `page` is at least 0 here, so the first call lays the images out.
  if (page == _page) return;
  _page = page;
  // Three images on page 2 cover pages 1, 2 and 3; page 0 has nothing above it, so it starts at 0.
  const int first = page > 0 ? page - 1 : 0;
  const int pictures = static_cast<int>(_pictures.size());
  for (std::size_t i = 0; i < _pages.size(); ++i) {
    engine::ui::Image* image = _pages[i];
    if (!image) continue;
    const int k = first + static_cast<int>(i);
    if (auto* rect = image->GetComponent<engine::ui::RectTransform>()) {
      rect->SetAnchoredPosition({0.0f, -pageHeight * static_cast<float>(k)});
    }
    if (pictures > 0) image->SetSprite(_pictures[static_cast<std::size_t>(k % pictures)]);
  }
}

}  // namespace ZOLT::MARBLE
