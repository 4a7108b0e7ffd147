#include "game/effects/MMPopupResultControll.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/effects/MMPopupGameResult.h"

namespace ZOLT::MARBLE {

void MMPopupResultControll::Bind(engine::Fields& f) {
  f("_popupWin", _popupWin);
  f("_popupLose", _popupLose);
  f("_panelResult", _panelResult);
  f("_resultWin", _resultWin);
}

void MMPopupResultControll::WinGame(int level) {
  if (_popupWin) _popupWin->SetActive(true);
  if (_panelResult) _panelResult->SetActive(true);
  _levelCurent = level;
}

void MMPopupResultControll::LoseGame(int level) {
  if (_popupLose) _popupLose->SetActive(true);
  if (_panelResult) _panelResult->SetActive(true);
  _levelCurent = level;
}

}  // namespace ZOLT::MARBLE
