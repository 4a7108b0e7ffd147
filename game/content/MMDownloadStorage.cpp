#include "game/content/MMDownloadStorage.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/services/CloudStorage.h"
#include "game/content/Encrypt.h"
#include "game/content/MMDownloadBytes.h"
#include "game/content/MMPathUtils.h"
#include "game/services/MMCloud.h"

namespace ZOLT::MARBLE {

namespace fs = std::filesystem;

namespace {
/// A failure worth another try: anything but a file the server does not have or refuses.
bool Retryable(const engine::HttpResult& result) {
  return !result.cancelled && !(result.status >= 400 && result.status < 500);
}
}  // namespace

MMDownloadStorage::MMDownloadStorage(engine::Component& owner, MMDownloadBytes& stamps,
                                     std::string folder, int start)
    : nameFolder(std::move(folder)),
      indexStart(start),
      _stamps(stamps),
      _walk(owner),
      _alive(std::make_shared<MMDownloadStorage*>(this)) {
  // Taken when made; the walk takes the fetcher's maps again once the cloud stamps are in.
  dictLocal = stamps.DictLocalBytes();
  dictDownload = stamps.DictDownloadBytes();
}

MMDownloadStorage::~MMDownloadStorage() {
  *_alive = nullptr;
  _walk.Stop();
  _ReleasePack();
}

fs::path MMDownloadStorage::LocalFile(int n) const {
  return CORE::MMPathUtils::GetSavePath(
      nameFolder, CORE::MMPathUtils::MakeEncryptName(std::to_string(n), "up"));
}

std::string MMDownloadStorage::CloudPathOf(int n) const {
  return CORE::MMPathUtils::CloudPath(
      {"Android", nameFolder, CORE::MMPathUtils::MakeEncryptName(std::to_string(n), "up")});
}

void MMDownloadStorage::DownloadNow() {
  const fs::path folder = CORE::MMPathUtils::GetSavePath(nameFolder);
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (_walk.running()) return;
  _walk.Restart(_DownLoadStepByStep());
}

void MMDownloadStorage::InitSprite(int totalSprite) {
  countStop = std::clamp(totalSprite, indexStart - 1, indexStart + kMaxPacks - 1);
  DownloadNow();
}

bool MMDownloadStorage::_IsPresent(int n) const {
  if (!engine::Engine::HasCurrent()) return false;
  const std::string builtIn = nameFolder + "/" + std::to_string(n);
  if (engine::Engine::Current().assets().ResourceFile(builtIn, engine::AssetKind::Sprite)) {
    return true;
  }
  const fs::path file = LocalFile(n);
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

bool MMDownloadStorage::_IsCurrent(int n) const {
  const std::string key = std::to_string(n);
  const auto cloud = dictDownload.find(key);
  const auto local = dictLocal.find(key);
  if (cloud == dictDownload.end() || local == dictLocal.end()) return true;
  return cloud->second == local->second;
}

engine::Sequence MMDownloadStorage::_DownLoadStepByStep() {
  // Without the cloud stamps every present picture would count as current and the stamps
  // stored at the end would be an empty map: wait for them a while first.
  // The fetch ends by itself: the store bounds it in wall time.
  if (MMCloud::Reachable() && !_stamps.IsCheck()) {
    if (!_stamps.IsFetching()) _stamps.Download();
    co_await engine::WaitUntil([this] { return _stamps.IsCheck() || !_stamps.IsFetching(); });
  }
  dictLocal = _stamps.DictLocalBytes();
  dictDownload = _stamps.DictDownloadBytes();

  const int last = std::min(countStop, indexStart + kMaxPacks - 1);
  int n = indexStart;
  doneStepByStep = false;
  while (true) {
    int failedTries = 0;
    while (true) {
      isPlay = false;
      _retry = false;
      if (_IsPresent(n) && _IsCurrent(n)) {
        isPlay = true;
      } else {
        _Fetch(n);
      }
      co_await engine::WaitUntil([this] { return isPlay; });
      if (!_retry || !_pacing.MayTryAgain(++failedTries)) break;
      doneStepByStep = false;
      co_await engine::WaitRealtime(_pacing.DelayAfter(failedTries));
    }
    if (doneStepByStep || n > last) break;
    ++n;
  }
  // Packs still arriving end by themselves (each transfer is bounded).
  co_await engine::WaitUntil([this] { return _inFlight == 0; });
  co_await engine::NextFrame();
  if (downloaded) {
    _stamps.DictLocalBytes(dictLocal);
    _StoreStamps(dictLocal);
    LoadSprites();
  }
}

void MMDownloadStorage::_Fetch(int n) {
  engine::CloudStorage* cloud = MMCloud::Storage();
  const fs::path target = LocalFile(n);
  if (!cloud || target.empty()) {
    doneStepByStep = true;
    isPlay = true;
    return;
  }
  // No delete first: the store renames a whole file into place, so a failed fetch leaves the
  // picture that was there.
  sgRef = CloudPathOf(n);
  path = target.string();
  ++_inFlight;
  auto reported = std::make_shared<bool>(false);
  std::weak_ptr<MMDownloadStorage*> alive = _alive;
  cloud->GetFile(
      sgRef, target, -1, kTransferSeconds,
      [alive, reported](std::int64_t, std::int64_t total) {
        const auto owner = alive.lock();
        if (!owner || !*owner || *reported || total <= 0) return;
        *reported = true;
        (*owner)->isPlay = true;  // the walk goes on while this pack is still arriving
        (*owner)->downloaded = true;
      },
      [alive, reported, n](engine::HttpResult result) {
        const auto owner = alive.lock();
        if (!owner || !*owner) return;
        MMDownloadStorage& self = **owner;
        --self._inFlight;
        const std::string key = std::to_string(n);
        if (result.ok) {
          // Only now, with the whole file in place, is its new stamp the local one.
          if (auto it = self.dictDownload.find(key); it != self.dictDownload.end()) {
            self.dictLocal[key] = it->second;
          }
          self._fetched.push_back(n);
          self.downloaded = true;
        } else {
          engine::log::Info("[MMDownloadStorage] - {} - {}", self.sgRef,
                            result.cancelled ? "cancelled" : result.error);
          if (result.status == 0 && !result.cancelled) MMCloud::ReportUnreachable(result.error);
        }
        if (*reported) return;
        if (!result.ok) {
          self.doneStepByStep = true;
          self._retry = Retryable(result);
        }
        self.isPlay = true;
      });
}

void MMDownloadStorage::_ReleasePack() {
  if (!_assetsData) return;
  if (engine::Engine::HasCurrent()) {
    engine::AssetDatabase& assets = engine::Engine::Current().assets();
    for (const auto& bundle : assets.bundles()) {
      if (bundle.get() == _assetsData) {
        assets.UnloadBundle(*_assetsData, false);
        break;
      }
    }
  }
  _assetsData = nullptr;
}

std::shared_ptr<engine::Sprite> MMDownloadStorage::_SpriteOf(int n) {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::AssetDatabase& assets = engine::Engine::Current().assets();
  const std::string name = std::to_string(n);
  const std::string builtIn = nameFolder + "/" + name;
  if (assets.ResourceFile(builtIn, engine::AssetKind::Sprite)) {
    return assets.Load<engine::Sprite>(builtIn);
  }
  const fs::path file = LocalFile(n);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return nullptr;
  // Sprites already taken from the previous pack stay alive after it goes.
  _ReleasePack();
  auto bytes = UTILS::Encrypt::DecryptFile(file);
  std::string why;
  auto bundle = bytes ? engine::AssetBundle::LoadFromBytes(std::move(*bytes), &why) : nullptr;
  if (!bundle || !bundle->Contains(name, engine::AssetKind::Sprite)) {
    engine::log::Warn("[MMDownloadStorage] - [LoadSprites] - {} holds no picture {}{}{}",
                      file.string(), name, why.empty() ? "" : ": ", why);
    return nullptr;
  }
  _assetsData = &assets.AddBundle(std::move(bundle));
  return assets.Load<engine::Sprite>(name);
}

void MMDownloadStorage::LoadSprites() {
  dictionarySprites.clear();
  for (int n = indexStart; n < indexStart + kMaxPacks; ++n) {
    auto found = _SpriteOf(n);
    if (!found) break;
    dictionarySprites[n] = std::move(found);
  }
  _ReleasePack();
}

}  // namespace ZOLT::MARBLE
