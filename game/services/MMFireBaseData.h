#pragma once

#include <cstdint>
#include <string>

namespace ZOLT::MARBLE {

/// The game's bridge to analytics, remote configuration and cloud storage.
///
/// For now only the static logging operations exist, and each writes the event it would send
/// as one debug log line ("[MMFireBaseData] - <event name> - <parameter>=<value>"): the
/// analytics service, the remote configuration and the persistent component arrive with the
/// services work. Event names are built exactly as they will be sent.
class MMFireBaseData final {
 public:
  MMFireBaseData() = delete;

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
};

}  // namespace ZOLT::MARBLE
