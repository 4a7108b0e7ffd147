#include "game/economy/MMAdsManager.h"

#include "engine/core/Log.h"
#include "game/data/MMDataManager.h"
#include "game/data/Utils.h"

namespace ZOLT::MARBLE {

namespace {
bool initialized = false;
constexpr const char* kTagInterstitial = "DownLoadADS";
constexpr float kInterstitialSpacing = 60.0f;
}  // namespace

void MMAdsManager::Init() {
  if (initialized) return;
  initialized = true;
  engine::log::Info("[MMAdsManager] - [Init] - no ad network: every ad answers not available");
}

bool MMAdsManager::IsInitialized() {
  return initialized;
}

void MMAdsManager::ShowBaner() {
  if (MMDataManager::Instance().IsRemoveAds()) return;
  engine::log::Debug("[MMAdsManager] - [ShowBaner] - no banner available");
}

void MMAdsManager::HideBanner() {}

void MMAdsManager::ShowInterstitial() {
  if (MMDataManager::Instance().IsRemoveAds()) return;
  if (!ZOLT::CORE::Utils::ReadyTagForTime(kTagInterstitial, kInterstitialSpacing)) return;
  ZOLT::CORE::Utils::ResetTagForTime(kTagInterstitial);
  engine::log::Debug("[MMAdsManager] - [ShowInterstitial] - no interstitial available");
}

void MMAdsManager::ShowRewardVideo() {
  engine::log::Debug("[MMAdsManager] - [ShowRewardVideo] - no rewarded video available");
}

void MMAdsManager::ResetInstanceForTests() {
  initialized = false;
}

}  // namespace ZOLT::MARBLE
