#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZOLT::MARBLE {

class MMLevel;

/// The façade the game controllers ask for level counts and level records; it answers from
/// the level catalogue (MMReadDataJson). One instance per process, kept across scene loads.
class MMLevelManager final : public engine::Component {
 public:
  /// The live instance: found among the loaded objects or made on a new object named
  /// "MMLevelManager". Null without a current engine and once the application is quitting
  /// (Engine::Quit asked, or the quit event received), so nothing is made during shut-down.
  static MMLevelManager* Instance();
  /// Forgets the instance and the quitting mark (tests start clean).
  static void ResetInstanceForTests();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  /// The catalogue's level count (classic and adventure levels are one list).
  int MainLevelsCount() const;
  int AdventureLevelsCount() const;
  /// The level record of level `index`; null when `index` is negative or not below the count,
  /// or when the catalogue cannot build the record.
  MMLevel* GetMainLevelData(int index) const;
  MMLevel* GetAdventureLevelData(int index) const;

 private:
  static engine::WeakRef<MMLevelManager> _instance;
  static bool _applicationIsQuitting;
  static const void* _quittingEngine;  // the engine that quit; compared by address only
};

}  // namespace ZOLT::MARBLE
