#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class AssetBundle;
class Template;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The content manager of the start-up scene: puts the packaged bundle files in the save
/// folder, deciphers and loads them, learns the scene names from them, hands the level data to
/// the catalogue and then opens the resource scene.
///
/// One instance for the whole run (kept across scene loads; a second copy removes itself).
/// Bad content (a missing, truncated or corrupt bundle, broken level data) stops start-up with
/// one message through StartupError; nothing is half loaded afterwards.
class MMDownLoadSceneManager final : public engine::Component {
 public:
  /// The bundle files, in the order the update walk fetches them; the data bundle comes apart.
  static constexpr std::array<std::string_view, 8> ALLFILEUP = {
      "resourcescene",      "menuscene", "loadscene", "tutorialscene",
      "gamesceneadventure", "gamescene", "duplicate", "resourcemap"};
  static constexpr std::string_view kDataBundle = "data";
  static constexpr std::string_view kBundleExtension = "up";
  /// In the save folder: for each file a download put there, the digest of the packaged
  /// file at that time (so a later program with other packaged content replaces it).
  static constexpr std::string_view kDownloadsFile = "downloaded-bundles.json";
  /// Longest wait (game clock) for the remote configuration while none of its answers is on
  /// its way; past it the game goes on with what it has. Network answers themselves are
  /// bounded in wall time by the HTTP layer.
  static constexpr double kServicesWaitSeconds = 10.0;
  /// Folder of the packaged bundles inside the content folder.
  static constexpr std::string_view kPackagedFolder = "bundles";

  /// The live instance: the one of the start-up scene, else made on a new object named
  /// "MMDownLoadSceneManager". Null without a current engine.
  static MMDownLoadSceneManager* Instance();
  /// Forgets the instance, the scene names and the loaded bundles (tests switch engines).
  static void ResetForTests();

  bool _canUpdate = true;
  /// The current bundle of the update walk is ready.
  bool doneStepByStepFileUp = false;
  /// ... and it could not be fetched: the walk stops and the game goes on with what it has.
  bool fileUpFailed = false;

  /// Scene names, taken from the bundles when they are loaded.
  static inline std::string SceneResource;
  static inline std::string SceneMenu;
  static inline std::string SceneLoad;
  static inline std::string SceneGame;
  static inline std::string SceneTutorial;
  static inline std::string SceneAdventure;

  /// The loaded "resourcemap" bundle (the track templates); null before loading or once the
  /// engine that loaded it is gone.
  static engine::AssetBundle* AssetBundleMap();
  /// The loaded "data" bundle (the level files); null the same way.
  static engine::AssetBundle* AssetData();

  /// Sets the file key.
  void Awake() override;
  /// Unless a load was asked for already: with a services address, RecondFireBase();
  /// without one, NotNewVersionAsset() (the packaged content).
  void Start() override;
  void OnDestroy() override;

  /// Loads all bundles (releasing any loaded before), then waits 2 s and opens SceneResource.
  void NotNewVersionAsset();
  /// The same; called when a data download has finished.
  void UpdateCompleted();
  void NotInternet() {}

  /// The update check: the bundle update walk once per run when the cloud is reachable (and
  /// on the first start of an application version), then a data download when one is due,
  /// else the load. One update at a time.
  void BtnCheckAllBeginGame();
  /// The update check once the remote configuration is in (the services are started and
  /// waited for, at most kServicesWaitSeconds). Nothing without a services address.
  void RecondFireBase();
  /// An update check, configuration wait or walk is under way.
  bool IsUpdating() const { return _update.running(); }

  /// Notes that a download just put bundle `name` into the save folder.
  static void RememberDownloaded(std::string_view name);

  /// The track template named `nameMap` from AssetBundleMap; null when the bundle holds no
  /// template of that name or it is not a valid document. Valid until the bundles are
  /// released (a reload).
  static const engine::Template* GetMapFromAssetBundle(std::string_view nameMap);

  /// Puts the packaged file `MakeEncryptName(name, extension)` into the save folder and
  /// returns the file to read. The copy is made when the save folder lacks the file or holds
  /// another one, unless that one came from a download made over this same packaged file;
  /// replacing a download forgets its stamp so the next update fetches it again. The copy
  /// goes to a temporary file renamed into place, and an unreadable or empty packaged file
  /// never replaces a file already there. Without a save folder the packaged
  /// file itself is returned. `*copyProblem` tells why, when a copy was due and did not happen.
  /// When a bundle was copied, `*checked` is the bundle its packaged file was checked with (the
  /// copy's bytes, already read), else it is left as it is.
  std::filesystem::path _CopyData(std::string_view name, std::string_view extension,
                                  std::string* copyProblem = nullptr,
                                  std::unique_ptr<engine::AssetBundle>* checked = nullptr);

  /// Copies, deciphers and loads the nine bundles, sets the scene names, AssetBundleMap and
  /// AssetData, and has the catalogue parse the level files. On any problem everything loaded
  /// by this call is released and false is returned with one message naming the file and the
  /// fault (it is not reported; NotNewVersionAsset reports it). A save-folder copy that fails
  /// to load is replaced by the packaged file when that one loads.
  bool LoadAllBundles(std::string* error);

 private:
  void _LoadAllThenResourceScene();
  engine::Sequence _ResourceSceneStep();
  /// Deciphers and loads one copied bundle file; null with `error` set.
  std::unique_ptr<engine::AssetBundle> _ReadBundle(std::string_view name,
                                                   const std::filesystem::path& file,
                                                   std::string& error) const;
  /// The packaged file of a bundle: <contentDir>/bundles/MakeEncryptName(name, extension).
  std::filesystem::path _PackagedFile(std::string_view name, std::string_view extension) const;
  /// `_ReadBundle` of the save-folder copy `file`; when that fails, the packaged file is read
  /// instead and copied over the damaged one. Null with `error` set when neither loads.
  std::unique_ptr<engine::AssetBundle> _ReadBundleOrPackaged(std::string_view name,
                                                             const std::filesystem::path& file,
                                                             std::string& error) const;
  /// The level data of `data` read into the catalogue, every map kind's track template in
  /// `map`; empty when sound, else the fault (and the catalogue holds no data).
  static std::string _LoadLevelData(engine::AssetBundle& data, const std::string& dataWhich,
                                    const engine::AssetBundle& map, const std::string& mapWhich);
  static void _ReleaseBundles();
  std::string _ApplicationVersion() const;
  /// BtnCheckAllBeginGame without the one-at-a-time guard (the walk calls it at its end).
  void _UpdateCheck();
  engine::Sequence _WaitServicesThenCheck();
  engine::Sequence _WaitDownLoadAllFileUp();
  /// The services did not answer in time: the log says so once and the game loads.
  void _GiveUp(const std::string& why);

  engine::SequenceHandle _sceneStep{*this};
  engine::SequenceHandle _update{*this};
  bool _loadStarted = false;  // Start loads only when nothing has asked for a load before
  bool _walkedThisRun = false;

  static engine::WeakRef<MMDownLoadSceneManager> _instance;
};

}  // namespace ZOLT::MARBLE
