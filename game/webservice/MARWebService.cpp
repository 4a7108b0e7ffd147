/*
 * Keeps one web service client for the current engine and has it ask for the application
 * information once per process. StartWithOnlineServices supplies the HTTP client and address, then
 * Instance finds or creates the component and initialises it. The listener added in Awake sends
 * the request when initialisation is done, and a successful reply raises onAppInfoDone.
 */
#include "game/webservice/MARWebService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/services/OnlineServices.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MARWebService> MARWebService::_instance;
bool MARWebService::_appInfoAsked = false;

MARWebService* MARWebService::Instance() {
  if (applicationIsQuitting || !engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& engine = engine::Engine::Current();
  MARWebService* live = _instance.get();
  // A client cached under another engine is not reused; it is looked up again in the current one.
  if (live == nullptr || &live->engine() != &engine) {
    live = engine.FindObjectOfType<MARWebService>(true);
    if (live == nullptr) live = &engine.CreateObject("MARWebService").AddComponent<MARWebService>();
    _instance = live;
  }
  if (!live->_initialized) {
    // Set before the call, so that reaching Instance again during Initialize does not initialise
    // twice.
    live->_initialized = true;
    live->Initialize();
  }
  return live;
}

bool MARWebService::StartWithOnlineServices() {
  if (!engine::Engine::HasCurrent()) return false;
  engine::OnlineServices* services = engine::OnlineServices::Current();
  if (services == nullptr || !services->configured()) {
    engine::Engine::Current().report().Section("webService")["started"] = false;
    return false;
  }
  // The service must be set before Instance, because _OnInitializedDone sends nothing while the
  // client is not connected.
  UseServices(&services->http(), services->UrlOf("ws/"));
  const MARWebService* service = Instance();
  return service != nullptr && service->connected();
}

void MARWebService::ResetForTests() {
  _instance = nullptr;
  _appInfoAsked = false;
  CORE::WebService::ResetForTests();
}

void MARWebService::Awake() {
  WebService::Awake();
  // The callbacks hold a weak reference, so one that arrives after the component is gone does
  // nothing.
  engine::WeakRef<MARWebService> self(this);
  onInitializedDone.AddListener([self] {
    if (MARWebService* live = self.get()) live->_OnInitializedDone();
  });
}

void MARWebService::_OnInitializedDone() {
  // The flag is set only once connected, so starting without a service does not use up the
  // request. A failed reply does not clear it, so the request is not repeated.
  if (_appInfoAsked || !connected()) return;
  _appInfoAsked = true;
  engine::WeakRef<MARWebService> self(this);
  GetAppInfo(
      [self](const std::string& text, bool success, int code) {
        if (MARWebService* live = self.get()) live->_OnAppInfo(text, success, code);
      },
      kGameName, kDevName);
}

void MARWebService::_OnAppInfo(const std::string& /*text*/, bool success, int code) {
  if (!success) {
    engine::log::Info("[MARWebService] - app information not received (code {})", code);
    return;
  }
  onAppInfoDone.Invoke();
}

}  // namespace ZOLT::MARBLE
