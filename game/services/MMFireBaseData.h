#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"

namespace ZOLT::MARBLE {

/// The game's single bridge to the outside services: analytics (events with one parameter,
/// user properties), the remote configuration (defaults, fetch-and-activate, the data version
/// check) and the cloud storage (the data-file operations of the content update flow).
///
/// One component for the whole run, on the object "MMFireBaseData" (kept across scene loads).
/// The services are those of engine::OnlineServices::Current(); without one, or without a
/// services address, the services stay inactive and events only go to the debug log.
class MMFireBaseData final : public engine::Component {
 public:
  enum class UpdateVersion : std::uint8_t { Unknown = 0, Update = 1 };

  static constexpr const char* FORMAT_PATH = "{0}{1}";
  /// Remote configuration keys.
  static constexpr const char* kKeyStableVersionData = "stable_version_data";
  static constexpr const char* kKeyLinkResources = "link_resources";
  static constexpr const char* kKeyCurrentVersionAndroid = "current_version_android";
  static constexpr const char* kKeyCurrentVersionIos = "current_version_ios";

  /// The live instance: found among the loaded objects, else made on a new object
  /// "MMFireBaseData". Null without a current engine.
  static MMFireBaseData* Instance();
  static void ResetForTests();

  bool IsActiveFirebase() const { return _isActiveFirebase; }
  bool IsDownloadComplete() const { return _isDownloadComplete; }
  UpdateVersion updateVersion() const { return _updateVersion; }
  void updateVersion(UpdateVersion value) { _updateVersion = value; }
  bool IsUpdateData() const { return _IsUpdateData; }
  const std::string& PathRoot() const { return _pathRoot; }
  bool IsUpdateResources() const { return _isUpdateResources; }
  /// Platform name -> application version text -> data version text.
  const std::map<std::string, std::map<std::string, std::string>>& VersionData() const {
    return _VersionData;
  }

  void Awake() override;
  /// InitFireBase, the first time.
  void OnEnable() override;
  void OnDestroy() override;

  /// The dependency check, then analytics collection, the configuration defaults and
  /// fetch-and-activate. Runs once per run.
  void InitFireBase();
  void FetchFireBase();
  void FetchAndActivateFireBase();

  // ---- data-file operations of the content update flow (MMFireBaseDataFiles.cpp)
  /// True (and an update asked for) when the local data file is missing.
  bool ExistFileDataPath();
  bool CanUpdatePlayGame() const;
  /// Downloads the data file of the announced data version; ends in UpdateCompleted() of
  /// MMDownLoadSceneManager (or NotNewVersionAsset() when no update is due).
  void DownloadFile();
  /// Downloads one asset bundle of the update walk; sets doneStepByStepFileUp when it ended.
  void DownloadFile(const std::string& filename);
  static bool CheckSumBytes(const std::string& bytedownload, const std::string& bytesave);
  /// A data download is under way (one at a time).
  bool IsDownloadingData() const { return _download.running(); }

  /// Bounds one file transfer of the data-file operations.
  static constexpr double kTransferSeconds = 60.0;

  /// "{scene}_{events}_{action}", parameter `action` = number.
  static void LogEventAtScene(const std::string& sceneName, const std::string& events,
                              const std::string& action, std::int64_t number);
  /// "{scene}_{popup}_{events}_{action}", parameter `action` = number.
  static void LogEventAtPopup(const std::string& sceneName, const std::string& popup,
                              const std::string& events, const std::string& action,
                              std::int64_t number);
  /// "{scene}_{action}", parameter `action` = number.
  static void LogEventOpeningScene(const std::string& sceneName, const std::string& action,
                                   std::int64_t number);
  /// "{scene}_{popup}_{action}", parameter `action` = number.
  static void LogEventOpeningPopup(const std::string& sceneName, const std::string& popup,
                                   const std::string& action, std::int64_t number);
  /// "BuyGold_{events}_{action}", parameter `action` = number.
  static void LogEventBuySomethingAtShop(const std::string& events, const std::string& action,
                                         std::int64_t number);
  /// "BuyGold_{events}_{action}_{btnnumber}", parameter `action` = number.
  static void LogEventBuySomethingNotCompleteAtShop(const std::string& events,
                                                    const std::string& action, int btnnumber,
                                                    std::int64_t number);
  /// "Gameplay_{state}_Map_{map}_{events}", parameter "value" = number.
  static void LogEventGamePlay(const std::string& state, const std::string& events, int map,
                               std::int64_t number);
  /// "Gameplay_{state}_{action}", parameter "value" = timePlay.
  static void LogEventsTimeGamePlay(const std::string& state, const std::string& action,
                                    double timePlay);
  /// "Gameplay_{events}_{action}", parameter "value" = number.
  static void LogEventShotBallLight(const std::string& events, const std::string& action,
                                    std::int64_t number);
  /// "TimeOpenAdd_{action}", parameter "value" = timeOpen.
  static void LogEventsTimeOpenAdd(const std::string& action, double timeOpen);
  /// User property `totalName` = total as decimal text.
  static void LogEventUserProperty(const std::string& totalName, int total);

 private:
  void _ResultFetchAndActivate(bool activated);
  void _ResultFetch(bool ok);
  /// The data version check of "stable_version_data", on the main thread.
  void _CheckSumVersionData();
  /// Fetches `Android/<resource>/<version>/<scrambled filename>.up` over the local file.
  engine::Sequence _DownloadFile(std::string resource, std::string version, std::string filename);
  engine::Sequence _DownloadBundle(std::string filename);
  /// Fetches `cloudPath` over `target`, tried again after paced waits while the failure may
  /// pass (no answer, a server error); `*ok` tells the outcome.
  static engine::Sequence _FetchWithRetries(std::string cloudPath, std::filesystem::path target,
                                            bool* ok);
  /// The data version to download: the first entry of the platform's map whose key holds
  /// the application version, else the stored data version.
  std::string _DataVersionToFetch() const;

  friend struct MMFireBaseDataTestAccess;

  static engine::WeakRef<MMFireBaseData> _instance;
  static std::mutex _lock;

  bool _isActiveFirebase = false;
  bool _isDownloadComplete = true;
  std::string _appVersion;
  UpdateVersion _updateVersion = UpdateVersion::Unknown;
  bool _IsUpdateData = false;
  std::map<std::string, std::map<std::string, std::string>> _VersionData;
  std::string _pathRoot;
  bool _isUpdateResources = false;
  bool _initStarted = false;
  engine::SequenceHandle _download{*this};
  engine::SequenceHandle _bundleDownload{*this};
};

}  // namespace ZOLT::MARBLE
