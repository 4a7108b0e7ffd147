#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The rewards shown on the map for the milestone levels the player has won: levels 10, 20,
/// ..., 100 (level indexes 9, 19, ..., 99). Level 10 has one object, every later milestone
/// two. A milestone shows once its stored result has a star; a level never played counts as
/// no star. Every object is hidden on waking, and the starred ones are shown once at Start.
///
/// Scene fields: "_levelBonus10_1", "_levelBonus20_1", "_levelBonus20_2", ...,
/// "_levelBonus100_1", "_levelBonus100_2".
class MMBonusLevel final : public engine::Component {
 public:
  /// Milestones: every tenth level up to the hundredth.
  static constexpr int kMilestones = 10;

  void Bind(engine::Fields& fields) override;
  /// Hides every object.
  void Awake() override;
  /// Shows the objects of every milestone with a star.
  void Start() override;

  /// The objects of milestone `k` (1 for level 10, ..., 10 for level 100); nulls included.
  std::vector<engine::GameObject*> _Objects(int k) const;

  engine::GameObject* _levelBonus10_1 = nullptr;
  engine::GameObject* _levelBonus20_1 = nullptr;
  engine::GameObject* _levelBonus20_2 = nullptr;
  engine::GameObject* _levelBonus30_1 = nullptr;
  engine::GameObject* _levelBonus30_2 = nullptr;
  engine::GameObject* _levelBonus40_1 = nullptr;
  engine::GameObject* _levelBonus40_2 = nullptr;
  engine::GameObject* _levelBonus50_1 = nullptr;
  engine::GameObject* _levelBonus50_2 = nullptr;
  engine::GameObject* _levelBonus60_1 = nullptr;
  engine::GameObject* _levelBonus60_2 = nullptr;
  engine::GameObject* _levelBonus70_1 = nullptr;
  engine::GameObject* _levelBonus70_2 = nullptr;
  engine::GameObject* _levelBonus80_1 = nullptr;
  engine::GameObject* _levelBonus80_2 = nullptr;
  engine::GameObject* _levelBonus90_1 = nullptr;
  engine::GameObject* _levelBonus90_2 = nullptr;
  engine::GameObject* _levelBonus100_1 = nullptr;
  engine::GameObject* _levelBonus100_2 = nullptr;
};

}  // namespace ZOLT::MARBLE
