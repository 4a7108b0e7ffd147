#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Device.h"

namespace engine {

class Engine;

enum class RuntimePlatform : std::uint8_t { Linux, Android, Windows, MacOS, IOS };
/// "Linux", "Android", "Windows", "MacOS", "IOS".
std::string_view ToString(RuntimePlatform platform);

enum class NetworkReachability : std::uint8_t {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

/// The program as the game sees it: identity, version, platform, folders, the network,
/// opening addresses and quitting. The app makes one after the engine; `Current()` finds it.
class Application final {
 public:
  static constexpr const char* kDefaultIdentifier = "com.studio.rollamarble";

  /// Runs a program with an argument vector (argv[0] is looked up on PATH); true when it
  /// started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  /// Folders come from the engine's options: persistent data = the data dir, data = the
  /// content dir, streaming assets = "<content>/streaming".
  explicit Application(Engine& engine);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The most recently made application still alive; null when there is none.
  static Application* Current();

  const std::string& identifier() const { return identifier_; }
  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  /// The project's version ("0.1.0").
  const std::string& version() const { return version_; }
  RuntimePlatform platform() const;
  bool isMobilePlatform() const;

  const std::string& persistentDataPath() const { return persistentDataPath_; }
  const std::string& dataPath() const { return dataPath_; }
  const std::string& streamingAssetsPath() const { return streamingAssetsPath_; }

  /// ViaLocalArea while a network interface other than loopback is up with an address
  /// (checked at most once a second), or while the online services' address is a loopback
  /// host; else NotReachable. The override, when one is set, wins.
  NetworkReachability internetReachability() const;
  void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

  /// Hands an http, https, mailto or market address to the system's opener as one argument
  /// (never through a shell). Other schemes and malformed addresses are refused with a log
  /// line. Opened addresses are listed in the report ("application": "openedUrls").
  bool OpenURL(std::string_view url);
  /// Replaces how the opener is started (headless runs and tests start nothing).
  void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

  /// Asks the engine to end after this frame.
  void Quit();

  Device& device() { return device_; }

 private:
  Engine& engine_;
  std::string identifier_ = kDefaultIdentifier;
  std::string version_;
  std::string persistentDataPath_;
  std::string dataPath_;
  std::string streamingAssetsPath_;
  std::optional<NetworkReachability> reachabilityOverride_;
  mutable NetworkReachability reachability_ = NetworkReachability::NotReachable;
  mutable double reachabilityCheckedAt_ = -1.0;
  Launcher launcher_;
  Device device_;
  Application* previous_ = nullptr;
};

/// The argument vector that opens `url` ({"xdg-open", url}); empty, with the reason in
/// `why`, for a scheme other than http, https, mailto and market, or for an address with
/// spaces or control characters.
std::vector<std::string> UrlOpenerCommand(std::string_view url, std::string* why = nullptr);

/// Starts `argv` with posix_spawnp without waiting for it (the child is reaped in the
/// background); false when it could not start.
bool SpawnDetached(const std::vector<std::string>& argv);

/// Whether a network interface other than loopback is up and has an IPv4 or IPv6 address.
bool HasNetworkInterfaceUp();

/// Whether packaged files the game may replace by downloads are copied into the save folder
/// first. In the browser the packaged content is already in memory, preloaded, and is read
/// in place: a copy would only hold it twice.
bool CopiesPackagedFiles();

}  // namespace engine
