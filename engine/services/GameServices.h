#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// A platform's game services as the game meets them (online leaderboards behind a player
/// login, or the local layer that stands in for them on the desktop). Calls are made on the
/// main thread; callbacks arrive on it at a later frame, never inside the call.
class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual bool IsLoggedIn() const = 0;
  virtual void LogIn(std::function<void(bool success)> done) = 0;
  /// Submits `score` to the leaderboard named `board`; `done` runs once.
  virtual void SubmitScore(std::string_view board, std::int64_t score,
                           std::function<void(bool success, const std::string& message)> done) = 0;
  /// Shows the leaderboards screen.
  virtual void ShowLeaderboards() = 0;
};

}  // namespace engine
