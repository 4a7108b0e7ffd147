#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Template;
class Transform;
namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMLazyRows;
class MMMapStrip;

/// The row list: every level on rows of three, top down from level 1, in a vertical scroll
/// view, with one empty row at the end. Rows are made as their holders come near the view
/// (MMLazyRows); the background strip follows the scroll. When shown it scrolls to the row
/// of the highest unlocked level.
///
/// `content` is anchored at the top of the viewport (the first child of `_scrollRect`'s
/// object, else its own rectangle); holder i lies `_sizeChild` × i below its top.
///
/// Scene fields: "_oSelectG" (row template, an MMSelectChild), "_oBottle" (row holder
/// template), "_scrollRect", "uI_ScrollRect", "uI_InfiniteScroll", "_sizeChild" (row
/// height), "content", "_div" (buttons per row).
class MMScrollView final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// Makes the holders (once), links the lazy rows and the strip, scrolls to the highest level.
  void OnEnable() override;
  /// Nudges the content 5 units down in 0.1 s.
  void Start() override;
  /// Keeps the strip at the list's vertical position.
  void LateUpdate() override;

  /// Makes row `indext` of `maxIndext` holders under `parent` (nothing for the last, empty
  /// holder); the last row of levels shows only its `_div - exits` first buttons.
  void InstanceButton(int indext, int maxIndext, engine::Transform& parent);
  /// The content position that shows the highest level's row.
  float ScrollTarget(int highest) const;

  int rows() const { return _sumLoading; }
  int levels() const { return _sumLevel; }
  int missing() const { return exits; }
  float contentHeight() const { return size; }

  const engine::Template* _oSelectG = nullptr;
  const engine::Template* _oBottle = nullptr;
  engine::ui::ScrollRect* _scrollRect = nullptr;
  MMLazyRows* uI_ScrollRect = nullptr;
  MMMapStrip* uI_InfiniteScroll = nullptr;
  float _sizeChild = 300.0f;
  engine::ui::RectTransform* content = nullptr;
  std::int32_t _div = 3;

 private:
  engine::Sequence _SettleScroll(float y);
  engine::Sequence _Nudge();
  float _ViewHalfHeight() const;

  std::int32_t _sumLoading = 0;
  std::int32_t _sumLevel = 400;
  std::int32_t exits = 0;
  float size = 0.0f;
  std::vector<engine::ui::RectTransform*> _holders;
};

}  // namespace ZOLT::MARBLE
