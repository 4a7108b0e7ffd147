#include "app/AppRunner.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <thread>

#include "app/FrameLoop.h"
#include "app/RecordingBackend.h"
#include "app/ReplayBackend.h"
#include "app/RunRecording.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FrameCapture.h"
#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/input/InputScript.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/services/Application.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/LocalStore.h"
#include "engine/services/OnlineServices.h"
#include "engine/ui/EventSystem.h"
#include "game/data/MMDataManager.h"
#include "game/dev/DevStart.h"
#include "game/dev/MMAutoPlayer.h"
#include "game/dev/MMGameRecorder.h"
#include "game/dev/register_dev_components.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMGameIAPSingleton.h"
#include "game/register_game_components.h"
#include "game/services/MMGameServicesSingleton.h"
#include "game/services/NotificationManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

int BadInput(const std::string& message) {
  std::fprintf(stderr, "rollamarble: %s\n", message.c_str());
  return 2;
}

/// Project-wide settings of the content: the scene the program opens first ("SceneFlash"
/// unless named) and the sorting layers in draw order.
struct ProjectSettings {
  std::string startScene = "SceneFlash";
  std::vector<std::string> sortingLayers;
};

ProjectSettings ReadProjectSettings(const std::string& contentDir) {
  ProjectSettings settings;
  std::ifstream in(contentDir + "/resources/project.json");
  if (!in) return settings;
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    engine::log::Warn("[App] - project.json is not a JSON object; using defaults");
    return settings;
  }
  if (auto it = doc.find("startScene"); it != doc.end() && it->is_string()) {
    settings.startScene = it->get<std::string>();
  }
  if (auto it = doc.find("sortingLayers"); it != doc.end() && it->is_array()) {
    for (const auto& name : *it) {
      if (name.is_string()) settings.sortingLayers.push_back(name.get<std::string>());
    }
  }
  return settings;
}

/// The program's start as the program itself can tell it: static initialisation, just before
/// main (the dynamic loader's work before that is not counted).
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

/// The scene whose first frame ends a launch that is measured.
constexpr std::string_view kMenuScene = "MenuScene";

/// Wall-clock length of every frame of the main loop (the window paces them; a headless
/// run goes as fast as it can), for the report's "timing" section.
class FrameTimer {
 public:
  FrameTimer() {
    intervals_.reserve(1 << 16);
    last_ = start_ = Clock::now();
  }
  void Tick() {
    const Clock::time_point now = Clock::now();
    if (intervals_.size() < intervals_.capacity()) {
      intervals_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    }
    last_ = now;
    ++frames_;
  }
  /// The launch ends with the frame just ticked: the wall time from the program's start.
  void MarkLaunch() {
    launchMs_ = std::chrono::duration<double, std::milli>(last_ - programStart).count();
    launchFrames_ = frames_;
  }
  bool launchMarked() const { return launchMs_ >= 0.0; }
  double launchMs() const { return launchMs_; }
  std::uint64_t launchFrames() const { return launchFrames_; }
  /// Frames per second over the whole loop, and the median, 95th percentile and worst frame,
  /// with the count of frames longer than 20 ms (a missed frame at 60 Hz), leaving out the
  /// first second (start-up copies the bundles and loads the first scenes).
  nlohmann::json Summary() const {
    const double seconds = std::chrono::duration<double>(last_ - start_).count();
    std::vector<double> steady;
    double skipped = 0.0;
    for (double ms : intervals_) {
      if (skipped < 1000.0) {
        skipped += ms;
        continue;
      }
      steady.push_back(ms);
    }
    nlohmann::json out = {
        {"frames_per_second", seconds > 0.0 ? static_cast<double>(frames_) / seconds : 0.0}};
    if (steady.empty()) {
      AddLaunch(out);
      return out;
    }
    std::sort(steady.begin(), steady.end());
    out["steady_frames"] = steady.size();
    out["frame_ms_median"] = steady[steady.size() / 2];
    out["frame_ms_p95"] = steady[steady.size() * 95 / 100];
    out["frame_ms_max"] = steady.back();
    out["frames_over_20ms"] =
        std::count_if(steady.begin(), steady.end(), [](double ms) { return ms > 20.0; });
    AddLaunch(out);
    return out;
  }

 private:
  void AddLaunch(nlohmann::json& out) const {
    if (!launchMarked()) return;
    out["launch_to_menu_ms"] = launchMs_;
    out["launch_frames"] = launchFrames_;
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> intervals_;
  Clock::time_point start_;
  Clock::time_point last_;
  std::uint64_t frames_ = 0;
  double launchMs_ = -1.0;
  std::uint64_t launchFrames_ = 0;
};

/// The services' base address: the command line's or the environment's (already checked), else
/// the "services" member of the content's config/services.json; empty for none. A value there
/// that is not an http(s) address is logged and left unused.
std::string ServicesAddress(const Options& options) {
  if (!options.services.empty()) return options.services;
  const fs::path file = fs::path(options.contentDir) / "config" / "services.json";
  std::ifstream in(file);
  if (!in) return {};
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || (doc.contains("services") && !doc["services"].is_string())) {
    engine::log::Error("[App] - '{}' is not a JSON object with a text \"services\"", file.string());
    return {};
  }
  std::string address = doc.value("services", std::string());
  if (!address.empty() && !engine::IsHttpUrl(address)) {
    engine::log::Error("[App] - '{}': \"services\" is not an http:// or https:// address",
                       file.string());
    return {};
  }
  return address;
}

/// The exit code for options a run cannot start with (a missing folder or input file, an
/// input script that does not parse), or nothing. Loads the input script into `script`.
std::optional<int> CheckOptions(const Options& options, engine::InputScript& script) {
  std::error_code ec;
  if (!fs::is_directory(options.contentDir, ec)) {
    return BadInput("content folder '" + options.contentDir + "' does not exist");
  }
  if (!options.inputFile.empty()) {
    std::string err;
    if (!fs::is_regular_file(options.inputFile, ec)) {
      return BadInput("input file '" + options.inputFile + "' does not exist");
    }
    if (!script.LoadFile(options.inputFile, &err)) return BadInput(err);
  }
  for (const auto& s : options.screenshots) {
    const fs::path dir = fs::path(s.path).parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
      return BadInput("screenshot folder '" + dir.string() + "' does not exist");
    }
  }
  fs::create_directories(options.dataDir, ec);
  if (ec) return BadInput("cannot create the data folder '" + options.dataDir + "'");
  return std::nullopt;
}

// The game is laid out for a portrait phone screen of this shape; a wider window shows it
// at full height between bars.
constexpr int kDesignWidth = 540;
constexpr int kDesignHeight = 960;

/// A headless backend (drawing off, scripted input, screenshots through `capturer`, no
/// browser) or a window.
std::unique_ptr<engine::Backend> MakeBackend(const Options& options, engine::InputScript script,
                                             engine::RenderSystem& renderSystem,
                                             engine::Application& application,
                                             engine::FrameCapturer& capturer) {
  engine::Screen::SetDesignSize(kDesignWidth, kDesignHeight);
  if (options.headless) {
    renderSystem.SetDrawingEnabled(false);
    application.SetLauncher([](const std::vector<std::string>& argv) {
      engine::log::Info("[App] - headless: not opening '{}'", argv.empty() ? "" : argv.back());
      return true;
    });
    auto headless = std::make_unique<engine::HeadlessBackend>(options.width, options.height);
    headless->SetInputScript(std::move(script));
    headless->SetScreenshots(options.screenshots);
    headless->SetCapture([&capturer, &renderSystem](engine::Engine&, int w, int h,
                                                    const std::string& path, std::string* e) {
      return capturer.Capture(renderSystem, w, h, path, e);
    });
    return headless;
  }
  engine::SdlWindow::Options window;
  window.width = options.width;
  window.height = options.height;
  window.vsync = options.vsync;
  auto windowed = std::make_unique<engine::SdlWindowBackend>(renderSystem, window);
  windowed->SetScreenshots(options.screenshots);
  return windowed;
}

/// The game's figures for the report, and the built-in player, outlive every scene; a level
/// asked for on the command line is where start-up goes after the bundles and the catalogue.
void AddRunObjects(engine::Engine& engine, const Options& options) {
  engine::GameObject& recorder = engine.CreateObject("MMGameRecorder");
  engine.DontDestroyOnLoad(recorder);
  recorder.AddComponent<ZOLT::MARBLE::MMGameRecorder>();
  if (options.autoplay) {
    engine::GameObject& player = engine.CreateObject("MMAutoPlayer");
    engine.DontDestroyOnLoad(player);
    player.AddComponent<ZOLT::MARBLE::MMAutoPlayer>();
  }
  if (options.level) {
    ZOLT::MARBLE::MMDataManager::Instance().LevelMain(*options.level);
    ZOLT::MARBLE::DevStart::SceneAfterResource(ZOLT::MARBLE::DevStart::NextScene::Game);
  }
}

volatile std::sig_atomic_t stopSignal = 0;

/// TERM, INT and HUP (a kill, Ctrl-C, a closed terminal) end the run in order, as a quit does:
/// the handler only sets a flag, and the frame loop ends after the frame it is in, so the Quit
/// event saves the player's data and the report is written. Installed after the backend starts,
/// over the handlers SDL sets for TERM and INT, which a headless run never gets.
void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = [](int signal) { stopSignal = signal; };
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

/// Completes and writes the report; the run's exit code.
int FinishReport(engine::Engine& engine, const Options& options, std::uint64_t frames,
                 const FrameTimer& timer, int failedScreenshots, const engine::LocalAdNetwork& ads,
                 const engine::OnlineServices& services,
                 const engine::LocalNotifications& notifications) {
  engine::Report& report = engine.report();
  report.Set("ads", ads.ReportSection());
  report.Set("notifications", notifications.ReportSection());
  report.Set("analytics", services.AnalyticsReport());
  report.Set("frames", frames);
  report.Set("scene", engine.scenes().activeSceneName());
  report.Set("seed", options.seed);
  report.Set("headless", options.headless);
  report.Set("timing", timer.Summary());
  if (!options.reportFile.empty() && !report.WriteTo(options.reportFile)) return 1;
  // Content that cannot start the game (a broken bundle or level file) ends a run with 3.
  if (report.document().contains("startupError")) return 3;
  return failedScreenshots > 0 ? 1 : 0;
}

/// A data folder of its own for a replay, holding the player's data as it was when the run
/// was recorded; removed when the replay ends.
class ReplayDataFolder {
 public:
  bool Make(const RunRecording& recording, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "rollamarble-replay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "cannot make a data folder for the replay";
      return false;
    }
    path_ = pattern;
    engine::SettingsStore store(path_ / "settings.db");
    if (!recording.PutSettings(store)) {
      error = "cannot write the recorded player data into " + path_.string();
      return false;
    }
    return true;
  }
  ~ReplayDataFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

/// Makes `options` the run the recording describes; an exit code when it cannot be played.
std::optional<int> ApplyRecording(const RunRecording& recording, Options& options) {
  const std::string content = ContentVersionOf(options.contentDir);
  if (recording.contentVersion != content) {
    return BadInput("the replay '" + options.replayFile + "' was recorded on other content (" +
                    recording.contentVersion + ", program " + recording.programVersion +
                    ") than this program has (" + content +
                    "); a replay plays only on the content it was recorded on");
  }
  const auto ads = engine::LocalAdNetwork::ParseMode(recording.ads);
  if (!ads) return BadInput("the replay names an unknown ad mode '" + recording.ads + "'");
  options.ads = *ads;
  options.seed = recording.seed;
  options.clockTicks = recording.clockTicks;
  options.level = recording.level;
  options.scene = recording.scene;
  options.autoplay = recording.autoplay;
  options.width = recording.width;
  options.height = recording.height;
  const std::uint64_t frames = recording.times.size();
  options.frames = options.frames ? std::min(*options.frames, frames) : frames;
  return std::nullopt;
}

/// What a recording keeps of the options, before the first frame.
void StartRecording(const Options& options, engine::Engine& engine,
                    const std::string& programVersion, RunRecording& recording) {
  recording.programVersion = programVersion;
  recording.contentVersion = ContentVersionOf(options.contentDir);
  recording.seed = options.seed;
  recording.clockTicks = *options.clockTicks;
  recording.level = options.level;
  recording.scene = options.scene;
  recording.ads = std::string(engine::LocalAdNetwork::ModeName(options.ads));
  recording.autoplay = options.autoplay;
  recording.width = options.width;
  recording.height = options.height;
  recording.TakeSettings(engine.settings());
}

/// Each takes out of the game's facades what the run put in, when the run ends.
struct ForgetAds {
  ~ForgetAds() { ZOLT::MARBLE::MMAdsManager::SetNetwork(nullptr); }
};
struct ForgetStore {
  ~ForgetStore() {
    ZOLT::MARBLE::MMGameIAPSingleton::ResetInstanceForTests();
    ZOLT::MARBLE::MMGameIAPSingleton::SetStore(nullptr);
  }
};
struct ForgetGameServices {
  ~ForgetGameServices() {
    ZOLT::MARBLE::MMGameServicesSingleton::ResetInstanceForTests();
    ZOLT::MARBLE::MMGameServicesSingleton::SetServices(nullptr);
  }
};
struct ForgetNotifications {
  ForgetNotifications(engine::Engine& e, engine::EngineSystem* s) : engine(e), system(s) {}
  ForgetNotifications(const ForgetNotifications&) = delete;
  ForgetNotifications& operator=(const ForgetNotifications&) = delete;
  engine::Engine& engine;
  engine::EngineSystem* system;
  ~ForgetNotifications() {
    ZOLT::MARBLE::NotificationManager::SetService(nullptr);
    engine.RemoveSystem(system);
  }
};

/// One run of the program, from its options to its report. It lives on the heap because in
/// the browser its frames are the page's animation frames, called after Run has returned.
/// The members are made in the order they are declared and go in the reverse order.
class RunSession final : public LoopedRun {
 public:
  explicit RunSession(Options given) : options_(std::move(given)) {}

  /// Everything up to the first frame; an exit code when the run cannot start.
  std::optional<int> Start();
  bool Frame() override;
  int Finish() override;
  std::string Status() override;

 private:
  Options options_;
  RunRecording recording_;
  ReplayDataFolder replayData_;
  ProjectSettings project_;
  std::optional<engine::Engine> engine_;
  // The engine's systems; declared after the engine so they go before it.
  std::optional<engine::RenderSystem> renderSystem_;
  std::optional<engine::PhysicsWorld2D> physics_;
  std::optional<engine::EventSystem> events_;
  std::optional<engine::Application> application_;
  std::optional<engine::OnlineServices> services_;
  std::unique_ptr<engine::AudioDevice> audioDevice_;
  std::optional<engine::AudioSystem> audio_;
  engine::FrameCapturer capturer_;
  std::unique_ptr<engine::Backend> backend_;
  std::shared_ptr<engine::LocalAdNetwork> ads_;
  std::optional<ForgetAds> forgetAds_;
  std::shared_ptr<engine::LocalStore> store_;
  std::optional<ForgetStore> forgetStore_;
  std::shared_ptr<engine::LocalGameServices> gameServices_;
  std::optional<ForgetGameServices> forgetGameServices_;
  std::shared_ptr<engine::DesktopNotifier> notifier_;
  std::shared_ptr<engine::LocalNotifications> notifications_;
  std::optional<ForgetNotifications> forgetNotifications_;
  std::optional<FrameTimer> timer_;
  std::uint64_t frame_ = 0;
  std::chrono::steady_clock::time_point last_;
};

std::optional<int> RunSession::Start() {
  Options& options = options_;
  engine::log::Configure(options.verbose);

  if (!options.replayFile.empty()) {
    std::string error;
    if (!recording_.Load(options.replayFile, &error)) return BadInput(error);
    if (const std::optional<int> bad = ApplyRecording(recording_, options)) return *bad;
    if (!replayData_.Make(recording_, error)) return BadInput(error);
    options.dataDir = replayData_.path().string();
  } else if (!options.recordFile.empty() && !options.clockTicks) {
    // A recorded run keeps its own local clock, set from the machine's now and going on with
    // the run's time, so its replay sees the same days and timers.
    options.clockTicks = engine::SystemLocalClock().NowTicks();
  }

  engine::InputScript script;
  if (const std::optional<int> bad = CheckOptions(options, script)) return *bad;

  project_ = ReadProjectSettings(options.contentDir);
  engine::SortingLayers::SetLayers(project_.sortingLayers);
  engine::Engine& engine =
      engine_.emplace(engine::Engine::Options{options.seed, options.contentDir, options.dataDir});
  if (options.clockTicks) {
    engine.SetLocalClock(
        std::make_shared<engine::SetLocalClock>(*options.clockTicks, engine.clock()));
  }
  ZOLT::MARBLE::RegisterGameComponents(engine.registry());
  ZOLT::MARBLE::RegisterDevComponents(engine.registry());

  engine::RegisterSdlAssetFactories(engine.assets());
  engine::RegisterSdlAudioFactories(engine.assets());

  engine::RenderSystem& renderSystem = renderSystem_.emplace(engine);
  engine.AddSystem(&renderSystem);
  engine.AddSystem(&physics_.emplace(engine));
  engine::EventSystem& events = events_.emplace(engine);
  engine.AddSystem(&events);
  events.worldPicker = [](engine::Vec2 p) { return engine::Physics2D::PickWorldObject(p); };
  engine::Application& application = application_.emplace(engine);

  // Made before the game starts, so the start-up scene already finds it. A replay plays
  // offline: answers from a server could differ from the recorded run's.
  engine::OnlineServicesOptions servicesOptions;
  servicesOptions.baseUrl = options.replayFile.empty() ? ServicesAddress(options) : std::string();
  servicesOptions.dataDir = options.dataDir;
  engine::OnlineServices& services = services_.emplace(servicesOptions);
  engine.AddSystem(&services);
  if (!services.configured()) {
    engine::log::Info("Online services: no address set; playing on the packaged content.");
  }

  // Headless runs keep what would have been played, and never start a browser.
  audioDevice_ = options.headless ? std::make_unique<engine::RecordingAudioDevice>()
                                  : engine::OpenAudioDeviceOrFallback();
  engine.AddSystem(&audio_.emplace(engine, audioDevice_.get()));

  if (!options.recordFile.empty()) {
    StartRecording(options, engine, application.version(), recording_);
  }

  backend_ = MakeBackend(options, std::move(script), renderSystem, application, capturer_);
  if (!options.replayFile.empty()) {
    backend_ = std::make_unique<ReplayBackend>(std::move(backend_), recording_);
  } else if (!options.recordFile.empty()) {
    backend_ = std::make_unique<RecordingBackend>(std::move(backend_), recording_);
  }
  std::string err;
  if (!backend_->Start(engine, &err)) {
    std::fprintf(stderr, "rollamarble: %s\n", err.c_str());
    return 1;
  }
  AddRunObjects(engine, options);
  // The game meets the ads through its facade; the network goes before the engine does.
  ads_ = std::make_shared<engine::LocalAdNetwork>(engine, options.ads);
  ZOLT::MARBLE::MMAdsManager::SetNetwork(ads_);
  forgetAds_.emplace();
  // The store likewise; making the purchase controller connects to it, so a remove-ads the
  // account owns is known before the first banner.
  store_ = std::make_shared<engine::LocalStore>(
      engine, options.store, fs::path(options.contentDir) / "config" / "store.json",
      fs::path(options.storeDir));
  ZOLT::MARBLE::MMGameIAPSingleton::SetStore(store_);
  forgetStore_.emplace();
  ZOLT::MARBLE::MMGameIAPSingleton::Instance();
  gameServices_ = std::make_shared<engine::LocalGameServices>(engine, options.gameServices,
                                                              fs::path(options.dataDir));
  ZOLT::MARBLE::MMGameServicesSingleton::SetServices(gameServices_);
  forgetGameServices_.emplace();
  // The desktop's notification service, kept in the data folder. A replay shows nothing on the
  // desktop: its notices are logged.
  notifier_ = std::make_shared<engine::DesktopNotifier>(
      "Rolla Marble 2",
      options.replayFile.empty() ? engine::DesktopNotifier::SessionBusAddress() : std::string());
  notifications_ = std::make_shared<engine::LocalNotifications>(engine, options.dataDir, notifier_);
  engine.AddSystem(notifications_.get());
  ZOLT::MARBLE::NotificationManager::SetService(notifications_);
  forgetNotifications_.emplace(engine, notifications_.get());

  const std::string scene = options.scene.empty() ? project_.startScene : options.scene;
  if (!engine.scenes().LoadSceneNow(scene, &err)) {
    std::fprintf(stderr, "rollamarble: %s\n", err.c_str());
    backend_->Stop(engine);
    return 1;
  }

  StopOnSignals();
  timer_.emplace();
  last_ = std::chrono::steady_clock::now();
  return std::nullopt;
}

/// One frame, unless the game quit, a stop signal came or the frame budget is spent.
bool RunSession::Frame() {
  engine::Engine& engine = *engine_;
  if (engine.quitRequested() || stopSignal != 0 ||
      (options_.frames && frame_ >= *options_.frames)) {
    return false;
  }
  // A headless run's frames outrun the network: while a request is under way each frame
  // takes at least its 1/60 s of wall time, as on a device, so the flows' time limits and
  // retry pacing meet answers at the pace they really come.
  if (options_.headless && services_->configured() && services_->http().pendingCount() > 0) {
    std::this_thread::sleep_until(last_ + std::chrono::microseconds(16667));
  }
  last_ = std::chrono::steady_clock::now();
  ++frame_;
  backend_->PumpEvents(engine, frame_);
  engine.RunFrame(backend_->Now(frame_));
  backend_->EndFrame(engine, frame_);
  timer_->Tick();
  if (options_.measureLaunch && engine.scenes().activeSceneName() == kMenuScene) {
    timer_->MarkLaunch();
    return false;
  }
  return true;
}

int RunSession::Finish() {
  engine::Engine& engine = *engine_;
  if (stopSignal != 0) engine::log::Info("stopped by signal {}", static_cast<int>(stopSignal));
  if (options_.measureLaunch) {
    if (timer_->launchMarked()) {
      std::printf("launch to %s: %.1f ms (%llu frames)\n", std::string(kMenuScene).c_str(),
                  timer_->launchMs(), static_cast<unsigned long long>(timer_->launchFrames()));
    } else {
      std::printf("launch to %s: not reached in %llu frames\n", std::string(kMenuScene).c_str(),
                  static_cast<unsigned long long>(frame_));
    }
  }
  // Components and the player data hear the end while everything still stands.
  engine.SendAppEvent(engine::Engine::AppEvent::Quit);
  backend_->Stop(engine);
  int recordFailed = 0;
  if (!options_.recordFile.empty()) {
    std::string error;
    if (recording_.Save(options_.recordFile, &error)) {
      engine::log::Info("[App] - recorded {} frames and {} events to {}", recording_.times.size(),
                        recording_.events.size(), options_.recordFile);
    } else {
      std::fprintf(stderr, "rollamarble: %s\n", error.c_str());
      recordFailed = 1;
    }
  }
  engine.report().Set("store", store_->ReportSection());
  engine.report().Set("leaderboards", gameServices_->ReportSection());
  const int code = FinishReport(engine, options_, frame_, *timer_, backend_->failedScreenshots(),
                                *ads_, *services_, *notifications_);
  return code != 0 ? code : recordFailed;
}

std::string RunSession::Status() {
  engine::Report player;
  ZOLT::MARBLE::MMGameRecorder::WritePlayer(player);
  return nlohmann::json{{"scene", engine_->scenes().activeSceneName()},
                        {"player", player.document().at("player")}}
      .dump();
}

}  // namespace

int Run(const Options& options) {
  auto session = std::make_unique<RunSession>(options);
  if (const std::optional<int> code = session->Start()) return *code;
  return RunFrameLoop(std::move(session), options.headless);
}

}  // namespace app
