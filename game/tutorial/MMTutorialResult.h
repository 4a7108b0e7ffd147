#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT {

/// How a game ended, for the result screens.
enum class RESULT : std::int32_t { WIN = 0, LOSE = 1 };

}  // namespace ZOLT

namespace ZOLT::MARBLE {

/// The result panel of the tutorial game: the result ("YOU WON!" in `_txtresult`, which the
/// tutorial controller sets, or the lose picture), the item taught with its explanation, and
/// the ways on: the next classic game, the tutorial again, the menu.
///
/// ISENDMAP (a result screen is open) is stored when the panel is created and again when it
/// is shown: the scene manager clears it when the scene first runs, after the panel was made.
///
/// Scene fields: "_txtresult", "_information1", "_information2" (texts), "_imaDestroy",
/// "_imaBoom" (pictures), "_imaItem" (the image showing one), "_panelResultTutorial",
/// "_ImaLose" (objects); buttons "_btnBackMenu", "_btnRetryTutorial", "_btnNextLevel"
/// wired to the operations of the same names.
class MMTutorialResult final : public engine::Component {
 public:
  static constexpr const char* kDestroyText =
      "- Destroy whatever one marble in table(the hit one).\r\n- 6 time chance to make a shot.";
  static constexpr const char* kBoomText =
      "- Boom will destroy 3 marbles before and 3 marbles after (include the Boom).";

  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// Shows the panel for `result` of tutorial kind `flagTutorial` (1 Destroy, else Boom).
  void Show(RESULT result, std::int32_t flagTutorial);
  /// The menu.
  void _BtnBackMenu();
  /// The tutorial scene again; the kind stays what it was.
  void _BtnRetryTutorial();
  /// The next classic game: the stored LevelMain's, as an adventure game when its rule says so.
  void _BtnClickNextLevel();

  engine::ui::Text* _txtresult = nullptr;
  engine::ui::Text* _information1 = nullptr;
  engine::ui::Text* _information2 = nullptr;
  std::shared_ptr<engine::Sprite> _imaDestroy;
  std::shared_ptr<engine::Sprite> _imaBoom;
  engine::ui::Image* _imaItem = nullptr;
  engine::GameObject* _panelResultTutorial = nullptr;
  engine::GameObject* _ImaLose = nullptr;

 private:
  void _FillItem(std::int32_t flagTutorial);

  engine::ui::Button* _btnBackMenu = nullptr;
  engine::ui::Button* _btnRetryTutorial = nullptr;
  engine::ui::Button* _btnNextLevel = nullptr;
};

}  // namespace ZOLT::MARBLE
