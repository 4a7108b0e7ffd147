/*
 * Links the level catalogue to the map bundle through a lookup installed while the loader is
 * awake. Awake first claims `_instance`, and a copy that fails the claim installs nothing. A
 * lookup by the catalogue then runs through Instance() to LoadMap, until OnDestroy of the claimed
 * instance takes the function out again.
 */
#include "game/content/MMLoadResources.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/RunLongInstance.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/data/MMReadDataJson.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMLoadResources> MMLoadResources::_instance;

MMLoadResources* MMLoadResources::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  // A live pointer that belongs to another engine fails this test and falls through to the search.
  if (MMLoadResources* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (auto* found = eng.FindObjectOfType<MMLoadResources>(true)) {
    _instance = found;
    return found;
  }
  engine::GameObject& obj = eng.CreateObject("MMLoadResources");
  return &obj.AddComponent<MMLoadResources>();
}

void MMLoadResources::ResetInstanceForTests() {
  _instance = nullptr;
}

void MMLoadResources::Awake() {
  if (!ClaimRunLongInstance(*this, _instance, "MMLoadResources")) return;
  if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) {
    catalogue->SetMapTemplateLookup([](const std::string& name) -> const engine::Template* {
      // Resolved at each call instead of capturing `this`, so the stored function holds no pointer
      // to a destroyed loader.
      const MMLoadResources* loader = MMLoadResources::Instance();
      return loader ? loader->LoadMap(name) : nullptr;
    });
  }
}

void MMLoadResources::OnDestroy() {
  if (_instance.get() != this) return;
  _instance = nullptr;
  // Back to the catalogue's own lookup; nothing would answer for this loader any more.
  if (auto* catalogue = engine().FindObjectOfType<MMReadDataJson>(true)) {
    catalogue->SetMapTemplateLookup({});
  }
}

const engine::Template* MMLoadResources::LoadMap(std::string_view name) const {
  return MMDownLoadSceneManager::GetMapFromAssetBundle(name);
}

}  // namespace ZOLT::MARBLE
