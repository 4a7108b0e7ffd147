#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// Makes the rows of a long list only when their holders come near the view: each frame it
/// asks for the row of every holder within one view height of the viewport that has none
/// yet, and shows only the made rows near the view (far rows cost nothing to draw).
class MMLazyRows final : public engine::Component {
 public:
  /// Makes the row of holder `index` of `count` under `holder`.
  using MakeRow = std::function<void(int index, int count, engine::Transform& holder)>;

  /// Starts watching `holders` inside `viewport`; forgets earlier holders.
  void Init(engine::ui::RectTransform* viewport, std::vector<engine::ui::RectTransform*> holders,
            MakeRow makeRow);
  void LateUpdate() override;
  /// Makes the rows now in reach (also called each frame).
  void Refresh();

  /// Whether holder `index` has been asked for its row.
  bool made(int index) const;

 private:
  engine::ui::RectTransform* _viewport = nullptr;
  std::vector<engine::ui::RectTransform*> _holders;
  std::vector<bool> _made;
  MakeRow _makeRow;
};

}  // namespace ZOLT::MARBLE
