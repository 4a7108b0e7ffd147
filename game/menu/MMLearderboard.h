#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's leaderboard panel: the player's total score over the classic levels reached and
/// the number of levels reached, and a Submit that sends both to the game services.
///
/// On an object that stays active in the menu; the panel is `_Popup`. Scene fields: "_Popup",
/// "_btnSubmit", "_btnOk" (objects, their Buttons bound to _BtnLearderboard and
/// _BtnOffTalkSomething), "_anim" (bool "Ratting_End" plays the closing), "_txttotalScore",
/// "_txtMapLevel", "_txttalk" (labels; the talk holds the failure message), and the menu's
/// "_btnShow" and the panel's "_btnClose" (bound to _BtnShowPanel and _BtnOffPanel).
class MMLearderboard final : public engine::Component {
 public:
  static constexpr double kCloseDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  /// Computes the totals.
  void Awake() override;
  /// Stores the totals (each only when larger) and shows them, the first time.
  void OnEnable() override;

  void _BtnShowPanel();
  void _BtnOffPanel();
  void _BtnLearderboard();
  void _BtnOffTalkSomething();
  void _switchEventUILeaderboard();
  void _TotalScore();

  engine::GameObject* _Popup = nullptr;
  engine::GameObject* _btnSubmit = nullptr;
  engine::GameObject* _btnOk = nullptr;
  engine::Animator* _anim = nullptr;
  engine::GameObject* _txttotalScore = nullptr;
  engine::GameObject* _txtMapLevel = nullptr;
  engine::GameObject* _txttalk = nullptr;
  std::int32_t _intTotalScore = 0;
  std::int32_t _intMapLevel = 0;
  engine::GameObject* _btnShow = nullptr;
  engine::GameObject* _btnClose = nullptr;

 private:
  void _SubmitLook(bool submit);
  engine::Sequence _HideLater();
  engine::SequenceHandle _closing{*this};
  bool _enabledOnce = false;
};

}  // namespace ZOLT::MARBLE
