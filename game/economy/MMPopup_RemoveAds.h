#pragma once

#include <vector>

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

/// The shop's remove-ads and restore popup: it asks, hands the purchase or the restore to the
/// purchase controller (which writes the outcome into it) and closes.
///
/// Lives on the shop panel. Scene fields: "_popUpRemoveAds" (root), "_Anim" (animator, bool
/// "AdsOff"), "_TalkSomething" (message), "_btnRemove", "_btnBack", "_btnRestore",
/// "_btnAgainRemove", "_BtnOk" (objects, their Buttons bound to _BtnRemove, _OffPanel,
/// _BtnRestore, _BtnRemoveAgain and _BtnOK), "lsButton" (the five for the controller: remove,
/// restore, OK, again, back), and the shop's own buttons "_btnShopRemove" and
/// "_btnShopRestore" (bound to _OnPanel and _OnPanelRestore).
class MMPopup_RemoveAds final : public engine::Component {
 public:
  static constexpr double kCloseDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;

  void _OnPanel();
  void _OnPanelRestore();
  void _OffPanel();
  void _BtnOK();
  void _BtnRestore();
  void _BtnRemove();
  void _BtnRemoveAgain();

  engine::GameObject* _popUpRemoveAds = nullptr;
  engine::Animator* _Anim = nullptr;
  engine::ui::Text* _TalkSomething = nullptr;
  engine::GameObject* _btnRemove = nullptr;
  engine::GameObject* _btnBack = nullptr;
  engine::GameObject* _btnRestore = nullptr;
  engine::GameObject* _btnAgainRemove = nullptr;
  engine::GameObject* _BtnOk = nullptr;
  std::vector<engine::GameObject*> lsButton;
  engine::GameObject* _btnShopRemove = nullptr;
  engine::GameObject* _btnShopRestore = nullptr;

 private:
  void _Open(bool restore);
  void _Close();
  engine::Sequence _HideLater();
  engine::SequenceHandle _closing{*this};
};

}  // namespace ZOLT::MARBLE
