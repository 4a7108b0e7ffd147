#include "game/services/MMFireBaseData.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"

namespace ZOLT::MARBLE {

// Analytics arrive with the services work; until then every event is a debug line only.

namespace {
void Send(const std::string& name, const std::string& parameter, std::int64_t value) {
  engine::log::Debug("[MMFireBaseData] - {} - {}={}", name, parameter, value);
}
void Send(const std::string& name, const std::string& parameter, double value) {
  engine::log::Debug("[MMFireBaseData] - {} - {}={}", name, parameter, value);
}
}  // namespace

void MMFireBaseData::LogEventAtScene(const std::string& sceneName, const std::string& events,
                                     const std::string& action, std::int64_t number) {
  Send(sceneName + "_" + events + "_" + action, action, number);
}

void MMFireBaseData::LogEventAtPopup(const std::string& sceneName, const std::string& popup,
                                     const std::string& events, const std::string& action,
                                     std::int64_t number) {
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
  Send("BuyGold_" + events + "_" + action + "_" + std::to_string(btnnumber), action, number);
}

void MMFireBaseData::LogEventGamePlay(const std::string& state, const std::string& events, int map,
                                      std::int64_t number) {
  Send("Gameplay_" + state + "_Map_" + std::to_string(map) + "_" + events, "value", number);
}

void MMFireBaseData::LogEventsTimeGamePlay(const std::string& state, const std::string& action,
                                           double timePlay) {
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
}

}  // namespace ZOLT::MARBLE

// ---- the services' side, until it is built: nothing is fetched and no update is announced

namespace ZOLT::MARBLE {

engine::WeakRef<MMFireBaseData> MMFireBaseData::_instance;
std::mutex MMFireBaseData::_lock;

MMFireBaseData* MMFireBaseData::Instance() {
  const std::lock_guard<std::mutex> hold(_lock);
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  if (MMFireBaseData* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (auto* found = eng.FindObjectOfType<MMFireBaseData>(true)) {
    _instance = found;
    return found;
  }
  return &eng.CreateObject("MMFireBaseData").AddComponent<MMFireBaseData>();
}

void MMFireBaseData::ResetForTests() {
  _instance = nullptr;
}

void MMFireBaseData::Awake() {
  _instance = this;
  if (const engine::Application* app = engine::Application::Current()) _appVersion = app->version();
  engine().DontDestroyOnLoad(gameObject());
}

void MMFireBaseData::OnEnable() {}

void MMFireBaseData::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void MMFireBaseData::InitFireBase() {
  _initStarted = true;
}

void MMFireBaseData::FetchFireBase() {}
void MMFireBaseData::FetchAndActivateFireBase() {}
void MMFireBaseData::_ResultFetchAndActivate(bool) {}
void MMFireBaseData::_ResultFetch(bool) {}
void MMFireBaseData::_CheckSumVersionData() {}

}  // namespace ZOLT::MARBLE
