#include "game/data/MMResouces.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace ZOLT::MARBLE {

MMResouces* MMResouces::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  return engine::Engine::Current().FindObjectOfType<MMResouces>(true);
}

void MMResouces::Bind(engine::Fields& f) {
  f("UIMarbles", UIMarbles);
}

void MMResouces::Awake() {
  for (MMResouces* other : engine().FindObjectsOfType<MMResouces>(true)) {
    if (other != this && other->gameObject().sceneHandle() == -1) {
      engine::log::Warn("[MMResouces] - [Awake] - '{}' is a second copy; removing it",
                        gameObject().name());
      engine().Destroy(*this);
      return;
    }
  }
  engine().DontDestroyOnLoad(gameObject());
}

std::shared_ptr<engine::Sprite> MMResouces::GetUIMarble(UIColor color) const {
  const auto index = static_cast<std::size_t>(color);
  if (static_cast<int>(color) < 0 || index >= UIMarbles.size()) return nullptr;
  return UIMarbles[index];
}

}  // namespace ZOLT::MARBLE
