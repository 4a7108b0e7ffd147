/*
 * Tops up lives each frame while they are below kMaxLive and skips the refill call at full lives;
 * Awake claims the run-long instance.
 */
#include "game/economy/MMTimeManager.h"

#include "game/RunLongInstance.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMTimeManager> MMTimeManager::_Instance;

void MMTimeManager::Awake() {
  ClaimRunLongInstance(*this, _Instance, "MMTimeManager");
}

void MMTimeManager::Update() {
  MMDataManager& data = MMDataManager::Instance();
  if (data.Live() <= MMDataManager::kMaxLive - 1) data.UpdateLiveCountRealtime();
}

}  // namespace ZOLT::MARBLE
