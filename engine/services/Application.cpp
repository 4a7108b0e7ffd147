/*
 * Holds the program's paths, version and network state, and passes web and mail addresses to the
 * system's opener. The constructor copies the folders out of the engine's options and registers
 * the object as current. OpenURL lets UrlOpenerCommand validate the address and build the argument
 * vector, then gives that to a replaceable launcher. Reachability is answered from an override,
 * the services address or a briefly cached interface check, in that order.
 */
#include "engine/services/Application.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/net/HttpClient.h"
#include "engine/services/OnlineServices.h"

#ifndef ENGINE_PROJECT_VERSION
// Used when the build defines no project version.
#define ENGINE_PROJECT_VERSION "0.0.0"
#endif

namespace engine {

namespace {

Application* g_current = nullptr;
constexpr std::size_t kMaxUrlLength = 8192;
constexpr double kReachabilityRefreshSeconds = 1.0;

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Linux:
      return "Linux";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::Windows:
      return "Windows";
    case RuntimePlatform::MacOS:
      return "MacOS";
    case RuntimePlatform::IOS:
      return "IOS";
  }
  // Reached only for a value outside the enum; leaving default out of the switch lets compilers
  // warn about a platform that has no case.
  return "Unknown";
}

// Members are initialised in the order the class declares them, so dataPath_ must stay declared
// before streamingAssetsPath_, which is built from it. A content dir of "assets" gives
// "assets/streaming"; an empty one gives the relative "streaming".
Application::Application(Engine& engine)
    : engine_(engine),
      version_(ENGINE_PROJECT_VERSION),
      persistentDataPath_(engine.options().dataDir),
      dataPath_(engine.options().contentDir),
      streamingAssetsPath_(dataPath_.empty() ? std::string("streaming") : dataPath_ + "/streaming"),
      launcher_(SpawnDetached),
      device_(engine.options().dataDir),
      previous_(g_current) {
  g_current = this;
}

Application::~Application() {
  if (g_current == this) g_current = previous_;
}

Application* Application::Current() {
  return g_current;
}

RuntimePlatform Application::platform() const {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#elif defined(__APPLE__)
  return RuntimePlatform::MacOS;
#else
  return RuntimePlatform::Linux;
#endif
}

bool Application::isMobilePlatform() const {
  return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IOS;
}

NetworkReachability Application::internetReachability() const {
  if (reachabilityOverride_) return *reachabilityOverride_;
  // A services server on this machine is reached without any network interface.
  if (const OnlineServices* services = OnlineServices::Current();
      services != nullptr && services->configured() && IsLoopbackUrl(services->baseUrl())) {
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  const double now = engine_.clock().realtimeSinceStartup();
  // The negative start value forces a check on the first call. After a check at 10.0 seconds, a
  // call at 10.4 gets the cached answer and one at 11.0 checks again. Real time is used, so the
  // interval does not depend on the game's time scale.
  if (reachabilityCheckedAt_ < 0.0 || now - reachabilityCheckedAt_ >= kReachabilityRefreshSeconds) {
    reachabilityCheckedAt_ = now;
    reachability_ = HasNetworkInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                            : NetworkReachability::NotReachable;
  }
  return reachability_;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  reachabilityOverride_ = reachability;
}

bool Application::OpenURL(std::string_view url) {
  std::string why;
  const std::vector<std::string> argv = UrlOpenerCommand(url, &why);
  // An empty vector is the refusal signal, so argv.front() below is reached only with a program
  // name in it.
  if (argv.empty()) {
    log::Warn("[Application] - [OpenURL] - refused: {}", why);
    return false;
  }
  // Noted before the launch, so an accepted address is listed even if the opener then fails to
  // start; a refused one is not.
  engine_.report().Section("application")["openedUrls"].push_back(std::string(url));
  // The launcher may have been set to an empty function, and calling that would throw.
  if (!launcher_ || !launcher_(argv)) {
    log::Warn("[Application] - [OpenURL] - could not start '{}'", argv.front());
    return false;
  }
  return true;
}

void Application::Quit() {
  engine_.Quit();
}

std::vector<std::string> UrlOpenerCommand(std::string_view url, std::string* why) {
  // Each refusal goes through here, so the reason is written only if the caller asked for one.
  auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return std::vector<std::string>{};
  };
  if (url.empty() || url.size() > kMaxUrlLength) return refuse("empty or overlong address");
  for (const char c : url) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and be refused
    // as control characters; as it is, UTF-8 bytes pass.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return refuse("address with spaces or control characters");
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return refuse("address without a scheme");
  std::string scheme;
  for (const char c : url.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return refuse("malformed scheme");
    }
    // Lower-casing lets "HTTPS:" match below, while the address handed on keeps its own spelling.
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.size() <= 2 || rest.substr(0, 2) != "//") return refuse("web address without a host");
  } else if (scheme != "mailto" && scheme != "market") {
    return refuse("scheme '" + scheme + "' is not allowed");
  }
  // Catches a bare "mailto:" or "market:"; web addresses have already passed the stricter test
  // above.
  if (rest.empty()) return refuse("address without a target");
  return {"xdg-open", std::string(url)};
}

}  // namespace engine
