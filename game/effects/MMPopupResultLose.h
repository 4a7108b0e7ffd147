#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace ZOLT::MARBLE {

/// The lose screen. When it first runs (the lose screen starts hidden and LoseGame shows it)
/// the loss is charged: one life, and 50 gold (never below 0), written to disk at once.
///
/// Scene fields: "_heart" (lives left, "{left}/5"), "_gold" ("- 50").
class MMPopupResultLose final : public engine::Component {
 public:
  static constexpr int kGoldPenalty = 50;

  void Bind(engine::Fields& fields) override;
  void Start() override;

  engine::ui::Text* _heart = nullptr;
  engine::ui::Text* _gold = nullptr;
};

}  // namespace ZOLT::MARBLE
