/*
 * Fills list holders with rows as they come within reach of the viewport and hides the rows of
 * those that leave it. A row is made once and afterwards only switched on or off.
 */
#include "game/map/MMLazyRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace ZOLT::MARBLE {

void MMLazyRows::Init(engine::ui::RectTransform* viewport,
                      std::vector<engine::ui::RectTransform*> holders, MakeRow makeRow) {
  _viewport = viewport;
  _holders = std::move(holders);
  // Must stay the same length as the holder list, since both are read with one index.
  _made.assign(_holders.size(), false);
  _makeRow = std::move(makeRow);
  Refresh();
}

bool MMLazyRows::made(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < _made.size() &&
         _made[static_cast<std::size_t>(index)];
}

void MMLazyRows::LateUpdate() {
  Refresh();
}

void MMLazyRows::Refresh() {
  if (!_viewport || !_makeRow) return;
  const engine::ui::UiRect view = _viewport->screenRect();
  const float reach = view.size().y;
  // A view from 0 to 800 reaches from -800 to 1600, so a holder spanning 1500 to 1700 already
  // counts as near.
  const float low = view.min.y - reach;
  const float high = view.max.y + reach;
  const int count = static_cast<int>(_holders.size());
  for (int i = 0; i < count; ++i) {
    engine::ui::RectTransform* holder = _holders[static_cast<std::size_t>(i)];
    if (!holder) continue;
    const engine::ui::UiRect r = holder->screenRect();
    const bool near = r.max.y >= low && r.min.y <= high;
    if (near && !_made[static_cast<std::size_t>(i)]) {
      // Marked before the call, so the holder is not asked again even if the maker adds nothing.
      _made[static_cast<std::size_t>(i)] = true;
      _makeRow(i, count, holder->transform());
    }
    // Only the children are switched; the holder itself is left alone and goes on being measured.
    for (engine::Transform* row : holder->transform().children()) {
      if (row->gameObject().activeSelf() != near) row->gameObject().SetActive(near);
    }
  }
}

}  // namespace ZOLT::MARBLE
