#include "game/content/MMDownLoadSceneManager.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Encoding.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/services/Application.h"
#include "game/RunLongInstance.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"
#include "game/content/MMDownloadManager.h"
#include "game/content/MMLoadResources.h"
#include "game/content/MMPathUtils.h"
#include "game/content/MMSaveNotice.h"
#include "game/content/SceneLoaders.h"
#include "game/content/StartupError.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/services/MMCloud.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace fs = std::filesystem;

engine::WeakRef<MMDownLoadSceneManager> MMDownLoadSceneManager::_instance;

namespace {

constexpr double kResourceSceneDelay = 2.0;

// The flow copies in one order and loads in another; both are kept as they are.
constexpr std::array<std::string_view, 8> kCopyOrder = {
    "gamesceneadventure", "tutorialscene", "gamescene", "loadscene",
    "menuscene",          "resourcescene", "duplicate", "resourcemap"};
constexpr std::array<std::string_view, 8> kLoadOrder = {
    "gamescene",     "loadscene",          "menuscene", "resourcescene",
    "tutorialscene", "gamesceneadventure", "duplicate", "resourcemap"};

/// What the last successful load put into the engine. Class-wide, like the scene names.
struct LoadedBundles {
  const engine::Engine* engine = nullptr;
  std::vector<engine::AssetBundle*> bundles;
  engine::AssetBundle* map = nullptr;
  engine::AssetBundle* data = nullptr;
  std::map<std::string, std::unique_ptr<engine::Template>, std::less<>> mapTemplates;
};

LoadedBundles& loaded() {
  static LoadedBundles state;
  return state;
}

/// `bundle` when it is still one of the current engine's bundles and that engine loaded it.
engine::AssetBundle* Live(engine::AssetBundle* bundle) {
  if (!bundle || !engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  if (&eng != loaded().engine) return nullptr;
  for (const auto& own : eng.assets().bundles()) {
    if (own.get() == bundle) return bundle;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

/// The scene name of a scene path: the file name without folder and extension.
std::string SceneNameOf(const std::string& path) {
  const fs::path p(path);
  const std::string stem = p.stem().string();
  return stem.empty() ? path : stem;
}

}  // namespace

// ---- instance

MMDownLoadSceneManager* MMDownLoadSceneManager::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  if (MMDownLoadSceneManager* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (auto* found = eng.FindObjectOfType<MMDownLoadSceneManager>(true)) {
    _instance = found;
    return found;
  }
  engine::GameObject& obj = eng.CreateObject("MMDownLoadSceneManager");
  auto& made = obj.AddComponent<MMDownLoadSceneManager>();
  return &made;
}

void MMDownLoadSceneManager::ResetForTests() {
  _instance = nullptr;
  loaded() = LoadedBundles{};
  for (std::string* name :
       {&SceneResource, &SceneMenu, &SceneLoad, &SceneGame, &SceneTutorial, &SceneAdventure}) {
    name->clear();
  }
}

void MMDownLoadSceneManager::Awake() {
  if (!ClaimRunLongInstance(*this, _instance, "MMDownLoadSceneManager")) return;
  UTILS::Encrypt::Initialize(CORE::CipherSettings::Instance().fileKey, "");
  // Kept for the whole run like this object, so a failing save is told wherever the player is.
  gameObject().AddComponent<MMSaveNotice>();
  MMDownloadManager::Instance();
}

void MMDownLoadSceneManager::Start() {
  if (_loadStarted || _update.running()) return;
  if (MMCloud::Reachable()) {
    RecondFireBase();
  } else {
    NotNewVersionAsset();
  }
}

void MMDownLoadSceneManager::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

engine::AssetBundle* MMDownLoadSceneManager::AssetBundleMap() {
  return Live(loaded().map);
}

engine::AssetBundle* MMDownLoadSceneManager::AssetData() {
  return Live(loaded().data);
}

// ---- the flow

void MMDownLoadSceneManager::NotNewVersionAsset() {
  _LoadAllThenResourceScene();
}

void MMDownLoadSceneManager::UpdateCompleted() {
  _LoadAllThenResourceScene();
}

void MMDownLoadSceneManager::_LoadAllThenResourceScene() {
  _loadStarted = true;
  _sceneStep.Stop();
  std::string error;
  if (!LoadAllBundles(&error)) {
    StartupError::Report(error);
    return;
  }
  _sceneStep.Restart(_ResourceSceneStep());
}

engine::Sequence MMDownLoadSceneManager::_ResourceSceneStep() {
  co_await engine::Wait(kResourceSceneDelay);
  const std::string scene = SceneResource;
  co_await SceneLoaders::Quick(scene, true);
  if (engine().scenes().activeSceneName() != scene) {
    const auto& report = engine().report().document();
    const auto it = report.find(StartupError::kReportKey);
    const std::string why =
        it != report.end() && it->is_string() ? it->get<std::string>() : "it did not open";
    StartupError::Report("The scene " + Quoted(scene) + " of bundle \"resourcescene\" cannot be " +
                         "opened: " + why);
  }
}

// ---- the update flow

void MMDownLoadSceneManager::_GiveUp(const std::string& why) {
  MMCloud::ReportUnreachable(why);
  NotNewVersionAsset();
}

void MMDownLoadSceneManager::RecondFireBase() {
  if (!MMCloud::Reachable() || _update.running()) return;
  MMFireBaseData* services = MMFireBaseData::Instance();
  if (services && services->IsUpdateResources()) {
    _UpdateCheck();
    return;
  }
  if (services) services->InitFireBase();
  _update.Restart(_WaitServicesThenCheck());
}

engine::Sequence MMDownLoadSceneManager::_WaitServicesThenCheck() {
  // The limit is on the game's clock, which a headless run races through: it only ends the
  // wait while no configuration answer is on its way (that one is bounded in wall time).
  const double until = MMCloud::Now() + kServicesWaitSeconds;
  co_await engine::WaitUntil([until] {
    const MMFireBaseData* services = MMFireBaseData::Instance();
    return (services && services->IsUpdateResources()) ||
           (MMCloud::Now() >= until && !MMCloud::ConfigurationPending());
  });
  const MMFireBaseData* services = MMFireBaseData::Instance();
  if (!services || !services->IsUpdateResources()) {
    _GiveUp("no remote configuration within " + std::to_string(int(kServicesWaitSeconds)) + " s");
    co_return;
  }
  _UpdateCheck();
}

void MMDownLoadSceneManager::BtnCheckAllBeginGame() {
  if (_update.running()) return;  // one update at a time
  _UpdateCheck();
}

void MMDownLoadSceneManager::_UpdateCheck() {
  MMFireBaseData* services = MMFireBaseData::Instance();
  const bool reachable = MMCloud::Reachable();
  // The walk runs on every start that reaches the cloud, not only the first one of a program
  // version, so a scene published later arrives on the next start; with the stamps equal it
  // costs one small file.
  if (reachable && !_walkedThisRun) {
    _update.Restart(_WaitDownLoadAllFileUp());
    return;
  }
  if (MMDataManager::Instance().VersionAsset() == _ApplicationVersion()) {
    // The packaged data file counts as the local one: a fresh save folder gets it first, so
    // only a data version the server announces starts a download.
    if (!engine().options().dataDir.empty()) _CopyData(kDataBundle, kBundleExtension);
    if (services && (services->updateVersion() == MMFireBaseData::UpdateVersion::Update ||
                     services->ExistFileDataPath())) {
      if (reachable) {
        services->DownloadFile();  // ends in UpdateCompleted() or NotNewVersionAsset()
        return;
      }
      if (!services->CanUpdatePlayGame()) return;  // nothing to play on until a download
    }
    NotNewVersionAsset();
    return;
  }
  if (reachable) _update.Restart(_WaitDownLoadAllFileUp());
}

engine::Sequence MMDownLoadSceneManager::_WaitDownLoadAllFileUp() {
  const auto servicesReady = [] {
    const MMFireBaseData* services = MMFireBaseData::Instance();
    return services && services->IsUpdateResources();
  };
  const double until = MMCloud::Now() + kServicesWaitSeconds;
  co_await engine::WaitUntil([&] {
    return servicesReady() || (MMCloud::Now() >= until && !MMCloud::ConfigurationPending());
  });
  if (!servicesReady()) {
    _GiveUp("no remote configuration within " + std::to_string(int(kServicesWaitSeconds)) + " s");
    co_return;
  }
  MMDownloadManager* downloads = MMDownloadManager::Instance();
  downloads->DownloadCheckSum();
  // Each stamp fetch ends by itself (the store bounds it in wall time).
  co_await engine::WaitUntil(
      [&] { return downloads->IsAllCheckSum() || !downloads->IsCheckSumPending(); });
  if (!downloads->IsAllCheckSum()) {
    _GiveUp("the cloud stamps did not arrive");
    co_return;
  }
  MMFireBaseData* services = MMFireBaseData::Instance();
  for (const std::string_view view : ALLFILEUP) {
    const std::string name(view);
    const auto& cloud = downloads->DictDownloadAssetBundles();
    const auto& local = downloads->DictLocalAssetBundles();
    const auto stamp = cloud.find(name);
    if (stamp == cloud.end()) {
      // Nothing announced for this bundle: the one here stays.
      engine::log::Warn(
          "[MMDownLoadSceneManager] - [_WaitDownLoadAllFileUp] - no cloud stamp "
          "for {}; it is not updated",
          name);
      continue;
    }
    const fs::path file =
        CORE::MMPathUtils::GetSavePath(CORE::MMPathUtils::MakeEncryptName(name, kBundleExtension));
    std::error_code ec;
    const auto mine = local.find(name);
    doneStepByStepFileUp = false;
    fileUpFailed = false;
    if (mine != local.end() && MMFireBaseData::CheckSumBytes(stamp->second, mine->second) &&
        !file.empty() && fs::is_regular_file(file, ec)) {
      doneStepByStepFileUp = true;
    } else {
      services->DownloadFile(name);
    }
    co_await engine::WaitUntil([this] { return doneStepByStepFileUp; });
    if (fileUpFailed) {
      // The version is not marked done, so the next start tries the walk again.
      engine::log::Warn(
          "[MMDownLoadSceneManager] - [_WaitDownLoadAllFileUp] - {} could not be "
          "fetched; the game goes on with the bundles it has",
          name);
      NotNewVersionAsset();
      co_return;
    }
  }
  MMDataManager& data = MMDataManager::Instance();
  data.DictAssetBundles(downloads->DictLocalAssetBundles());
  data.VersionAsset(_ApplicationVersion());
  _walkedThisRun = true;
  co_await engine::NextFrame();
  _UpdateCheck();
}

// ---- copying

fs::path MMDownLoadSceneManager::_PackagedFile(std::string_view name,
                                               std::string_view extension) const {
  return fs::path(engine().options().contentDir) / kPackagedFolder /
         CORE::MMPathUtils::MakeEncryptName(name, extension);
}

std::string MMDownLoadSceneManager::_ApplicationVersion() const {
  const engine::Application* app = engine::Application::Current();
  return app ? app->version() : std::string();
}

namespace {

using Digests = std::map<std::string, std::string>;

fs::path DownloadsFile() {
  return CORE::MMPathUtils::GetSavePath(MMDownLoadSceneManager::kDownloadsFile);
}

/// Plain bundle name to the packaged file's digest when a download replaced it.
Digests ReadDownloads() {
  Digests digests;
  const fs::path file = DownloadsFile();
  const auto bytes = file.empty() ? std::nullopt : engine::ReadFileBytes(file);
  if (!bytes) return digests;
  const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_object()) return digests;
  for (const auto& [name, digest] : doc.items()) {
    if (digest.is_string()) digests[name] = digest.get<std::string>();
  }
  return digests;
}

void WriteDownloads(const Digests& digests) {
  const fs::path file = DownloadsFile();
  const std::string text = nlohmann::json(digests).dump();
  std::string problem;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (file.empty() || !engine::WriteFileAtomically(file, bytes, problem)) {
    engine::log::Warn("[MMDownLoadSceneManager] - cannot keep the list of downloads: {}", problem);
  }
}

/// The packaged copy replaced a download: its stamp goes, so the next update fetches it again.
void ForgetDownloadStamp(std::string_view name) {
  MMDataManager& data = MMDataManager::Instance();
  if (name == MMDownLoadSceneManager::kDataBundle) {
    data.CurrentVersion(1);  // the packaged data's version
    return;
  }
  auto stamps = data.DictAssetBundles();
  if (stamps.erase(std::string(name)) > 0) data.DictAssetBundles(stamps);
  data.VersionAsset("");  // the next start with services walks the bundles again
}

}  // namespace

void MMDownLoadSceneManager::RememberDownloaded(std::string_view name) {
  if (!engine::Engine::HasCurrent()) return;
  const fs::path packaged = fs::path(engine::Engine::Current().options().contentDir) /
                            kPackagedFolder /
                            CORE::MMPathUtils::MakeEncryptName(name, kBundleExtension);
  const auto bytes = engine::ReadFileBytes(packaged);
  Digests digests = ReadDownloads();
  digests[std::string(name)] = bytes ? engine::encoding::Md5Hex(*bytes) : std::string();
  WriteDownloads(digests);
}

fs::path MMDownLoadSceneManager::_CopyData(std::string_view name, std::string_view extension,
                                           std::string* copyProblem,
                                           std::unique_ptr<engine::AssetBundle>* checked) {
  const std::string fileName = CORE::MMPathUtils::MakeEncryptName(name, extension);
  fs::path source = _PackagedFile(name, extension);
  // Without a save folder (a run that keeps nothing) the packaged file is read in place.
  if (engine().options().dataDir.empty()) return source;
  fs::path target = CORE::MMPathUtils::GetSavePath(fileName);
  if (target.empty()) return source;

  std::error_code ec;
  const bool present = fs::exists(target, ec);
  Digests downloads = ReadDownloads();
  const auto download = downloads.find(std::string(name));
  // Most starts: the copy is the packaged file still, told by reading both side by side, which
  // costs a fraction of digesting them.
  if (present && download == downloads.end() && !fs::is_empty(source, ec) && !ec &&
      engine::SameFileBytes(source, target)) {
    return target;
  }
  // A download made over this very packaged file is newer than it.
  if (present && download != downloads.end()) {
    const auto bytes = engine::ReadFileBytes(source);
    if (bytes && !bytes->empty() && download->second == engine::encoding::Md5Hex(*bytes)) {
      return target;
    }
  }

  // The data file is copied everywhere: the update flow takes the copy in the save folder for
  // the local one.
  if (!engine::CopiesPackagedFiles() && name != kDataBundle) return source;

  std::string problem;
  std::unique_ptr<engine::AssetBundle> packaged;  // read to check it, and what the copy holds
  const bool regular = fs::is_regular_file(source, ec);
  const std::uintmax_t size = regular ? fs::file_size(source, ec) : 0;
  if (!regular || ec) {
    problem = "the packaged file " + source.string() + " cannot be read";
  } else if (size == 0) {
    problem = "the packaged file " + source.string() + " is empty";
  } else if (std::string why;
             extension == kBundleExtension && !(packaged = _ReadBundle(name, source, why))) {
    // A damaged package must not take the place of a copy that may well be sound.
    problem = "the packaged file is not used: " + why;
  } else if (engine::CopyFileAtomically(source, target, problem)) {
    if (checked) *checked = std::move(packaged);
    engine::log::Info("[MMDownLoadSceneManager] - [_CopyData] - copied {} ({} bytes) to {}", name,
                      size, target.string());
    if (download != downloads.end()) {
      engine::log::Info(
          "[MMDownLoadSceneManager] - [_CopyData] - the packaged {} changed since it was "
          "downloaded; its stamp is reset",
          name);
      downloads.erase(download);
      WriteDownloads(downloads);
      ForgetDownloadStamp(name);
    }
    return target;
  }
  engine::log::Warn("[MMDownLoadSceneManager] - [_CopyData] - {}: {}{}", name, problem,
                    present ? "; the file already there is kept" : "");
  if (copyProblem) *copyProblem = problem;
  return target;
}

// ---- loading

std::unique_ptr<engine::AssetBundle> MMDownLoadSceneManager::_ReadBundle(std::string_view name,
                                                                         const fs::path& file,
                                                                         std::string& error) const {
  const std::string which = "Bundle " + Quoted(name) + " (file " + file.string() + ")";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = which + " is missing";
    return nullptr;
  }
  auto bytes = UTILS::Encrypt::DecryptFile(file);
  if (!bytes) {
    error = which + " cannot be read";
    return nullptr;
  }
  std::string why;
  auto bundle = engine::AssetBundle::LoadFromBytes(std::move(*bytes), &why);
  if (!bundle) {
    error = which + " is damaged or cut short: " + why;
    return nullptr;
  }
  if (bundle->name() != name) {
    error = which + " holds the bundle " + Quoted(bundle->name()) + " instead";
    return nullptr;
  }
  return bundle;
}

void MMDownLoadSceneManager::_ReleaseBundles() {
  LoadedBundles& state = loaded();
  if (engine::Engine::HasCurrent() && &engine::Engine::Current() == state.engine) {
    engine::Engine& eng = engine::Engine::Current();
    if (MMReadDataJson* catalogue = eng.FindObjectOfType<MMReadDataJson>(true)) {
      if (catalogue->AssetData() == state.data) catalogue->AssetData(nullptr);
    }
    for (engine::AssetBundle* bundle : state.bundles) {
      if (Live(bundle)) eng.assets().UnloadBundle(*bundle, false);
    }
  }
  state = LoadedBundles{};
}

std::unique_ptr<engine::AssetBundle> MMDownLoadSceneManager::_ReadBundleOrPackaged(
    std::string_view name, const fs::path& file, std::string& error) const {
  auto bundle = _ReadBundle(name, file, error);
  const fs::path packaged = _PackagedFile(name, kBundleExtension);
  if (bundle || file == packaged) return bundle;
  // A damaged save-folder copy (a broken download, a bad disk) would stop every start of
  // this version: a sound packaged copy takes its place.
  std::string packagedProblem;
  bundle = _ReadBundle(name, packaged, packagedProblem);
  std::string writeProblem;
  if (bundle && engine::CopyFileAtomically(packaged, file, writeProblem)) {
    engine::log::Warn(
        "[MMDownLoadSceneManager] - [LoadAllBundles] - {}; the packaged copy "
        "replaces it",
        error);
  } else if (bundle) {
    engine::log::Warn(
        "[MMDownLoadSceneManager] - [LoadAllBundles] - {}; the packaged copy "
        "is read in its place ({})",
        error, writeProblem);
  } else {
    error = packagedProblem;  // the packaged file is what would set it right
  }
  return bundle;
}

std::string MMDownLoadSceneManager::_LoadLevelData(engine::AssetBundle& data,
                                                   const std::string& dataWhich,
                                                   const engine::AssetBundle& map,
                                                   const std::string& mapWhich) {
  for (std::string_view text : {MMReadDataJson::kCollectionMarblesFile,
                                MMReadDataJson::kMapKindsFile, MMReadDataJson::kLevelsFile}) {
    if (!data.Contains(text, engine::AssetKind::Text)) {
      return "The " + dataWhich + " lacks the level file " + Quoted(text);
    }
  }
  MMReadDataJson* catalogue = MMReadDataJson::Instance();
  catalogue->AssetData(&data);
  std::string problems;
  if (!catalogue->InitDataMarble(&problems)) {
    catalogue->AssetData(nullptr);
    return "The level data in " + dataWhich + " is broken:\n" + problems;
  }
  for (const auto& [kind, entry] : catalogue->MapKindJson()) {
    const auto it = entry.find("mk_name");
    if (it != entry.end() && !map.Contains(it->second, engine::AssetKind::Template)) {
      catalogue->AssetData(nullptr);
      return "The level data in " + dataWhich + " is broken:\n" +
             std::string(MMReadDataJson::kMapKindsFile) + ": map kind " + Quoted(kind) +
             " names the track template " + Quoted(it->second) + ", which " + mapWhich +
             " does not hold";
    }
  }
  // Stored progress (or a --level given before start-up) is read against the levels that exist.
  MMDataManager::Instance().ClampLevelIndexes(catalogue->MainLevelsCount());
  return {};
}

bool MMDownLoadSceneManager::LoadAllBundles(std::string* error) {
  _ReleaseBundles();
  engine::Engine& eng = engine();
  engine::AssetDatabase& assets = eng.assets();
  std::vector<engine::AssetBundle*> added;
  const auto fail = [&](const std::string& message) {
    for (engine::AssetBundle* bundle : added) assets.UnloadBundle(*bundle, false);
    if (error) *error = message;
    return false;
  };

  if (UTILS::Encrypt::KeyDecryptFile().empty()) {
    return fail("The content keys file " +
                (fs::path(eng.options().contentDir) / "config" / "cipher.json").string() +
                " is missing or damaged");
  }

  // A copy that failed only matters when no earlier file is there: loading then says so.
  std::map<std::string_view, fs::path> files;
  std::map<std::string_view, std::string> copyProblems;
  // Bundles a fresh copy was checked with: the copy holds the same bytes, so it is not read again.
  std::map<std::string_view, std::unique_ptr<engine::AssetBundle>> copied;
  const auto copy = [&](std::string_view name) {
    std::string problem;
    files[name] = _CopyData(name, kBundleExtension, &problem, &copied[name]);
    if (!problem.empty()) copyProblems[name] = problem;
  };
  const auto load = [&](std::string_view name, std::string& message) -> engine::AssetBundle* {
    auto bundle = std::move(copied[name]);
    if (!bundle) bundle = _ReadBundleOrPackaged(name, files[name], message);
    if (!bundle) {
      if (auto it = copyProblems.find(name); it != copyProblems.end()) {
        message += " (" + it->second + ")";
      }
      return nullptr;
    }
    added.push_back(&assets.AddBundle(std::move(bundle)));
    return added.back();
  };

  for (std::string_view name : kCopyOrder) copy(name);
  std::map<std::string_view, engine::AssetBundle*> byName;
  std::string message;
  for (std::string_view name : kLoadOrder) {
    engine::AssetBundle* bundle = load(name, message);
    if (!bundle) return fail(message);
    byName[name] = bundle;
  }

  // Step 3: the scene names come from the first scene path of each scene bundle.
  const std::pair<std::string_view, std::string*> sceneBundles[] = {
      {"resourcescene", &SceneResource}, {"menuscene", &SceneMenu},
      {"loadscene", &SceneLoad},         {"gamescene", &SceneGame},
      {"tutorialscene", &SceneTutorial}, {"gamesceneadventure", &SceneAdventure}};
  std::vector<std::pair<std::string*, std::string>> names;
  for (const auto& [bundleName, target] : sceneBundles) {
    const auto paths = byName[bundleName]->GetAllScenePaths();
    if (paths.empty()) {
      return fail("Bundle " + Quoted(bundleName) + " (file " + files[bundleName].string() +
                  ") holds no scene");
    }
    names.emplace_back(target, SceneNameOf(paths.front()));
  }

  // Step 4: the level data.
  copy(kDataBundle);
  engine::AssetBundle* data = load(kDataBundle, message);
  if (!data) return fail(message);
  engine::AssetBundle* map = byName["resourcemap"];
  const std::string dataProblem =
      _LoadLevelData(*data, "bundle \"data\" (file " + files[kDataBundle].string() + ")", *map,
                     "bundle \"resourcemap\" (file " + files["resourcemap"].string() + ")");
  if (!dataProblem.empty()) return fail(dataProblem);

  for (auto& [target, name] : names) *target = std::move(name);
  LoadedBundles& state = loaded();
  state.engine = &eng;
  state.bundles = added;
  state.map = map;
  state.data = data;
  MMLoadResources::Instance();  // the catalogue's track templates now come from the map bundle

  engine::log::Info(
      "[MMDownLoadSceneManager] - [LoadAllBundles] - {} bundles loaded, first scene {}",
      added.size(), SceneResource);
  return true;
}

const engine::Template* MMDownLoadSceneManager::GetMapFromAssetBundle(std::string_view nameMap) {
  engine::AssetBundle* map = AssetBundleMap();
  if (!map) return nullptr;
  LoadedBundles& state = loaded();
  if (auto it = state.mapTemplates.find(nameMap); it != state.mapTemplates.end()) {
    return it->second.get();
  }
  const auto bytes = map->LoadAsset(nameMap, engine::AssetKind::Template);
  if (!bytes) return nullptr;
  auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::log::Warn(
        "[MMDownLoadSceneManager] - [GetMapFromAssetBundle] - '{}' is not a valid "
        "template document",
        nameMap);
    return nullptr;
  }
  auto tmpl = std::make_unique<engine::Template>(std::string(nameMap), std::move(doc));
  return state.mapTemplates.emplace(std::string(nameMap), std::move(tmpl)).first->second.get();
}

}  // namespace ZOLT::MARBLE
