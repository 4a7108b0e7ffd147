#pragma once

#include <cstdint>

#include "game/effects/MMPopup.h"

namespace engine::ui {
class Button;
}

namespace ZOLT::MARBLE {

class MMButtonManager;

enum class QUESTION_TYPE : std::int32_t { RESTART = 0, EXIT = 1 };

/// A yes/no popup confirming a restart or a return to the menu; the confirmed action goes
/// through the scene's MMButtonManager (none: nothing happens, with a warning).
///
/// Scene fields: "Type" (0 restart, 1 exit), "Anim", "_buttonManager" (found in the scene
/// when not set), "_btnConfirm", "_btnClose" (buttons wired to OnClickConfirm, OnClickClose).
class MMPopupQuestion final : public MMPopup {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  void OnClickConfirm();
  void OnClickClose();

  QUESTION_TYPE Type = QUESTION_TYPE::RESTART;

 private:
  MMButtonManager* _buttonManager = nullptr;
  engine::ui::Button* _btnConfirm = nullptr;
  engine::ui::Button* _btnClose = nullptr;
};

}  // namespace ZOLT::MARBLE
