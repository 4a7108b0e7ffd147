/*
 * Holds the single WebConfig in a function-local slot, created on first use, and fills its device
 * fields from the application.
 */
#include "game/webservice/WebConfig.h"

#include <memory>

#include "engine/services/Application.h"

namespace ZOLT::CORE {
namespace {
std::unique_ptr<WebConfig>& Slot() {
  static std::unique_ptr<WebConfig> instance;
  return instance;
}
}  // namespace

WebConfig& WebConfig::Instance() {
  std::unique_ptr<WebConfig>& slot = Slot();
  if (!slot) slot.reset(new WebConfig());
  return *slot;
}

void WebConfig::ResetForTests() {
  // References obtained from Instance dangle after this; the next call makes a new object with the
  // defaults.
  Slot().reset();
}

void WebConfig::InitPhoneInfos(engine::Application& app) {
  engine::Device& device = app.device();
  _buildID = app.identifier();
  _appVersion = app.version();
  _devideID = device.uniqueIdentifier();
  _deviceModel = device.model();
  _deviceVersion = device.operatingSystem();
  // Joined last because it copies the fields set above.
  _deviceInfo = _buildID + "|" + _appVersion + "|" + _deviceVersion + "|" + _devideID;
}

}  // namespace ZOLT::CORE
