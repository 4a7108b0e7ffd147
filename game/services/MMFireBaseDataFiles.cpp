// The data-file operations of MMFireBaseData: the downloads of the content update flow.

#include <charconv>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/CloudStorage.h"
#include "engine/services/RetryPacing.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMDownloadManager.h"
#include "game/content/MMPathUtils.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMBtnUpdateLevel.h"
#include "game/services/MMCloud.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlatform = "android";
constexpr std::string_view kExtension = "up";

std::string AppVersion() {
  const engine::Application* app = engine::Application::Current();
  return app ? app->version() : std::string();
}

fs::path DataFile() {
  return CORE::MMPathUtils::GetSavePath(
      CORE::MMPathUtils::MakeEncryptName(MMDownLoadSceneManager::kDataBundle, kExtension));
}

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Outside the coroutines: GCC 12 cannot build a braced list of texts inside one.
std::string DataCloudPath(std::string_view folder, std::string_view version,
                          std::string_view name) {
  return CORE::MMPathUtils::CloudPath({"Android", folder, version, name});
}

/// The update button of the menu, when it is showing a data download.
MMBtnUpdateLevel* UpdatingButton() {
  MMBtnUpdateLevel* button = MMBtnUpdateLevel::Instance();
  return button && button->StateButtonUpdate() == StateButton::Updating ? button : nullptr;
}

}  // namespace

bool MMFireBaseData::ExistFileDataPath() {
  if (CanUpdatePlayGame()) return false;
  _updateVersion = UpdateVersion::Update;
  _IsUpdateData = true;
  return true;
}

bool MMFireBaseData::CanUpdatePlayGame() const {
  const fs::path file = DataFile();
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

bool MMFireBaseData::CheckSumBytes(const std::string& bytedownload, const std::string& bytesave) {
  return bytedownload == bytesave;
}

std::string MMFireBaseData::_DataVersionToFetch() const {
  const std::string app = _appVersion.empty() ? AppVersion() : _appVersion;
  if (const auto platform = _VersionData.find(kPlatform); platform != _VersionData.end()) {
    for (const auto& [appVersion, dataVersion] : platform->second) {
      if (!app.empty() && appVersion.find(app) != std::string::npos) return dataVersion;
    }
  }
  return std::to_string(MMDataManager::Instance().CurrentVersion());
}

void MMFireBaseData::DownloadFile() {
  if (!_IsUpdateData) {
    if (MMDownLoadSceneManager* manager = MMDownLoadSceneManager::Instance()) {
      manager->NotNewVersionAsset();
    }
    return;
  }
  if (_download.running()) return;  // one data download at a time
  _download.Restart(_DownloadFile("Resources", _DataVersionToFetch(),
                                  std::string(MMDownLoadSceneManager::kDataBundle)));
}

engine::Sequence MMFireBaseData::_FetchWithRetries(std::string cloudPath, fs::path target,
                                                   bool* ok) {
  *ok = false;
  const engine::RetryPacing pacing;
  for (int failed = 0;;) {
    engine::CloudStorage* cloud = MMCloud::Storage();
    if (!cloud) co_return;
    auto outcome = std::make_shared<std::optional<engine::HttpResult>>();
    cloud->GetFile(cloudPath, target, -1, kTransferSeconds, {},
                   [outcome](engine::HttpResult result) { *outcome = std::move(result); });
    // A raw pointer only: GCC 12 destroys a copied non-trivial capture of a lambda inside a
    // co_await twice. The callback keeps its own share of the slot.
    const std::optional<engine::HttpResult>* slot = outcome.get();
    co_await engine::WaitUntil([slot] { return slot->has_value(); });
    const engine::HttpResult& result = **slot;
    if (result.ok) {
      *ok = true;
      co_return;
    }
    ++failed;
    engine::log::Warn("[MMFireBaseData] - {} - try {} failed: {}", cloudPath, failed,
                      result.cancelled ? "cancelled" : result.error);
    if (result.status == 0 && !result.cancelled) MMCloud::ReportUnreachable(result.error);
    // A file the server does not have (or refuses) will not turn up by asking again.
    const bool passing = !result.cancelled && !(result.status >= 400 && result.status < 500);
    if (!passing || !pacing.MayTryAgain(failed)) co_return;
    if (MMBtnUpdateLevel* button = UpdatingButton()) button->UpdateFailed();
    co_await engine::WaitRealtime(pacing.DelayAfter(failed));
  }
}

engine::Sequence MMFireBaseData::_DownloadFile(std::string resource, std::string version,
                                               std::string filename) {
  const std::string name = CORE::MMPathUtils::MakeEncryptName(filename, kExtension);
  const fs::path target = CORE::MMPathUtils::GetSavePath(name);
  bool ok = false;
  // The version comes from the server: it is one plain path part or nothing is fetched.
  if (!target.empty() && CORE::MMPathUtils::IsPlainName(version)) {
    const std::string cloudPath = DataCloudPath(resource, version, name);
    co_await _FetchWithRetries(cloudPath, target, &ok);
  } else {
    engine::log::Warn("[MMFireBaseData] - [_DownloadFile] - refused data version \"{}\"", version);
  }
  MMDownLoadSceneManager* manager = MMDownLoadSceneManager::Instance();
  MMBtnUpdateLevel* button = UpdatingButton();
  if (!ok) {
    // The game goes on with the data it has; the button offers the update again.
    engine::log::Warn("[MMFireBaseData] - [_DownloadFile] - {} not downloaded", filename);
    if (button) {
      button->ShowError();
    } else if (manager) {
      manager->NotNewVersionAsset();
    }
    co_return;
  }
  _IsUpdateData = false;
  _updateVersion = UpdateVersion::Unknown;
  const std::string app = _appVersion.empty() ? AppVersion() : _appVersion;
  if (const auto platform = _VersionData.find(kPlatform); platform != _VersionData.end()) {
    if (const auto entry = platform->second.find(app); entry != platform->second.end()) {
      if (const auto number = ParseInt(entry->second)) {
        MMDataManager::Instance().CurrentVersion(*number);
      }
    }
  }
  MMDownLoadSceneManager::RememberDownloaded(filename);
  if (button && manager) {
    std::string error;
    if (!manager->LoadAllBundles(&error)) {
      engine::log::Warn("[MMFireBaseData] - [_DownloadFile] - {}", error);
      button->ShowError();
      co_return;
    }
    button->UpdateResources();
  } else if (manager) {
    manager->UpdateCompleted();
  }
}

void MMFireBaseData::DownloadFile(const std::string& filename) {
  if (_bundleDownload.running()) return;  // the walk fetches one bundle at a time
  _bundleDownload.Restart(_DownloadBundle(filename));
}

engine::Sequence MMFireBaseData::_DownloadBundle(std::string filename) {
  MMDownLoadSceneManager* manager = MMDownLoadSceneManager::Instance();
  const std::string name = CORE::MMPathUtils::MakeEncryptName(filename, kExtension);
  const fs::path target = CORE::MMPathUtils::GetSavePath(name);
  bool ok = false;
  if (!target.empty() && CORE::MMPathUtils::IsPlainName(filename)) {
    const std::string cloudPath = DataCloudPath("AssetBundles", "2", name);
    co_await _FetchWithRetries(cloudPath, target, &ok);
  }
  if (ok) {
    // This file's stamp, and only this one, now matches the cloud; it is kept at once so a
    // walk cut short later never loses what was fetched.
    if (MMDownloadManager* downloads = MMDownloadManager::Instance()) {
      auto local = downloads->DictLocalAssetBundles();
      const auto& cloud = downloads->DictDownloadAssetBundles();
      if (const auto it = cloud.find(filename); it != cloud.end()) local[filename] = it->second;
      MMDataManager::Instance().DictAssetBundles(local);
      downloads->DictLocalAssetBundles(std::move(local));
    }
    MMDownLoadSceneManager::RememberDownloaded(filename);
  }
  if (manager) {
    manager->fileUpFailed = !ok;
    manager->doneStepByStepFileUp = true;
  }
}

}  // namespace ZOLT::MARBLE
