/*
 * Starts the online services once, turns the remote configuration into an update decision and
 * sends the game's analytics events. OnEnable leads to InitFireBase, whose defaults callback
 * starts the fetch; an activated fetch ends in _CheckSumVersionData, which fills the version map,
 * path root and update flags that the download methods read later. The answers arrive through
 * callbacks holding weak references, so one that comes after the component is gone does nothing.
 * The event methods are static and build a name for Send, so they work without an instance.
 */
#include "game/services/MMFireBaseData.h"

#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/OnlineServices.h"
#include "engine/services/RemoteConfig.h"
#include "game/RunLongInstance.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMVersionCheck.h"

namespace ZOLT::MARBLE {

// Weak, so it does not keep the component alive; Instance() has to look at what it yields before
// using it.
engine::WeakRef<MMFireBaseData> MMFireBaseData::_instance;
std::mutex MMFireBaseData::_lock;

namespace {

// The data versions are announced for the cloud area the game downloads from.
constexpr const char* kPlatform = "android";

// Does not ask for configured(), unlike InitFireBase, so events reach the analytics layer even
// without a services address.
engine::Analytics* AnalyticsLayer() {
  engine::OnlineServices* services = engine::OnlineServices::Current();
  return services != nullptr ? &services->analytics() : nullptr;
}

// Sent whether or not the services started: the analytics layer keeps them on this machine
// until a server takes them.
void Send(const std::string& name, const std::string& parameter, std::int64_t value) {
  // Logged before the layer is looked up, so the event shows in the debug log even when there are
  // no services.
  engine::log::Debug("[MMFireBaseData] - {} - {}={}", name, parameter, value);
  if (engine::Analytics* analytics = AnalyticsLayer()) analytics->LogEvent(name, parameter, value);
}

void Send(const std::string& name, const std::string& parameter, double value) {
  engine::log::Debug("[MMFireBaseData] - {} - {}={}", name, parameter, value);
  if (engine::Analytics* analytics = AnalyticsLayer()) analytics->LogEvent(name, parameter, value);
}

std::string UtcText(std::int64_t unixMs) {
  // Integer division drops the milliseconds: 1500 becomes second 1 and prints as "1970-01-01
  // 00:00:01 UTC". Such a text takes 23 characters and fits the buffer below with its terminator.
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

}  // namespace

// ---- instance

MMFireBaseData* MMFireBaseData::Instance() {
  // Held through the search and the creation, so two threads cannot both make an instance. The
  // mutex is not recursive: code reached from here on the same thread must not call Instance()
  // again.
  std::lock_guard lock(_lock);
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  // The remembered component counts only if it belongs to the current engine; after a change of
  // engine the search below runs instead.
  if (MMFireBaseData* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (auto* found = eng.FindObjectOfType<MMFireBaseData>(true)) {
    // A found component may sit on an object of another name; renaming gives it the same name as
    // one made below.
    found->gameObject().SetName("MMFireBaseData");
    _instance = found;
    return found;
  }
  engine::GameObject& obj = eng.CreateObject("MMFireBaseData");
  auto& made = obj.AddComponent<MMFireBaseData>();
  _instance = &made;
  return &made;
}

void MMFireBaseData::ResetForTests() {
  std::lock_guard lock(_lock);
  // Only the reference is forgotten, the object itself is left alone. The next Instance() call
  // searches the engine again.
  _instance = nullptr;
}

void MMFireBaseData::Awake() {
  // A component that loses the claim leaves here with an empty _appVersion, and the check in
  // OnEnable keeps it from starting the services.
  if (!ClaimRunLongInstance(*this, _instance, "MMFireBaseData")) return;
  const engine::Application* app = engine::Application::Current();
  // May stay empty when no application is current; the download code then reads the version again
  // when it needs it.
  _appVersion = app != nullptr ? app->version() : std::string();
}

void MMFireBaseData::OnEnable() {
  if (_instance.get() == this) InitFireBase();
}

void MMFireBaseData::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the live instance.
  if (_instance.get() == this) _instance = nullptr;
}

// ---- start-up of the services

void MMFireBaseData::InitFireBase() {
  if (_initStarted) return;
  // Set before the services are checked, so a first attempt without configured services also
  // counts and a later OnEnable does not try again.
  _initStarted = true;
  engine::OnlineServices* services = engine::OnlineServices::Current();
  if (services == nullptr || !services->configured()) {
    engine::log::Info(
        "[MMFireBaseData] - [InitFireBase] - online services unavailable; they stay "
        "inactive");
    return;
  }
  services->analytics().SetCollectionEnabled(true);
  // Values in force until a fetch replaces them: application version 1.2.2 maps to data version 1
  // on both platforms, and the resources link is empty.
  std::map<std::string, std::string> defaults = {
      {kKeyStableVersionData, R"({"android":{"1.2.2":1},"ios":{"1.2.2":1}})"},
      {kKeyLinkResources, ""},
      {kKeyCurrentVersionAndroid, "1.2.2"},
      {kKeyCurrentVersionIos, "1.2.2"},
  };
  engine::WeakRef<MMFireBaseData> self(this);
  // The fetch starts from the callback rather than after this call, so the defaults are in place
  // before fetched values arrive.
  services->remoteConfig().SetDefaults(std::move(defaults), [self] {
    if (MMFireBaseData* live = self.get()) live->FetchAndActivateFireBase();
  });
  // Does not wait for the fetch, so true means the start-up went through, not that remote values
  // have come in.
  _isActiveFirebase = true;
}

void MMFireBaseData::FetchAndActivateFireBase() {
  engine::OnlineServices* services = engine::OnlineServices::Current();
  if (services == nullptr) return;
  engine::WeakRef<MMFireBaseData> self(this);
  services->remoteConfig().FetchAndActivate([self](bool activated) {
    if (MMFireBaseData* live = self.get()) live->_ResultFetchAndActivate(activated);
  });
}

// Fetches without activating: the outcome is only logged by _ResultFetch and no version check
// follows.
void MMFireBaseData::FetchFireBase() {
  engine::OnlineServices* services = engine::OnlineServices::Current();
  if (services == nullptr) {
    engine::log::Info("Fetch encountered an error.");
    return;
  }
  engine::WeakRef<MMFireBaseData> self(this);
  services->remoteConfig().Fetch([self](bool ok) {
    if (MMFireBaseData* live = self.get()) live->_ResultFetch(ok);
  });
}

void MMFireBaseData::_ResultFetchAndActivate(bool activated) {
  // _VersionData stays as it was; while it is empty, _DataVersionToFetch falls back to the stored
  // data version.
  if (!activated) {
    engine::log::Info("[MMFireBaseData] - remote configuration not fetched; no version check");
    return;
  }
  _isUpdateResources = true;
  _CheckSumVersionData();
}

void MMFireBaseData::_ResultFetch(bool ok) {
  if (ok) {
    engine::log::Info("Fetch completed successfully!");
  } else {
    engine::log::Info("Fetch encountered an error.");
  }
  engine::OnlineServices* services = engine::OnlineServices::Current();
  if (services == nullptr) return;
  const engine::RemoteConfig& config = services->remoteConfig();
  using Status = engine::RemoteConfig::FetchStatus;
  using Reason = engine::RemoteConfig::FailureReason;
  // The flag only tells success from failure; the recorded status adds the fetch time, the reason
  // or the end of the throttling.
  switch (config.lastFetchStatus()) {
    case Status::Pending:
      engine::log::Info("Latest Fetch call still pending.");
      break;
    case Status::Success:
      engine::log::Info("Remote data loaded and ready (last fetch time {}).",
                        UtcText(config.fetchTimeMs()));
      break;
    case Status::Failure:
      if (config.lastFailureReason() == Reason::Throttled) {
        engine::log::Info("Fetch throttled until {}", UtcText(config.throttledEndTimeMs()));
      } else if (config.lastFailureReason() == Reason::Error) {
        engine::log::Info("Fetch failed for unknown reason");
      }
      break;
    case Status::None:
      break;
  }
}

void MMFireBaseData::_CheckSumVersionData() {
  // Only this value is reset. _IsUpdateData keeps an earlier true, such as the one
  // ExistFileDataPath sets for a missing data file, until a data download succeeds.
  _updateVersion = UpdateVersion::Unknown;
  engine::OnlineServices* services = engine::OnlineServices::Current();
  if (services == nullptr) return;
  const std::map<std::string, std::string> values = services->remoteConfig().AllValues();
  // A key absent from the configuration reads as empty text, so Evaluate gets a string for both
  // keys either way.
  const auto text = [&values](const char* key) {
    const auto it = values.find(key);
    return it != values.end() ? it->second : std::string();
  };
  const MMVersionCheck check =
      MMVersionCheck::Evaluate(text(kKeyStableVersionData), text(kKeyLinkResources), kPlatform,
                               _appVersion, MMDataManager::Instance().CurrentVersion());
  if (!check.problem.empty()) {
    engine::log::Warn("[MMFireBaseData] - [_CheckSumVersionData] - {}; no update", check.problem);
  }
  // Taken over even when no update is due, because _DataVersionToFetch reads the map later. With
  // an entry 1.2.2 -> 1 under "android", application 1.2.2 fetches data version 1.
  _VersionData = check.versionData;
  _pathRoot = check.pathRoot;
  if (check.update) {
    _updateVersion = UpdateVersion::Update;
    _IsUpdateData = true;
  }
}

// ---- analytics

void MMFireBaseData::LogEventAtScene(const std::string& sceneName, const std::string& events,
                                     const std::string& action, std::int64_t number) {
  // The parts are joined as they come, so an empty one leaves two underscores in a row.
  Send(sceneName + "_" + events + "_" + action, action, number);
}

void MMFireBaseData::LogEventAtPopup(const std::string& sceneName, const std::string& popup,
                                     const std::string& events, const std::string& action,
                                     std::int64_t number) {
  // "SceneMenu", "PupLBoard", "BtnSmitSucc", "ClickBtn" and 1 send the event
  // SceneMenu_PupLBoard_BtnSmitSucc_ClickBtn with the parameter ClickBtn = 1.
  Send(sceneName + "_" + popup + "_" + events + "_" + action, action, number);
}

void MMFireBaseData::LogEventOpeningScene(const std::string& sceneName, const std::string& action,
                                          std::int64_t number) {
  Send(sceneName + "_" + action, action, number);
}

void MMFireBaseData::LogEventOpeningPopup(const std::string& sceneName, const std::string& popup,
                                          const std::string& action, std::int64_t number) {
  Send(sceneName + "_" + popup + "_" + action, action, number);
}

void MMFireBaseData::LogEventBuySomethingAtShop(const std::string& events,
                                                const std::string& action, std::int64_t number) {
  Send("BuyGold_" + events + "_" + action, action, number);
}

void MMFireBaseData::LogEventBuySomethingNotCompleteAtShop(const std::string& events,
                                                           const std::string& action, int btnnumber,
                                                           std::int64_t number) {
  // The button number is part of the name, so the buttons are counted as separate events rather
  // than as values of one.
  Send("BuyGold_" + events + "_" + action + "_" + std::to_string(btnnumber), action, number);
}

void MMFireBaseData::LogEventGamePlay(const std::string& state, const std::string& events, int map,
                                      std::int64_t number) {
  // State "Win", map 12 and events "Start" give Gameplay_Win_Map_12_Start.
  Send("Gameplay_" + state + "_Map_" + std::to_string(map) + "_" + events, "value", number);
}

void MMFireBaseData::LogEventsTimeGamePlay(const std::string& state, const std::string& action,
                                           double timePlay) {
  // The double argument selects the floating-point Send, so fractions of the time are kept.
  Send("Gameplay_" + state + "_" + action, "value", timePlay);
}

void MMFireBaseData::LogEventShotBallLight(const std::string& events, const std::string& action,
                                           std::int64_t number) {
  Send("Gameplay_" + events + "_" + action, "value", number);
}

void MMFireBaseData::LogEventsTimeOpenAdd(const std::string& action, double timeOpen) {
  Send("TimeOpenAdd_" + action, "value", timeOpen);
}

void MMFireBaseData::LogEventUserProperty(const std::string& totalName, int total) {
  engine::log::Debug("[MMFireBaseData] - user property {} = {}", totalName, total);
  if (engine::Analytics* analytics = AnalyticsLayer()) {
    analytics->SetUserProperty(totalName, std::to_string(total));
  }
}

}  // namespace ZOLT::MARBLE
