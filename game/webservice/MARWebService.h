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
