#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class Template;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace ZOLT::MARBLE {

class MMSellectContant;

/// The page list: a vertical stack of pages of ten level buttons (levels / 10 pages; a rest
/// of fewer than ten levels gets no page), made as they scroll near, with only the pages
/// around the one in view shown.
///
/// Pages are `sizeHight` tall (915) and laid top down in `rectContent` (anchored at the top);
/// page k holds levels 10 k .. 10 k + 9, its first five buttons the even ones.
///
/// Scene fields: "Anim", "_PanelSelectLevel", "pnlSelectLevels" (page template),
/// "rectContent", "sizeHight".
class MMPopupMap final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// Makes the pages up to the one after the highest level's.
  void Start() override;
  /// Makes and shows pages as the content scrolls.
  void Update() override;

  /// Makes pages until `_pageCurrent` reaches `p` (or every page exists).
  void CreatePages(int p);
  /// Shows the pages near page `p` (numbered from 1) and hides the others.
  void ShowNearPages(int p);
  /// The page in view for a content position.
  int PageInView(float contentY) const;

  const std::vector<MMSellectContant*>& pages() const { return _contentSelectLevels; }
  int sumPages() const { return _sumPageLoading; }

  engine::Animator* Anim = nullptr;
  engine::GameObject* _PanelSelectLevel = nullptr;
  const engine::Template* pnlSelectLevels = nullptr;
  engine::ui::RectTransform* rectContent = nullptr;
  float sizeHight = 915.0f;

 private:
  void _FillPage(MMSellectContant& page, int k);

  std::int32_t _pageNumber = 0;
  std::vector<MMSellectContant*> _contentSelectLevels;
  std::int32_t _sumPageLoading = 0;
  std::int32_t _pageCurrent = 0;
  std::int32_t pos = 0;
  float _scrollValue = 0.0f;
  std::int32_t _pageMap = 0;
  engine::Vec2 _startValue{0.0f};
  std::int32_t page = 1;
  bool _made = false;
};

}  // namespace ZOLT::MARBLE
