/*
 * Keeps one set of marble sprites alive across scene loads and hands them out by colour number.
 * Awake decides which copy stays and remembers it with its engine in two static pointers; Instance
 * answers from them, searching the objects only when they do not apply, and OnDestroy clears them.
 */
#include "game/data/MMResouces.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace ZOLT::MARBLE {

MMResouces* MMResouces::s_kept = nullptr;
const engine::Engine* MMResouces::s_keptEngine = nullptr;

MMResouces* MMResouces::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  const engine::Engine& current = engine::Engine::Current();
  // The engine is compared too, so a pointer remembered under another engine is not used.
  if (s_kept != nullptr && s_keptEngine == &current && !s_kept->gameObject().isDestroyed()) {
    return s_kept;
  }
  // A copy not awoken yet (its object switched off) is still found.
  return current.FindObjectOfType<MMResouces>(true);
}

void MMResouces::Bind(engine::Fields& f) {
  f("UIMarbles", UIMarbles);
}

void MMResouces::Awake() {
  for (MMResouces* other : engine().FindObjectsOfType<MMResouces>(true)) {
    // A sceneHandle of -1 marks a copy that is already kept, so the newcomer gives way.
    if (other != this && other->gameObject().sceneHandle() == -1) {
      engine::log::Warn("[MMResouces] - [Awake] - '{}' is a second copy; removing it",
                        gameObject().name());
      engine().Destroy(*this);
      return;
    }
  }
  engine().DontDestroyOnLoad(gameObject());
  if (s_kept == nullptr || s_keptEngine != &engine()) {
    s_kept = this;
    s_keptEngine = &engine();
  }
}

void MMResouces::OnDestroy() {
  // A removed second copy must not clear the kept one's pointers.
  if (s_kept != this) return;
  s_kept = nullptr;
  s_keptEngine = nullptr;
}

std::shared_ptr<engine::Sprite> MMResouces::GetUIMarble(UIColor color) const {
  const auto index = static_cast<std::size_t>(color);
  if (static_cast<int>(color) < 0 || index >= UIMarbles.size()) return nullptr;
  return UIMarbles[index];
}

}  // namespace ZOLT::MARBLE
