#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// Gold display and the level-win gold award.
///
/// Until the shop and the result screens are built, only the award is here: the gain is
/// worked out, added to the stored gold with a flush, and shown on the optional labels;
/// there is no per-frame counter and no shop.
///
/// Scene fields (all optional): "_numberGold" (gold label), "_txtPlusgold" (label of the gold
/// just won), "_txtTalkSomething" (message label), "_plusGold" (object showing the won gold).
class MMGoldOfPlayer final : public engine::Component {
 public:
  /// Gold of each star the first time a level earns it.
  static constexpr int kFirstStarGold = 50;
  static constexpr int kSecondStarGold = 50;
  static constexpr int kThirdStarGold = 100;

  void Bind(engine::Fields& fields) override;

  /// Stars the level had before this win.
  int _OldStart() const { return _oldStar; }
  void _OldStart(int value) { _oldStar = value; }

  /// The win award: every star of `_newStart` above _OldStart() pays once (50, 50, 100),
  /// plus `_bonusGold` on the level's first win (_OldStart() 0). `_level` does not change
  /// the reward. The gain is stored and shown (_SetUIAndSave).
  void _PlusGold(int _newStart, int _level, int _bonusGold);
  /// Adds `gain` to the stored gold with a flush and shows it; 0 shows the gift message.
  void _SetUIAndSave(int gain);

  /// Gold of the stars from `oldStar` (exclusive) up to `newStar` (inclusive), plus
  /// `bonusGold` (negative counts as 0) when `oldStar` is 0; 0 when nothing improves. Star
  /// counts are taken within 0..3.
  static int WinGold(int newStar, int oldStar, int bonusGold);

  engine::ui::Text* _numberGold = nullptr;
  engine::ui::Text* _txtPlusgold = nullptr;
  engine::ui::Text* _txtTalkSomething = nullptr;
  engine::GameObject* _plusGold = nullptr;
  std::int32_t _OldGold = 0;
  std::int32_t _goldPlus = 0;

 private:
  std::int32_t _oldStar = 0;
};

}  // namespace ZOLT::MARBLE
