/*
 * Switches lamps on and off from an endless sequence that runs one lit lamp forward and back, then
 * awaits a blink of each list in turn, so each phase ends before the next begins.
 */
#include "game/economy/MMLightSpin.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace ZOLT::MARBLE {

namespace {
// Empty slots in the scene lists are skipped, though the running light still waits its step for
// them.
void Light(engine::GameObject* lamp, bool on) {
  if (lamp) lamp->SetActive(on);
}
void LightAll(const std::vector<engine::GameObject*>& lamps, bool on) {
  for (engine::GameObject* lamp : lamps) Light(lamp, on);
}
}  // namespace

void MMLightSpin::Bind(engine::Fields& f) {
  f("_lightEven", _lightEven);
  f("_lightOdd", _lightOdd);
  f("_lightAll", _lightAll);
}

void MMLightSpin::Start() {
  StartSequence(_LightShow());
}

void MMLightSpin::_BeginLightShow() {
  LightAll(_lightAll, false);
  StartSequence(_LightShow());
}

engine::Sequence MMLightSpin::_Blink(const std::vector<engine::GameObject*>& lamps) {
  co_await engine::Wait(kPause);
  for (int i = 0; i < kBlinks; ++i) {
    LightAll(lamps, true);
    co_await engine::Wait(kBlinkStep);
    LightAll(lamps, false);
    co_await engine::Wait(kBlinkStep);
  }
}

engine::Sequence MMLightSpin::_LightShow() {
  // Deactivating the object ends the cycle, so it runs only while shown.
  for (;;) {
    co_await engine::Wait(kPause);
    for (engine::GameObject* lamp : _lightAll) {
      Light(lamp, true);
      co_await engine::Wait(kRunStep);
      Light(lamp, false);
    }
    co_await engine::Wait(kPause);
    // Counts down from the last index and stops before 0, so four lamps light as 3, 2, 1; an empty
    // list fails the test at once.
    for (std::size_t i = _lightAll.size(); i-- > 1;) {
      Light(_lightAll[i], true);
      co_await engine::Wait(kRunStep);
      Light(_lightAll[i], false);
    }
    co_await _Blink(_lightEven);
    co_await _Blink(_lightOdd);
    co_await _Blink(_lightAll);
  }
}

}  // namespace ZOLT::MARBLE
