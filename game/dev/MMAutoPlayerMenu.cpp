#include "game/dev/MMAutoPlayerMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/dev/DevStart.h"
#include "game/economy/MMPopupClamGift.h"
#include "game/economy/MMSpinController.h"
#include "game/gameplay/MMMablesController.h"
#include "game/menu/MMButtonManager.h"

namespace ZOLT::MARBLE {

namespace {

bool IsSelfOrChild(const engine::GameObject* hit, const engine::GameObject& button) {
  for (const engine::GameObject* o = hit; o != nullptr;
       o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    if (o == &button) return true;
  }
  return false;
}

}  // namespace

bool MMAutoPlayerMenu::IsLit(const engine::GameObject& button) {
  const auto* image = button.GetComponent<engine::ui::Image>();
  return image == nullptr || image->color().a >= 0.99f;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::TapPoint(engine::GameObject& button) {
  if (!button.activeInHierarchy()) return std::nullopt;
  const auto* clickable = button.GetComponent<engine::ui::Button>();
  const auto* rect = button.GetComponent<engine::ui::RectTransform>();
  if (!clickable || !rect || !clickable->isActiveAndEnabled() || !clickable->IsInteractable()) {
    return std::nullopt;
  }
  const engine::Vec2 at = rect->screenRect().center();
  if (const engine::EventSystem* events = engine::EventSystem::current()) {
    if (!IsSelfOrChild(events->RaycastUi(at), button)) return std::nullopt;
  }
  return at;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::TapPoint(engine::Engine& engine,
                                                       const std::string& name) {
  engine::GameObject* button = engine.Find(name);
  return button ? TapPoint(*button) : std::nullopt;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::_Tap(std::optional<engine::Vec2> at) {
  if (at) _wait = kSettleFrames;
  return at;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::PanelButton(engine::Engine& engine) {
  // An adventure level's law and the tutorial game's intro start with their Begin.
  for (const char* begin : {"BtnBegin", "BtnTutorialBegin"}) {
    if (auto at = TapPoint(engine, begin)) return at;
  }
  // The first level's how-to-play: page on until Begin lights up, as a reader would.
  if (engine::GameObject* play = engine.Find("BtnHowPlay"); play != nullptr && IsLit(*play)) {
    if (auto at = TapPoint(*play)) return at;
  }
  return TapPoint(engine, "BtnHowNext");
}

std::optional<engine::Vec2> MMAutoPlayerMenu::_PanelTap(engine::Engine& engine) {
  if (--_panelPoll > 0) return std::nullopt;
  _panelPoll = kPanelPollFrames;
  const std::optional<engine::Vec2> button = PanelButton(engine);
  if (!button) {
    _panelFrames = 0;
    return std::nullopt;
  }
  _panelFrames += kPanelPollFrames;
  if (_panelFrames < kSettleFrames) return std::nullopt;
  // Should a panel still be up after this tap, it waits its settle frames again.
  _panelFrames = 0;
  return button;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::_DailyRewardTap(engine::Engine& engine) {
  // Claim once per showing of the gift: the press closes the popup a moment later.
  const std::optional<engine::Vec2> claim = TapPoint(engine, "BtnDailyClaim");
  if (!claim) {
    _dailyClaimPressed = false;
  } else if (!_dailyClaimPressed) {
    _dailyClaimPressed = true;
    return _Tap(claim);
  }
  return _Tap(TapPoint(engine, "BtnDailyBack"));
}

std::optional<engine::Vec2> MMAutoPlayerMenu::_LivesTap(engine::Engine& engine) {
  // Out of lives, play-now opens the shop with the refill offer: a video for a life, else a
  // life bought with gold; with lives again the shop is closed and play goes on.
  for (const char* step : {"BtnRefillWatch", "BtnRefillClaim", "BtnRefillBack"}) {
    if (auto at = TapPoint(engine, step)) return at;
  }
  if (MMDataManager::Instance().Live() == 0) return TapPoint(engine, "BtnShopBuyHeart");
  return TapPoint(engine, "BtnShopClose");
}

engine::GameObject* MMAutoPlayerMenu::KeptObject::Get(const engine::Engine& engine, bool root) {
  engine::GameObject* kept = _kept.get();
  if (kept != nullptr && !kept->isDestroyed()) return kept;
  _kept = {};
  for (const auto& o : engine.objects()) {
    if (o->isDestroyed() || (root && o->transform().parent() != nullptr) || o->name() != _name) {
      continue;
    }
    _kept = o.get();
    return o.get();
  }
  return nullptr;
}

bool MMAutoPlayerMenu::_AdOverlayTap(engine::Engine& engine, std::optional<engine::Vec2>& tap) {
  // The ad network's screens hang under its one root, made when first needed.
  engine::GameObject* network = _adNetwork.Get(engine, true);
  engine::Transform* overlay = network ? network->transform().Find("AdOverlay") : nullptr;
  if (overlay == nullptr || !overlay->gameObject().activeInHierarchy()) return false;
  tap = TapPoint(engine, "BtnAdClose");
  return true;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::_GiftTap(engine::Engine& engine) {
  if (!_giftTaken) {
    auto gift = TapPoint(engine, "BtnGift");
    if (gift) {
      _giftTaken = true;
      _giftStep = GiftStep::Picked;
    }
    return gift;
  }
  engine::GameObject* root = _giftPopup.Get(engine, false);
  const MMPopupClamGift* popup = root ? root->GetComponent<MMPopupClamGift>() : nullptr;
  if (!popup || !root->activeInHierarchy()) return std::nullopt;
  // A running countdown closes the popup by itself: no reason to lose patience.
  if (popup->_txtTimeOff && popup->_txtTimeOff->gameObject().activeInHierarchy()) _giftFrames = 0;
  // The player took the first box; the second one tells by its badge what it offers now.
  const engine::ui::Image* badge = popup->_use2;
  const bool offered =
      badge && badge->gameObject().activeInHierarchy() && badge->color() == engine::Color::White();
  switch (_giftStep) {
    case GiftStep::Picked:
      if (!offered || badge->sprite() != popup->_imaAds) return std::nullopt;
      if (auto box = TapPoint(engine, "BtnClamGift2")) {
        _giftStep = GiftStep::Offered;
        return box;
      }
      return std::nullopt;
    case GiftStep::Offered:
      if (auto watch = TapPoint(engine, "BtnWatchGiftAds")) {
        _giftStep = GiftStep::Watching;
        return watch;
      }
      return std::nullopt;
    case GiftStep::Watching:
      // After a finished video the box shows the open badge; after one not finished it greys.
      if (!offered || badge->sprite() != popup->_imaOpen) return std::nullopt;
      if (auto box = TapPoint(engine, "BtnClamGift2")) {
        _giftStep = GiftStep::Done;
        return box;
      }
      return std::nullopt;
    case GiftStep::None:
    case GiftStep::Done:
      return std::nullopt;
  }
  return std::nullopt;
}

bool MMAutoPlayerMenu::_SpinStep(engine::Engine& engine, std::optional<engine::Vec2>* tap) {
  const auto* spin = engine.FindObjectOfType<MMSpinController>(true);
  if (spin == nullptr) return false;
  const bool open = spin->gameObject().activeInHierarchy();
  if (!open) {
    // Once a menu visit: a free spin the panel could not use must not open it again and again.
    if (_spinOpened) return false;
    const MMDataManager& data = MMDataManager::Instance();
    if (data.getSaveGameLevel(MMButtonManager::kSpinUnlockLevel).Star <= 0) return false;
    if (data.FlagCanSpin() != 1) return false;
    *tap = TapPoint(engine, "BtnSpin");
    if (*tap) _spinOpened = true;
    return tap->has_value();
  }
  // The prize popup first; then the wheel while its free spin waits; else out with Back.
  if (auto claim = TapPoint(engine, "BtnSpinClaim")) {
    // Left up as long as any screen before a tap, so the prize can be seen.
    if (++_spinPrizeFrames > kSettleFrames) *tap = claim;
    return true;
  }
  _spinPrizeFrames = 0;
  if (spin->_isflagSpin) return true;  // the wheel is turning: wait for the prize
  if (MMDataManager::Instance().FlagCanSpin() == 1) {
    if ((*tap = TapPoint(engine, "BtnSpinWheel"))) return true;
  }
  *tap = TapPoint(engine, "BtnSpinBack");
  if (!*tap) *tap = TapPoint(engine, "BtnSpinAdsClose");  // the video offer over the panel
  return true;
}

std::optional<engine::Vec2> MMAutoPlayerMenu::NextTap(engine::Engine& engine,
                                                      const MMMablesController* controller) {
  if (std::optional<engine::Vec2> adTap; _AdOverlayTap(engine, adTap)) return adTap;
  const std::string& scene = engine.scenes().activeSceneName();
  const bool ended = controller != nullptr && controller->IsEndGame;
  if (scene != _scene || controller != _game || ended != _ended) {
    _scene = scene;
    _game = controller;
    _ended = ended;
    _wait = kSettleFrames;
    _panelPoll = 0;
    _panelFrames = 0;
    _giftTaken = false;
    _giftFrames = 0;
    _giftStep = GiftStep::None;
    _spinOpened = false;
    _spinPrizeFrames = 0;
  }
  // In play only the how-to-play panel, whichever way the run started.
  if (controller != nullptr && !ended) return _PanelTap(engine);
  if (_wait > 0) {
    --_wait;
    return std::nullopt;
  }

  if (controller == nullptr) {
    // The rating prompt: this player would rather play on.
    if (auto later = TapPoint(engine, "BtnRatingLater")) return _Tap(later);
    if (auto daily = _DailyRewardTap(engine)) return daily;
    if (scene != "MenuScene") return std::nullopt;
    if (auto lives = _LivesTap(engine)) return _Tap(lives);
    std::optional<engine::Vec2> spin;
    if (_SpinStep(engine, &spin)) return _Tap(spin);
    return _Tap(TapPoint(engine, "BtnPlayNow"));
  }
  // A run started on one level (--level) plays that level alone, so its result is the
  // report's; from launch the player goes on from level to level. Its gift is still taken: the
  // result stays what it was.
  if (DevStart::SceneAfterResource() == DevStart::NextScene::Game) {
    return std::string(controller->ResultText()) == "win" ? _Tap(_GiftTap(engine)) : std::nullopt;
  }

  // The tutorial game's result: on to the next level, else back to the menu.
  if (scene == "TutorialScene") {
    if (auto next = TapPoint(engine, "BtnTutorialNextLevel")) return _Tap(next);
    return _Tap(TapPoint(engine, "BtnTutorialResultMenu"));
  }
  // The item tutorial offered after a first win (levels 9 and 19): play it.
  for (const char* play : {"BtnPlayTutorialDestroy", "BtnPlayTutorialBoom"}) {
    if (auto at = TapPoint(engine, play)) return _Tap(at);
  }

  const std::string result = controller->ResultText();
  if (result == "win") {
    if (auto gift = _GiftTap(engine)) return _Tap(gift);
    if (auto next = TapPoint(engine, "BtnNext")) return _Tap(next);
    if (_giftTaken && ++_giftFrames > kGiftPatienceFrames) {
      _giftFrames = 0;
      for (const char* close : {"BtnClose", "BtnClamGiftClose", "BtnBack"}) {
        if (auto at = TapPoint(engine, close)) return _Tap(at);
      }
    }
    return std::nullopt;
  }
  if (result == "lose") {
    if (auto restart = TapPoint(engine, "BtnRestart")) return _Tap(restart);
    return _Tap(TapPoint(engine, "BtnMenu"));
  }
  return std::nullopt;
}

}  // namespace ZOLT::MARBLE
