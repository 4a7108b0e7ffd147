/*
 * Sets up a how-to-play panel once, in Awake, from the stored level, and then turns its pages by
 * click. _flagTutorialMap holds the page and _ShowPage redraws from it, so the page buttons just
 * move the number and call it. _isCanPlay gates _BtnBegin, whereas _BtnOffAndPlay goes past it to
 * the same _Close. The clock stops at the end of Awake and runs again in _Close.
 */
#include "game/tutorial/MMTutorialMap1.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {

constexpr float kDimmed = 0.5f;

void SetWhite(engine::ui::Image* image, float alpha) {
  if (image != nullptr) image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, alpha});
}

template <typename F>
void OnClick(engine::GameObject* obj, F handler) {
  if (obj == nullptr) return;
  if (auto* button = obj->GetComponent<engine::ui::Button>())
    button->onClick().AddListener(handler);
}

// Goes from the image to its object and the overload above, so a null image or an object without a
// Button is skipped silently.
template <typename F>
void OnClick(engine::ui::Image* image, F handler) {
  if (image != nullptr) OnClick(&image->gameObject(), handler);
}

}  // namespace

void MMTutorialMap1::Bind(engine::Fields& f) {
  f("_panelHowPlay", _panelHowPlay);
  f("_btnOff", _btnOff);
  f("_LblBeginTutorial", _LblBeginTutorial);
  f("_talkHowPlay", _talkHowPlay);
  f("_howPlay1", _howPlay1);
  f("_howPlay2", _howPlay2);
  f("_howPlay3", _howPlay3);
  f("_howGetGift", _howGetGift);
  f("_howPlay", _howPlay);
  f("_imaBtnNext", _imaBtnNext);
  f("_imaBtnBack", _imaBtnBack);
  f("_imaBtnPlay", _imaBtnPlay);
}

void MMTutorialMap1::Awake() {
  _level = MMDataManager::Instance().LevelMain();
  if (_level != kFirstLevel && _level != kGiftLevel) {
    // Returning here leaves the time scale untouched; going on to the stop below would freeze a
    // level that has no panel to end it.
    engine().Destroy(gameObject());
    return;
  }
  OnClick(_imaBtnNext, [this] { _BtnNextImaItem(); });
  OnClick(_imaBtnBack, [this] { _BtnBackImaItem(); });
  OnClick(_imaBtnPlay, [this] { _BtnBegin(); });
  OnClick(_btnOff, [this] { _BtnOffAndPlay(); });
  if (_panelHowPlay) _panelHowPlay->SetActive(true);

  if (_level == kGiftLevel) {
    if (_btnOff) _btnOff->SetActive(false);
    if (_imaBtnBack) _imaBtnBack->gameObject().SetActive(false);
    if (_imaBtnNext) _imaBtnNext->gameObject().SetActive(false);
    if (_howPlay) _howPlay->SetSprite(_howGetGift);
    if (_talkHowPlay) _talkHowPlay->SetText(kTextGift);
    // The tip has no pages to read through, so Begin is allowed at once; with the off button
    // hidden, it is the player's way to close the panel.
    _isCanPlay = true;
  } else {
    SetWhite(_imaBtnPlay, kDimmed);
    SetWhite(_imaBtnBack, kDimmed);
    _flagTutorialMap = 0;
    // Page 0 sets the next and back colours but not the Begin image, so the dimming above holds
    // until the last page.
    _ShowPage();
    _isCanPlay = false;
  }
  engine().clock().SetTimeScale(0.0f);
}

void MMTutorialMap1::_ShowPage() {
  switch (_flagTutorialMap) {
    case 0:
      if (_howPlay) _howPlay->SetSprite(_howPlay1);
      if (_talkHowPlay) _talkHowPlay->SetText(kTextPage1);
      SetWhite(_imaBtnNext, 1.0f);
      SetWhite(_imaBtnBack, kDimmed);
      break;
    case 1:
      if (_howPlay) _howPlay->SetSprite(_howPlay2);
      if (_talkHowPlay) _talkHowPlay->SetText(kTextPage2);
      SetWhite(_imaBtnNext, 1.0f);
      SetWhite(_imaBtnBack, 1.0f);
      break;
    default:
      if (_howPlay) _howPlay->SetSprite(_howPlay3);
      if (_talkHowPlay) _talkHowPlay->SetText(kTextPage3);
      SetWhite(_imaBtnPlay, 1.0f);
      SetWhite(_imaBtnNext, kDimmed);
      SetWhite(_imaBtnBack, 1.0f);
      // Paging never takes this back: once page 2 has been shown, returning to page 0 keeps Begin
      // lit and working.
      _isCanPlay = true;
      break;
  }
}

void MMTutorialMap1::_BtnNextImaItem() {
  // Clamped at the end: from 1 it gives 2, and from 2 it gives min(3, 2) = 2, so the last page is
  // simply drawn again.
  _flagTutorialMap = std::min(_flagTutorialMap + 1, kLastPage);
  MMSound::Play(MUSIC::BUTTON);
  _ShowPage();
}

void MMTutorialMap1::_BtnBackImaItem() {
  _flagTutorialMap = std::max(_flagTutorialMap - 1, 0);
  MMSound::Play(MUSIC::BUTTON);
  _ShowPage();
}

void MMTutorialMap1::_BtnBegin() {
  MMSound::Play(MUSIC::BUTTON);
  if (_isCanPlay) _Close();
}

void MMTutorialMap1::_BtnOffAndPlay() {
  MMSound::Play(MUSIC::BUTTON);
  _Close();
}

void MMTutorialMap1::_Close() {
  engine().clock().SetTimeScale(1.0f);
  if (_panelHowPlay) _panelHowPlay->SetActive(false);
}

}  // namespace ZOLT::MARBLE
