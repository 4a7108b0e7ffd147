#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/webservice/JSONPromoteItem.h"

namespace engine {
class Application;
}

namespace ZOLT::CORE {

/// What every web service request says about the build and the device, and the promote list
/// of this run. One instance, made on first use. Main thread only.
///
/// The device fields stay empty until the web service starts (InitPhoneInfos). The key
/// names of the stored player data never depend on them (IOManager::ScrambleKey).
class WebConfig final {
 public:
  static WebConfig& Instance();
  /// Drops the instance (tests start from the defaults).
  static void ResetForTests();

  int VersionGame() const { return _versionGame; }
  int VersionCode() const { return _versionCode; }
  const std::string& VersionName() const { return _versionName; }
  const std::string& WsAPI() const { return _wsAPI; }
  /// The web service's address, ending with '/'; empty: no service to ask.
  void WsAPI(std::string url) { _wsAPI = std::move(url); }
  const std::string& Partner() const { return _partner; }
  int Platform() const { return _platform; }
  const std::string& BuildID() const { return _buildID; }
  const std::string& AppVersion() const { return _appVersion; }
  const std::string& DevideID() const { return _devideID; }
  const std::string& DeviceModel() const { return _deviceModel; }
  const std::string& DeviceVersion() const { return _deviceVersion; }
  const std::string& DeviceInfo() const { return _deviceInfo; }
  const std::string& Lang() const { return _currentLANGKey; }

  /// Reads the application identifier and version, the device identifier, model and system
  /// from `app`, and joins them into the device information text.
  void InitPhoneInfos(engine::Application& app);

  /// Game name -> item of the last accepted promote list.
  std::map<std::string, JSONPromoteItem> PromoteDic;

 private:
  WebConfig() = default;

  std::string _versionName = "v1.0";
  int _versionGame = 1;
  int _versionCode = 1;
  std::string _wsAPI;
  std::string _partner = "AMBER.LANTERN.MEADOW.COPPER.RIVER";
  std::string _appName;
  int _platform = 0;
  std::string _buildID;
  std::string _appVersion;
  std::string _devideID;
  std::string _deviceModel;
  std::string _deviceVersion;
  std::string _deviceInfo;
  std::string _currentLANGKey = "vi";
};

}  // namespace ZOLT::CORE
