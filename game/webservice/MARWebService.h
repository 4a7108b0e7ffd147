#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/webservice/WebService.h"

namespace ZOLT::MARBLE {

/// The game's web service client, on the object "MARWebService" for the whole run. Once per
/// process, when it has been initialised, it asks for this game's application information
/// (and so for the promote list and its pictures).
class MARWebService final : public CORE::WebService {
 public:
  static constexpr const char* kGameName = "MARBLE-QUILLO";
  static constexpr const char* kDevName = "DEVMORVE-MARBLE-QUILLO";

  /// Null while the application is quitting or without a current engine; otherwise the live
  /// client (found, or made on a new object "MARWebService"), initialised the first time.
  static MARWebService* Instance();
  /// At start-up: when the run's online services have an address, hands their HTTP client and
  /// "ws/" address over and starts the client (Instance), so its requests are made once per
  /// run. Without an address nothing is requested; the report says "started": false. True
  /// when the client started with a service to ask.
  static bool StartWithOnlineServices();
  /// Forgets the instance and the once-per-process request, with WebService::ResetForTests.
  static void ResetForTests();

  void Awake() override;

 private:
  void _OnInitializedDone();
  /// Raises onAppInfoDone for a successful reply only: a request that got no reply or was
  /// refused leaves it unannounced.
  void _OnAppInfo(const std::string& text, bool success, int code);

  static engine::WeakRef<MARWebService> _instance;
  static bool _appInfoAsked;
  bool _initialized = false;
};

}  // namespace ZOLT::MARBLE
