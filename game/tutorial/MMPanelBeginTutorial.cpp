/*
 * Runs a two-page intro that holds the game clock still until the player begins. Awake reads the
 * stored tutorial kind before Start draws page 1, and _Destroy() then picks the Destroy or Boom
 * wording and picture on both pages. No page number is kept: the next and back handlers each write
 * the look of their page outright, so a repeated click leaves the page as it is.
 */
#include "game/tutorial/MMPanelBeginTutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {

const engine::Color kFull{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kHalf{1.0f, 1.0f, 1.0f, 0.5f};

void SetColor(engine::ui::Image* image, engine::Color color) {
  if (image) image->SetColor(color);
}

void SetText(engine::ui::Text* text, const char* value) {
  if (text) text->SetText(value);
}

void Wire(engine::ui::Button* button, std::function<void()> handler) {
  if (button) button->onClick().AddListener(std::move(handler));
}

}  // namespace

void MMPanelBeginTutorial::Bind(engine::Fields& f) {
  f("_panelBeginTutorial", _panelBeginTutorial);
  f("_LblBeginTutorial", _LblBeginTutorial);
  f("_talkUseItem", _talkUseItem);
  f("_useBoom", _useBoom);
  f("_useDestroy", _useDestroy);
  f("_shootBoom", _shootBoom);
  f("_shootDestroy", _shootDestroy);
  f("_useItem", _useItem);
  f("_imaBtnNext", _imaBtnNext);
  f("_imaBtnBack", _imaBtnBack);
  f("_btnNext", _btnNext);
  f("_btnBack", _btnBack);
  f("_btnBegin", _btnBegin);
  f("_btnMenu", _btnMenu);
}

void MMPanelBeginTutorial::Awake() {
  // Start opens on page 1, so just the back button is dimmed; the next button keeps its scene
  // colour until a page button is clicked.
  SetColor(_imaBtnBack, kHalf);
  // Both pages choose by this copy, so it has to be set before Start. A stored 1 gives Destroy; 2
  // gives Boom, and so does 0.
  _flagTutorial = MMDataManager::Instance()._FlagTutorial();
  engine().clock().SetTimeScale(0.0f);
  Wire(_btnNext, [this] { _BtnNextImaItem(); });
  Wire(_btnBack, [this] { _BtnBackImaItem(); });
  Wire(_btnBegin, [this] { _BtnBegin(); });
  Wire(_btnMenu, [this] { _BtnBackMenu(); });
}

void MMPanelBeginTutorial::Start() {
  _ShowPage1();
}

void MMPanelBeginTutorial::_ShowPage1() {
  SetText(_LblBeginTutorial, _Destroy() ? "Destroy Tutorial" : "Boom Tutorial");
  if (_useItem) _useItem->SetSprite(_Destroy() ? _useDestroy : _useBoom);
  SetText(_talkUseItem, _Destroy() ? "Select Destroy Item on the right side!"
                                   : "Select Boom Item on the right side!");
}

void MMPanelBeginTutorial::_BtnNextImaItem() {
  MMSound::Play(MUSIC::BUTTON);
  SetColor(_imaBtnNext, kHalf);
  SetColor(_imaBtnBack, kFull);
  // The title is left alone, since _ShowPage1 already set it for this kind and both pages share
  // it.
  if (_useItem) _useItem->SetSprite(_Destroy() ? _shootDestroy : _shootBoom);
  SetText(_talkUseItem, "Shot to target marble that you want!");
}

void MMPanelBeginTutorial::_BtnBackImaItem() {
  MMSound::Play(MUSIC::BUTTON);
  SetColor(_imaBtnBack, kHalf);
  SetColor(_imaBtnNext, kFull);
  _ShowPage1();
}

void MMPanelBeginTutorial::_BtnBegin() {
  MMSound::Play(MUSIC::BUTTON);
  // Undoes the 0 set in Awake; without it the panel would hide over a game that still stands
  // still.
  engine().clock().SetTimeScale(1.0f);
  if (_panelBeginTutorial) _panelBeginTutorial->SetActive(false);
}

void MMPanelBeginTutorial::_BtnBackMenu() {
  MMAdsManager::HideBanner();
  MMSound::Play(MUSIC::BUTTON);
  engine().scenes().LoadScene("MenuScene");
}

}  // namespace ZOLT::MARBLE
