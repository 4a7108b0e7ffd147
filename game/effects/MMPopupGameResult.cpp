#include "game/effects/MMPopupGameResult.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace ZOLT::MARBLE {

void MMPopupGameResult::Bind(engine::Fields& f) {
  f("LblScore", LblScore);
  f("_star1", _star1);
  f("_star2", _star2);
  f("_star3", _star3);
}

void MMPopupGameResult::Show(int score, int star, int levelCurent) {
  _star = star;
  _levelCurrent = levelCurent;
  _map = levelCurent + 1;
  if (LblScore) LblScore->SetText("Score: " + std::to_string(score));
  for (engine::GameObject* s : {_star1, _star2, _star3}) {
    if (s) s->SetActive(false);
  }
  StopAllSequences();
  StartSequence(_ShowStars(), "MMPopupGameResult._ShowStars");
}

engine::Sequence MMPopupGameResult::_ShowStars() {
  co_await engine::Wait(kStarDelay);
  if (_star1) _star1->SetActive(true);
  if (_star == 1) co_return;
  co_await engine::Wait(kStarDelay);
  if (_star2) _star2->SetActive(true);
  if (_star == 2) co_return;
  co_await engine::Wait(kStarDelay);
  if (_star3) _star3->SetActive(true);
}

}  // namespace ZOLT::MARBLE
