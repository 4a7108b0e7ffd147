#include "game/content/MMFlashScene.h"

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/input/Input.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/services/MMFireBaseData.h"
#include "game/services/MMGameTime.h"
#include "game/services/MMNotify.h"

namespace ZOLT::MARBLE {

void MMFlashScene::Start() {
  // The run-long services bridge (it starts the services as it is enabled) and application
  // hooks are made here, once, before anything else of the run can ask for them.
  MMFireBaseData::Instance();
  MMGameTime::Ensure();
  MMFireBaseData::LogEventOpeningScene("SceneFlash", "Opening", 1);

  MMDataManager& data = MMDataManager::Instance();
  const std::int64_t now = engine().localClock().NowTicks();
  if (data.RatingTimeOpen() != -1) {
    data.RatingTimeOpen(data.RatingTimeOpen() + 1);
    if (data.TimePlayRating() == 0) data.TimePlayRating(now);
  }
  data.WinNumber(0);
  data.UpdateLiveCountRealtime();
  MMNotify::ConfirmNotification();
  data.LastOpenNotify(now);

  engine().tweens().Reserve(kTweenCapacity);
  engine().input().SetMultiTouchEnabled(false);
  MMAdsManager::Init();
}

}  // namespace ZOLT::MARBLE
