#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace ZOLT::MARBLE {

/// The number label of a level button on the map (the map shows level index + 1).
///
/// Scene field: "_txtChild" (the object's own text when not set).
class MMTextChild final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  void Show(bool on);
  void ChangeTextChild(int value);

  engine::ui::Text* _txtChild = nullptr;
};

}  // namespace ZOLT::MARBLE
