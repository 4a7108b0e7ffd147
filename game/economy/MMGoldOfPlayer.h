#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The gold counter (menu and result screens) and the level-win gold award.
///
/// The counter follows the stored gold: any change anywhere shows within a frame, with
/// thousands separators. The award is worked out from the stars the level had before and
/// after the win, added to the stored gold with a flush, and shown on the result labels.
///
/// Scene fields (all optional): "_numberGold" (gold label), "_txtPlusgold" (label of the gold
/// just won), "_txtTalkSomething" (message label), "_plusGold" (object showing the won gold),
/// "_panelShop" (shop panel), "scrollRect" (the shop's scroll view), "_btnPlusGold" (the "+"
/// beside the counter, bound to _PlusGold()).
class MMGoldOfPlayer final : public engine::Component {
 public:
  /// Gold of each star the first time a level earns it.
  static constexpr int kFirstStarGold = 50;
  static constexpr int kSecondStarGold = 50;
  static constexpr int kThirdStarGold = 100;
  /// Gold of an adventure level's first win (before its bonus).
  static constexpr int kAdventureGold = 200;
  /// Vertical content position of the shop's scroll view that shows the gold packs.
  static constexpr float kShopGoldPacksY = 900.0f;
  static constexpr double kShopScrollSeconds = 0.1;

  void Bind(engine::Fields& fields) override;
  /// Shows the stored gold as a plain number and binds the "+" button.
  void Awake() override;
  /// Shows the stored gold ("#,##0") whenever it differs from the last shown.
  void Update() override;

  /// Stars the level had before this win.
  int _OldStart() const { return _oldStar; }
  void _OldStart(int value) { _oldStar = value; }

  /// At the win, together with the level's stars: sets _OldStart(`oldStar`) and stores the
  /// award (WinGold) with a flush, so that ending the program during the win celebration
  /// cannot lose it. The counter keeps showing the gold from before until the celebration's
  /// _PlusGold shows the award, which then pays nothing more.
  void _StoreWinGold(int oldStar, int newStar, int bonusGold);
  /// The same for an adventure win (WinGoldAdventure); shown by _PlusGoldAdventure.
  void _StoreWinGoldAdventure(int oldStar, int bonusGold);

  /// The win award: every star of `_newStart` above _OldStart() pays once (50, 50, 100),
  /// plus `_bonusGold` on the level's first win (_OldStart() 0). `_level` does not change
  /// the reward. The gain is stored and shown (_SetUIAndSave); after _StoreWinGold of the
  /// same win it is only shown.
  void _PlusGold(int _newStart, int _level, int _bonusGold);
  /// The adventure award: 200 plus `_bonusGold` on the first win (_OldStart() 0), else 0.
  /// Only shown after _StoreWinGoldAdventure of the same win.
  void _PlusGoldAdventure(int _bonusGold);
  /// Adds `gain` to the stored gold with a flush and shows it; 0 shows the gift message.
  void _SetUIAndSave(int gain);
  /// Shows `gain` as _SetUIAndSave does, without storing it.
  void _ShowGain(int gain);
  /// The "+" button: opens the shop scrolled to the gold packs.
  void _PlusGold();

  /// Gold of the stars from `oldStar` (exclusive) up to `newStar` (inclusive), plus
  /// `bonusGold` (negative counts as 0) when `oldStar` is 0; 0 when nothing improves. Star
  /// counts are taken within 0..3.
  static int WinGold(int newStar, int oldStar, int bonusGold);
  /// 200 plus `bonusGold` (negative counts as 0) when `oldStar` is 0, else 0.
  static int WinGoldAdventure(int oldStar, int bonusGold);
  /// `value` with a comma between groups of three digits ("#,##0"): 12000 is "12,000".
  static std::string FormatGold(std::int64_t value);

  engine::ui::Text* _numberGold = nullptr;
  engine::ui::Text* _txtPlusgold = nullptr;
  engine::ui::Text* _txtTalkSomething = nullptr;
  engine::GameObject* _plusGold = nullptr;
  engine::GameObject* _panelShop = nullptr;
  engine::ui::ScrollRect* scrollRect = nullptr;
  engine::ui::Button* _btnPlusGold = nullptr;
  std::int32_t _OldGold = 0;
  std::int32_t _goldPlus = 0;

 private:
  /// Adds `gain` (saturating) to the stored gold with a flush; the new total.
  static std::int32_t _StoreGain(int gain);
  void _StoreWin(int oldStar, int gain);

  std::int32_t _oldStar = 0;
  std::int32_t _TempLastGoldValue = -1;
  /// The award of the win in progress is stored already (its celebration only shows it).
  bool _winGoldStored = false;
};

}  // namespace ZOLT::MARBLE
