/*
 * Hands consecutive levels to a row's buttons and hides those past the count, so a short row can
 * use the full row's template.
 */
#include "game/map/MMSelectChild.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/map/MMMapChild.h"

namespace ZOLT::MARBLE {

void MMSelectChild::Bind(engine::Fields& f) {
  f("_lsChild", _lsChild);
}

void MMSelectChild::SetLevels(int first, int count) {
  _countChild = 0;
  for (std::size_t i = 0; i < _lsChild.size(); ++i) {
    MMMapChild* child = _lsChild[i];
    if (!child) continue;
    const bool used = static_cast<int>(i) < count;
    child->gameObject().SetActive(used);
    if (!used) continue;
    // OnStart sets the button up from its level, so the level goes in first.
    child->Level(first + static_cast<int>(i));
    child->OnStart();
    ++_countChild;
  }
}

}  // namespace ZOLT::MARBLE
