/*
 * Gives the map-kind choice its locked or unlocked look from the star saved for the unlock level,
 * then opens and closes the panel on button clicks. The background and the click handlers are set
 * up on waking, the rest of the locked look on start. The handlers only switch objects on or off
 * and don't read the save again.
 */
#include "game/effects/MMPanelSelectClassic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {
void ButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}
}  // namespace

void MMPanelSelectClassic::Bind(engine::Fields& f) {
  f("_panelSelectClassic", _panelSelectClassic);
  f("_imaHandSelectClassic", _imaHandSelectClassic);
  f("_imaPlayForest", _imaPlayForest);
  f("_bgSelectLevel", _bgSelectLevel);
  f("_imaBtnForest", _imaBtnForest);
  f("_imaStar", _imaStar);
  f("_bgSelectDesert", _bgSelectDesert);
  f("_bgSelectForest", _bgSelectForest);
  f("_txtTotalStar100", _txtTotalStar100);
  f("_txtTotalStar200", _txtTotalStar200);
  f("_btnShowPanel", _btnShowPanel);
  f("_btnOffPanel", _btnOffPanel);
}

// Reads the save on each call instead of keeping the answer. Zero stars count as not won.
bool MMPanelSelectClassic::_Level100Won() {
  return MMDataManager::Instance().getSaveGameLevel(kUnlockLevel).Star > 0;
}

void MMPanelSelectClassic::Awake() {
  if (_bgSelectLevel) _bgSelectLevel->SetSprite(_Level100Won() ? _bgSelectForest : _bgSelectDesert);
  if (_btnShowPanel) _btnShowPanel->onClick().AddListener([this] { _ShowPanel(); });
  if (_btnOffPanel) _btnOffPanel->onClick().AddListener([this] { _OffPanel(); });
}

void MMPanelSelectClassic::Start() {
  // When the level is won the scene's own look stays untouched, so the scene has to be laid out as
  // unlocked.
  if (_Level100Won()) return;
  if (_imaBtnForest) _imaBtnForest->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
  if (_imaStar) _imaStar->gameObject().SetActive(false);
  if (_txtTotalStar200) _txtTotalStar200->gameObject().SetActive(false);
  if (_imaPlayForest) _imaPlayForest->SetActive(false);
}

void MMPanelSelectClassic::_ShowPanel() {
  ButtonSound();
  if (_panelSelectClassic) _panelSelectClassic->SetActive(true);
}

void MMPanelSelectClassic::_OffPanel() {
  ButtonSound();
  if (_panelSelectClassic) _panelSelectClassic->SetActive(false);
  // The hand goes away with the first closing, and neither handler turns it on again.
  if (_imaHandSelectClassic && _imaHandSelectClassic->activeSelf())
    _imaHandSelectClassic->SetActive(false);
}

}  // namespace ZOLT::MARBLE
