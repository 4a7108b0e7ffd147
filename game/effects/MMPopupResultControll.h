#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ZOLT::MARBLE {

class MMPopupGameResult;

/// The result screens of a game: the chain controller opens the win or the lose screen over
/// a dark backdrop when the game ends.
///
/// Until the result screens are built, the screens are plain panels: WinGame and LoseGame
/// show them, and the win panel shows the score and stars (MMPopupGameResult); there are no
/// buttons, gift boxes or lose charges yet.
///
/// Scene fields: "_popupWin", "_popupLose", "_panelResult" (objects, hidden in the scene),
/// "_resultWin" (the win panel's MMPopupGameResult).
class MMPopupResultControll final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;

  /// Shows the win screen and the backdrop; remembers `level` (0-based).
  void WinGame(int level);
  /// Shows the lose screen and the backdrop; remembers `level` (0-based).
  void LoseGame(int level);

  engine::GameObject* _popupWin = nullptr;
  engine::GameObject* _popupLose = nullptr;
  engine::GameObject* _panelResult = nullptr;
  MMPopupGameResult* _resultWin = nullptr;
  std::int32_t _levelCurent = 0;
};

}  // namespace ZOLT::MARBLE
