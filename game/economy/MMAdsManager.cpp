/*
 * Applies the game's ad rules and passes the showing to an engine::AdNetwork, with all state held
 * in this file's unnamed namespace. An interstitial stops game time and gets a number; the
 * network's callback and a per-frame watch both try to close that number, and the first one to do
 * so sets time running. A rewarded video remembers its placement, then passes one result to the
 * subscribers, who can ask which placement it belongs to. SetNetwork comes before Init, because
 * Init marks the layer initialised even when there is no network.
 */
#include "game/economy/MMAdsManager.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdNetwork.h"
#include "game/data/MMDataManager.h"
#include "game/data/Utils.h"

namespace ZOLT::MARBLE {

namespace {
bool initialized = false;
std::shared_ptr<engine::AdNetwork> network;
float timeScaleAtInterstitial = 1.0f;
constexpr const char* kTagInterstitial = "DownLoadADS";
constexpr float kInterstitialSpacing = 60.0f;

std::string rewardVideoPlacement;
// The interstitial on screen (0: none). Its close, by the network or by the time limit, is
// taken once: a later call for the same show finds another number, or none.
int openInterstitial = 0;
// Grows with each show and is not reset, even by ResetInstanceForTests, so a callback left from an
// earlier show cannot match a newer one.
int lastInterstitial = 0;

struct RewardSubscriber {
  int id;
  MMAdsManager::RewardVideoComplete handler;
};
std::vector<RewardSubscriber> rewardSubscribers;
int lastRewardSubscriber = 0;

// Does nothing without a current engine; GameTimeScale answers 1 in that case.
void SetGameTimeScale(float scale) {
  if (engine::Engine::HasCurrent()) engine::Engine::Current().clock().SetTimeScale(scale);
}
float GameTimeScale() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().clock().timeScale() : 1.0f;
}
}  // namespace

void MMAdsManager::SetNetwork(std::shared_ptr<engine::AdNetwork> value) {
  network = std::move(value);
  // Lets the next Init call initialise the new network; otherwise its early return would skip it.
  initialized = false;
}

engine::AdNetwork* MMAdsManager::Network() {
  return network.get();
}

void MMAdsManager::Init() {
  if (initialized) return;
  initialized = true;
  if (!network) {
    engine::log::Info("[MMAdsManager] - [Init] - no ad network: every ad answers not available");
    return;
  }
  network->Initialize();
}

bool MMAdsManager::IsInitialized() {
  return initialized;
}

void MMAdsManager::ShowBaner(std::string_view /*placement*/) {
  if (MMDataManager::Instance().IsRemoveAds()) return;
  if (!network || network->IsBannerOnScreen()) return;
  network->ShowBanner(engine::AdNetwork::BannerPosition::Bottom,
                      engine::AdNetwork::BannerType::Smart);
}

void MMAdsManager::HideBanner() {
  if (network) network->HideBanner();
}

void MMAdsManager::ShowInterstitial(std::string_view placement) {
  if (MMDataManager::Instance().IsRemoveAds()) return;
  if (!ZOLT::CORE::Utils::ReadyTagForTime(kTagInterstitial, kInterstitialSpacing)) return;
  // The spacing is restarted before availability is checked, so a request that finds no ad still
  // uses up the 60 seconds.
  ZOLT::CORE::Utils::ResetTagForTime(kTagInterstitial);
  if (!network || !network->IsInterstitialAvailable()) {
    engine::log::Debug("[MMAdsManager] - [ShowInterstitial] - no interstitial available");
    return;
  }
  timeScaleAtInterstitial = GameTimeScale();
  SetGameTimeScale(0.0f);
  const int shown = ++lastInterstitial;
  // The number and the watch are in place before the network is called, so a close reported from
  // inside ShowInterstitial is already recognised.
  openInterstitial = shown;
  _WatchInterstitial(shown);
  network->ShowInterstitial(placement, [shown] { _CloseInterstitial(shown); });
}

// Suppose show 3 reaches the time limit: openInterstitial goes from 3 to 0, and a later network
// close for 3 is ignored. It is also ignored if show 4 is open by then, so it cannot start game
// time under the newer ad.
void MMAdsManager::_CloseInterstitial(int shown) {
  if (shown != openInterstitial) {
    engine::log::Debug("[MMAdsManager] - [ShowInterstitial] - a late close, already handled");
    return;
  }
  openInterstitial = 0;
  _CompleteInterstitialMethod();
}

// The deadline is fixed once: a show starting at 100 s of real time is closed at the first check
// at or after 130 s. Without a current engine there is no watch, and the close depends on the
// network alone.
void MMAdsManager::_WatchInterstitial(int shown) {
  if (!engine::Engine::HasCurrent()) return;
  // The facade owns no object, so the watch looks once a frame on real time (game time is
  // stopped) by posting itself to the next frame until the interstitial is closed.
  engine::Engine& engine = engine::Engine::Current();
  const double deadline = engine.clock().realtimeSinceStartup() + kInterstitialTimeLimit;
  struct Watch {
    engine::Engine* engine;
    int shown;
    double deadline;
    void operator()() const {
      if (shown != openInterstitial) return;
      if (engine->clock().realtimeSinceStartup() < deadline) {
        // Posts a copy of the watch, which carries its own number and deadline, so nothing refers
        // back to the finished function.
        engine->Post(*this);
        return;
      }
      engine::log::Warn(
          "[MMAdsManager] - [ShowInterstitial] - the network never closed the interstitial; "
          "closed after {} s",
          kInterstitialTimeLimit);
      _CloseInterstitial(shown);
    }
  };
  engine.Post(Watch{&engine, shown, deadline});
}

void MMAdsManager::ShowRewardVideo(std::string_view placement) {
  if (!IsRewardVideoAvailable()) {
    engine::log::Debug("[MMAdsManager] - [ShowRewardVideo] - no rewarded video available");
    return;
  }
  // Stored before the network is called, because subscribers read it while handling the result.
  rewardVideoPlacement = placement;
  // Each show hands out one result, whatever the network calls afterwards.
  auto delivered = std::make_shared<bool>(false);
  network->ShowRewardedVideo(placement, [delivered](bool watched) {
    // exchange returns the old value: false on the first call, which goes through, and true on
    // later ones, which stop here. The flag is shared so that copies of the callback agree.
    if (std::exchange(*delivered, true)) return;
    _CompleteRewardMethod(watched);
  });
}

const std::string& MMAdsManager::RewardVideoPlacement() {
  return rewardVideoPlacement;
}

bool MMAdsManager::IsRewardVideoAvailable() {
  return network && network->IsRewardedVideoAvailable();
}

int MMAdsManager::AddEventRewardVideoComplete(RewardVideoComplete handler) {
  if (!handler) return 0;
  // Ids start at 1, which leaves 0 free to mean no subscription.
  rewardSubscribers.push_back({++lastRewardSubscriber, std::move(handler)});
  return lastRewardSubscriber;
}

void MMAdsManager::RemoveEventRewardVideoComplete(int id) {
  std::erase_if(rewardSubscribers, [id](const RewardSubscriber& s) { return s.id == id; });
}

void MMAdsManager::_CompleteRewardMethod(bool value) {
  // A subscriber may unsubscribe (its panel closes) while the result is handed out.
  const std::vector<RewardSubscriber> snapshot = rewardSubscribers;
  // A handler added during this loop is not in the copy and first hears the next result.
  for (const RewardSubscriber& s : snapshot) s.handler(value);
}

void MMAdsManager::_CompleteInterstitialMethod() {
  SetGameTimeScale(1.0f);
}

bool MMAdsManager::IsInterstitialOpen() {
  return openInterstitial != 0;
}

float MMAdsManager::_TimeScale() {
  return timeScaleAtInterstitial;
}

void MMAdsManager::ResetInstanceForTests() {
  initialized = false;
  network.reset();
  timeScaleAtInterstitial = 1.0f;
  openInterstitial = 0;
  rewardVideoPlacement.clear();
  rewardSubscribers.clear();
}

}  // namespace ZOLT::MARBLE
