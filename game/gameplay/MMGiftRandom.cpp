/*
 * Turns one draw into a prize, stores it in the player data and shows it on a panel that rises and
 * then hides. Each award first sets the panel's picture and text, then changes the stored count;
 * the panel is started last, for every kind of prize. Panel, picture and labels may each be
 * missing without stopping the award.
 */
#include "game/gameplay/MMGiftRandom.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
constexpr int kMaxLivesForHeart = 4;
constexpr int kLevelForDestroy = 8;
constexpr int kLevelForBoom = 18;
constexpr float kRise = 2.0f;
constexpr double kRiseSeconds = 0.5;
constexpr double kShownSeconds = 1.5;  // from showing to hiding
const engine::Color kPrizeTextColor{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kGoldTextColor{1.0f, 0.92f, 0.016f, 1.0f};
}  // namespace

void MMGiftRandom::Bind(engine::Fields& f) {
  f("_imaGold", _imaGold);
  f("_imaHeart", _imaHeart);
  f("_imaItemDestroy", _imaItemDestroy);
  f("_imaItemBoom", _imaItemBoom);
  f("_imaGift", _imaGift);
  f("_txtnumberGift", _txtnumberGift);
  f("_txtBoom", _txtBoom);
  f("_txtDestroy", _txtDestroy);
  f("_objectGift", _objectGift);
  f("_defaultPosition", _defaultPosition);
}

void MMGiftRandom::RandomGift() {
  RandomGift(engine().random().Range(0, 100));
}

// The kind of prize depends only on `a` and the stored data; a gold prize makes a second draw for
// its amount.
MMGiftRandom::Prize MMGiftRandom::RandomGift(int a) {
  MMDataManager& data = MMDataManager::Instance();
  Prize prize = Prize::Gold;
  // A draw whose condition fails matches no later range and ends as gold: 60 with 5 lives skips
  // this branch, and is too low for the next two.
  if (a >= 50 && a <= 74 && data.Live() <= kMaxLivesForHeart) {
    prize = Prize::Heart;
    _ShowPrize(_imaHeart, "+ 1", kPrizeTextColor);
    data.Live(data.Live() + 1);
  } else if (a >= 75 && a <= 89 && data.LevelMain() > kLevelForDestroy) {
    prize = Prize::Destroy;
    _ShowPrize(_imaItemDestroy, "+ 1", kPrizeTextColor);
    data.TimesDestroy(data.TimesDestroy() + 1);
    // Read back from the player data after the grant, so the label shows the stored count.
    if (_txtDestroy != nullptr) _txtDestroy->SetText(std::to_string(data.TimesDestroy()));
  } else if (a >= 90 && a <= 99 && data.LevelMain() > kLevelForBoom) {
    prize = Prize::Boom;
    _ShowPrize(_imaItemBoom, "+ 1", kPrizeTextColor);
    data.TimesBoom(data.TimesBoom() + 1);
    if (_txtBoom != nullptr) _txtBoom->SetText(std::to_string(data.TimesBoom()));
  } else {
    // Reached by draws 0 to 49 and by those that failed their condition; either amount is equally
    // likely.
    _PlusGold(engine().random().Range(0, 2) == 0 ? 100 : 50);
  }
  _ActiveObject();
  MMFireBaseData::LogEventShotBallLight("MarbleLight", "Shot", 1);
  return prize;
}

void MMGiftRandom::_PlusGold(int gold) {
  _ShowPrize(_imaGold, "+ " + std::to_string(gold), kGoldTextColor);
  MMDataManager& data = MMDataManager::Instance();
  data.AddGold(gold);
}

void MMGiftRandom::_ShowPrize(const std::shared_ptr<engine::Sprite>& picture,
                              const std::string& text, engine::Color color) {
  // Without a picture the panel keeps the one it had, while the text still changes.
  if (_imaGift != nullptr && picture != nullptr) _imaGift->SetSprite(picture);
  if (_txtnumberGift != nullptr) {
    _txtnumberGift->SetText(text);
    _txtnumberGift->SetColor(color);
  }
}

void MMGiftRandom::_ActiveObject() {
  if (_objectGift == nullptr) return;
  engine::Transform& panel = _objectGift->transform();
  // A rise still running from an earlier prize would go on moving the panel away from its start
  // position.
  engine().tweens().KillTarget(&panel);
  // Drops the earlier prize's pending hide. Otherwise a prize shown 1 s after another would vanish
  // after 0.5 s. This stops every sequence of this component, so one added for another purpose
  // would end here too.
  StopAllSequences();
  panel.SetPosition(_defaultPosition);
  _objectGift->SetActive(true);
  // The direction is this object's up, not the panel's: unrotated, the default (-0.7, 0, 0) rises
  // to (-0.7, 2, 0).
  engine::MoveTo(engine().tweens(), panel, _defaultPosition + transform().up() * kRise,
                 kRiseSeconds);
  StartSequence(_HideLater());
}

engine::Sequence MMGiftRandom::_HideLater() {
  // Counted from showing, so the panel rests for about 1 s after its 0.5 s rise.
  co_await engine::Wait(kShownSeconds);
  _HintObject();
}

void MMGiftRandom::_HintObject() {
  if (_objectGift != nullptr) _objectGift->SetActive(false);
}

}  // namespace ZOLT::MARBLE
