/*
 * Holds two name-to-stamp maps, local and announced, for callers to compare. Download fills the
 * local one at once and then starts an asynchronous fetch; the answer fills the other and sets
 * _isCheck last. A failed or malformed answer leaves _isCheck false, so a later Download asks
 * again.
 */
#include "game/content/MMDownloadBytes.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/CloudStorage.h"
#include "game/services/MMCloud.h"

namespace ZOLT::MARBLE {

MMDownloadBytes::MMDownloadBytes(std::string cloudPath, std::vector<std::string> names)
    : _cloudPath(std::move(cloudPath)),
      _names(std::move(names)),
      _alive(std::make_shared<MMDownloadBytes*>(this)) {}

MMDownloadBytes::~MMDownloadBytes() {
  *_alive = nullptr;
}

void MMDownloadBytes::Download() {
  const StringMap& stored = _Stored();
  // The seed matters because MMDownloadStorage::_IsCurrent counts a name missing from the local
  // map as current; "0" against a cloud stamp "a1" marks it outdated.
  if (stored.empty()) {
    _dictLocalBytes.clear();
    for (const std::string& name : _names) _dictLocalBytes[name] = "0";
  } else {
    _dictLocalBytes = stored;
  }
  _DownloadBytes();
}

void MMDownloadBytes::_DownloadBytes() {
  engine::CloudStorage* cloud = MMCloud::Storage();
  if (!cloud || _isCheck || _fetching) return;
  _fetching = true;
  std::weak_ptr<MMDownloadBytes*> alive = _alive;
  cloud->GetBytes(_cloudPath, kMaxStampBytes, [alive](engine::HttpResult result) {
    const auto owner = alive.lock();
    if (!owner || !*owner) return;
    MMDownloadBytes& self = **owner;
    self._fetching = false;
    if (!result.ok) {
      engine::log::Warn("[MMDownloadBytes] - {} - {}", self._cloudPath,
                        result.cancelled ? "cancelled" : result.error);
      // A status such as 404 is still an answer from the server, so it does not mark the cloud
      // unreachable.
      if (!result.cancelled && result.status == 0) MMCloud::ReportUnreachable(result.error);
      return;
    }
    // With exceptions off, broken JSON gives a discarded value, which the is_object test rejects.
    const auto doc = nlohmann::json::parse(result.body.begin(), result.body.end(), nullptr, false);
    if (!doc.is_object()) {
      engine::log::Warn("[MMDownloadBytes] - {} - not a JSON object", self._cloudPath);
      return;
    }
    StringMap stamps;
    for (const auto& [name, value] : doc.items()) {
      // dump would keep the quotes around a string; a number 12 becomes "12".
      stamps[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    self._dictDownloadBytes = std::move(stamps);
    self._isCheck = true;
  });
}

}  // namespace ZOLT::MARBLE
