#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ZOLT::MARBLE {

/// Where the store gives owned products back by itself (its report at start does, here),
/// the restore button is not offered: this hides it and shows the line that says so instead.
///
/// Scene fields: "_btnRestore", "_txtTalkSomething" (objects).
class MMShowBtnRestore final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  engine::GameObject* _btnRestore = nullptr;
  engine::GameObject* _txtTalkSomething = nullptr;
};

}  // namespace ZOLT::MARBLE
