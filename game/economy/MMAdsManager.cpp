#include "game/economy/MMAdsManager.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/MMDataManager.h"
#include "game/data/Utils.h"

namespace ZOLT::MARBLE {

namespace {
bool initialized = false;
constexpr const char* kTagInterstitial = "DownLoadADS";
constexpr float kInterstitialSpacing = 60.0f;

struct RewardSubscriber {
  int id;
  MMAdsManager::RewardVideoComplete handler;
};
std::vector<RewardSubscriber> rewardSubscribers;
int lastRewardSubscriber = 0;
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

bool MMAdsManager::IsRewardVideoAvailable() {
  return false;
}

int MMAdsManager::AddEventRewardVideoComplete(RewardVideoComplete handler) {
  if (!handler) return 0;
  rewardSubscribers.push_back({++lastRewardSubscriber, std::move(handler)});
  return lastRewardSubscriber;
}

void MMAdsManager::RemoveEventRewardVideoComplete(int id) {
  std::erase_if(rewardSubscribers, [id](const RewardSubscriber& s) { return s.id == id; });
}

void MMAdsManager::_CompleteRewardMethod(bool value) {
  // A subscriber may unsubscribe (its panel closes) while the result is handed out.
  const std::vector<RewardSubscriber> snapshot = rewardSubscribers;
  for (const RewardSubscriber& s : snapshot) s.handler(value);
}

void MMAdsManager::ResetInstanceForTests() {
  initialized = false;
  rewardSubscribers.clear();
}

}  // namespace ZOLT::MARBLE
