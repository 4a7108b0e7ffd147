#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
}

namespace ZOLT::MARBLE {

/// The map bundle loader: finds track templates by name in the loaded "resourcemap" bundle.
/// While it lives, the level catalogue (MMReadDataJson) takes its track templates from here.
/// One instance for the whole run (kept across scene loads; a second copy removes itself).
class MMLoadResources final : public engine::Component {
 public:
  /// The live instance: found among the loaded objects or made on a new object named
  /// "MMLoadResources". Null without a current engine.
  static MMLoadResources* Instance();
  /// Forgets the instance pointer (tests start clean).
  static void ResetInstanceForTests();

  void Awake() override;
  void OnDestroy() override;

  /// The track template named `name` (MMDownLoadSceneManager::GetMapFromAssetBundle); null
  /// when the map bundle is not loaded or holds no such template.
  const engine::Template* LoadMap(std::string_view name) const;

 private:
  static engine::WeakRef<MMLoadResources> _instance;
};

}  // namespace ZOLT::MARBLE
