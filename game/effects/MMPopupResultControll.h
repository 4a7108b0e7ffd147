#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

class MMButtonManager;
class MMPopupGameResult;
class MMPopupResultLose;
class MMResultAdventure;
class MMPopup_Tutorial;

/// The result screens of a game: the chain controller opens the win or the lose screen over
/// a dark backdrop when the game ends, and the screens' Menu, Restart and Next level buttons
/// come here.
///
/// Scene fields: "_popupWin", "_popupLose", "_panelResult" (objects, hidden in the scene),
/// "_resultWin" (the win popup), "_resultAdventureWin" (the adventure scene's), "_resultLose",
/// "_tutorial" (the item tutorial popup),
/// "_buttonManager" (found in the scene when not set), and the button lists "_btnsMenu",
/// "_btnsRestart", "_btnsNext" wired to OnClickMenu, OnClickRestart and OnClickNextLevel.
class MMPopupResultControll : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// Finds the button manager and stores that a map has ended (ISENDMAP).
  void Awake() override;

  /// Shows the win screen and the backdrop; remembers `level` (0-based).
  void WinGame(int level);
  /// Shows the lose screen and the backdrop; remembers `level` (0-based).
  void LoseGame(int level);

  void OnClickMenu();
  /// Replays the level that ended.
  void OnClickRestart();
  /// Loads the next game; after the first win of level 9 (or 19) the Destroy (or Boom) item
  /// tutorial opens instead; after level 100 the success flag is stored. The adventure flag
  /// of the next level is decided before anything loads.
  virtual void OnClickNextLevel();

  engine::GameObject* _popupWin = nullptr;
  engine::GameObject* _popupLose = nullptr;
  engine::GameObject* _panelResult = nullptr;
  MMPopupGameResult* _resultWin = nullptr;
  MMResultAdventure* _resultAdventureWin = nullptr;
  MMPopupResultLose* _resultLose = nullptr;
  MMPopup_Tutorial* _tutorial = nullptr;
  MMButtonManager* _buttonManager = nullptr;
  std::int32_t _levelCurent = 0;

 private:
  void _LoadGameScene();

  std::vector<engine::ui::Button*> _btnsMenu;
  std::vector<engine::ui::Button*> _btnsRestart;
  std::vector<engine::ui::Button*> _btnsNext;
};

}  // namespace ZOLT::MARBLE
