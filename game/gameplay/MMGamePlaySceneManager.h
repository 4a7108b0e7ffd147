#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// The classic game scene's entry: it takes the level to play from the stored progress,
/// marks the result screen closed, and when it first runs shows the banner, logs the opening
/// of the scene and the start of the level, and counts the game begun.
class MMGamePlaySceneManager : public engine::Component {
 public:
  /// CurrentLevelIndex = stored LevelMain when below the main level count, else 0;
  /// ISENDMAP stored false.
  void Awake() override;
  /// Banner; ("SceneGPlay", "Opening", 1) scene event; ("Begin", "Times", level + 1, 1)
  /// play event; TotalTimesBeginAllMap + 1.
  void Start() override;

  std::int32_t CurrentLevelIndex = 0;

 protected:
  /// The count of levels this scene plays (the main level count).
  virtual int _LevelsCount() const;
};

}  // namespace ZOLT::MARBLE
