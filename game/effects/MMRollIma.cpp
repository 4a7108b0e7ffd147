#include "game/effects/MMRollIma.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"

namespace ZOLT::MARBLE {

namespace {
float Ratio(float value, float limit) {
  return limit > 0.0f ? value / limit : 0.0f;
}
}  // namespace

void MMRollIma::Bind(engine::Fields& f) {
  f("LoadBar", LoadBar);
  f("_loadBarBegin", _loadBarBegin);
  f("_loadBarEnd", _loadBarEnd);
}

void MMRollIma::_RollImaRight(float value, float limit) {
  // Called every frame with the law's progress: a rise already under way (or finished) towards
  // the same fill goes on as it is instead of being started again each frame.
  const float target = Ratio(std::min(value, limit), limit);
  const bool atTarget = LoadBar != nullptr && LoadBar->fillAmount() == target;
  if (target == _rollTarget && (_rolling.running() || atTarget)) return;
  _rollTarget = target;
  _rolling.Restart(_NumberFillAmount(std::min(value, limit), limit));
}

void MMRollIma::_RollImaLeft(float value, float limit) {
  _rolling.Stop();
  if (LoadBar) LoadBar->SetFillAmount(Ratio(std::max(limit - value, 0.0f), limit));
}

engine::Sequence MMRollIma::_NumberFillAmount(float value, float limit) {
  const float target = Ratio(value, limit);
  if (!LoadBar) co_return;
  float x = LoadBar->fillAmount();
  while (x < target) {
    LoadBar->SetFillAmount(x);
    co_await engine::EndOfFrame();
    x = static_cast<float>(x + engine().clock().deltaTime() * kRiseSpeed);
  }
  LoadBar->SetFillAmount(target);
}

}  // namespace ZOLT::MARBLE
