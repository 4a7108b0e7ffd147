#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMPopupUnfinishedGame;

/// The shared button handler of the menu and game scenes: scene changes (next game, back to
/// the menu), the pause menu's confirmed Restart and Back with their one life charge, the
/// out-of-lives panel, the shop and the spin panel. Each game scene holds exactly one.
///
/// Scene fields: the panels "_PanelLuotChoi", "_panelQuit" (menu only), "_panelshop",
/// "_BlackBackGround", "_popupRating", "_unfinishedGame" (game scenes only), "_panelSpin",
/// "_talkUnlock", "_btnPlusHeart", "_btnPlusGold", "_imaBtnPlusheart", "_imaBtnPlusGold";
/// optional buttons wired to the operations of the same name: "_btnLoadGameScene",
/// "_btnClickBackMenu", "_btnRestartGame", "_btnBackMenu", "_btnOffPanelLuotChoi",
/// "_btnGetMore", "_btnShop", "_btnCloseShop", "_btnPanelSpin", "_btnQuit".
class MMButtonManager final : public engine::Component {
 public:
  /// Seconds the black cover stays up when the scene starts.
  static constexpr double kBlackBackGroundSeconds = 1.0;
  /// Seconds the spin unlock hint stays up.
  static constexpr double kTalkUnlockSeconds = 3.0;
  /// The level (0-based) whose star unlocks the lucky spin.
  static constexpr int kSpinUnlockLevel = 28;

  void Bind(engine::Fields& fields) override;
  /// Finds the scene's chain controller (none in the menu) and wires the buttons.
  void Awake() override;
  /// First enable: the black cover shows for a second; no scene load started yet.
  void Start() override;
  /// While Escape is held and a quit panel is set: button sound and the quit panel shown.
  void Update() override;

  void SoundClick();
  /// Loads the loading scene ("LoadScene"), or, while the scene's game is still running and
  /// the unfinished-game popup is set, opens that popup's restart question.
  void LoadGameScene();
  /// Back to the menu, or the unfinished-game popup's back-menu question while the game runs.
  void ClickBackMenu();
  /// The confirmed Restart: one life charged per game scene; with lives left the loading
  /// scene loads, with none the menu.
  void _BtnRestartGame();
  /// The confirmed Back to menu: one life charged per game scene; the menu loads.
  void _BtnBackMenu();
  void OffPanelLuotChoi();
  void _GetMore();
  void _Shop();
  void _CloseShop();
  /// Opens the spin panel once level 29 has a star, else shows the unlock hint for 3 s (a
  /// press while it shows does not restart it).
  void _BtnPanelSpin();
  /// Stores the user properties and quits the application.
  void _Quit();

  /// Starts loading `sceneName` in the background (once per scene: later calls do nothing);
  /// activation is allowed at 90%; the menu load offers an interstitial.
  void LoadAsyncScene(const std::string& sceneName);

  engine::GameObject* _PanelLuotChoi = nullptr;
  engine::GameObject* _panelQuit = nullptr;
  engine::GameObject* _panelshop = nullptr;
  engine::GameObject* _BlackBackGround = nullptr;
  engine::GameObject* _popupRating = nullptr;
  MMPopupUnfinishedGame* _unfinishedGame = nullptr;
  /// A scene load was started.
  bool _isClick = false;
  MMMablesController* _controller = nullptr;
  engine::GameObject* _panelSpin = nullptr;
  engine::GameObject* _talkUnlock = nullptr;
  engine::GameObject* _btnPlusHeart = nullptr;
  engine::GameObject* _btnPlusGold = nullptr;
  engine::ui::Image* _imaBtnPlusheart = nullptr;
  engine::ui::Image* _imaBtnPlusGold = nullptr;
  /// The unlock hint is showing.
  bool i = false;
  /// A life was already charged for leaving this game.
  bool _minusHeart = false;

 private:
  bool _GameStillRunning() const;
  void _ChargeLeaveLife();
  engine::Sequence _LoadAsyncScene(std::string sceneName);
  engine::Sequence _WaitBlackGround();
  engine::Sequence _WaitTalkUnlock(engine::GameObject* talk);

  engine::ui::Button* _btnLoadGameScene = nullptr;
  engine::ui::Button* _btnClickBackMenu = nullptr;
  engine::ui::Button* _btnRestartGame = nullptr;
  engine::ui::Button* _btnBackMenu = nullptr;
  engine::ui::Button* _btnOffPanelLuotChoi = nullptr;
  engine::ui::Button* _btnGetMore = nullptr;
  engine::ui::Button* _btnShop = nullptr;
  engine::ui::Button* _btnCloseShop = nullptr;
  engine::ui::Button* _btnPanelSpin = nullptr;
  engine::ui::Button* _btnQuit = nullptr;
};

}  // namespace ZOLT::MARBLE
