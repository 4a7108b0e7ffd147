/*
 * Finds the picture list through its scene tag and hands out sprites by number, with null standing
 * for no engine, no tagged object, no list component on that object, or a number outside the list.
 */
#include "game/data/MMListAllMapKind.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace ZOLT::MARBLE {

MMListAllMapKind* MMListAllMapKind::FindTagged() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::GameObject* tagged = engine::Engine::Current().FindWithTag(kTag);
  return tagged ? tagged->GetComponent<MMListAllMapKind>() : nullptr;
}

void MMListAllMapKind::Bind(engine::Fields& f) {
  f("_allMapKind", _allMapKind);
}

std::shared_ptr<engine::Sprite> MMListAllMapKind::GetMapKind(int number) const {
  if (number < 0 || static_cast<std::size_t>(number) >= _allMapKind.size()) return nullptr;
  return _allMapKind[static_cast<std::size_t>(number)];
}

}  // namespace ZOLT::MARBLE
