#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/GameServices.h"

namespace ZOLT::MARBLE {

/// The two leaderboards, as the game services know them.
enum class LeaderboardNames : std::int32_t { TotalScore = 0, TotalMap = 1 };

/// Logs the player in to the game services and submits the leaderboard totals. The services
/// are those set with SetServices (the app's local layer on the desktop); without them every
/// login fails.
class MMGameServicesSingleton final {
 public:
  static void SetServices(std::shared_ptr<engine::GameServices> services);
  static engine::GameServices* Services();
  static const char* Name(LeaderboardNames board);

  static MMGameServicesSingleton& Instance();
  static void ResetInstanceForTests();

  /// Submits TotalScore and TotalMap (logging in first when needed); `eventLeaderBoard` runs
  /// when the login or a submission fails.
  void BtnLoginLeaderBoard(std::function<void()> eventLeaderBoard);

  void _onSubmitScore(std::int64_t score, LeaderboardNames nameBoard);
  void _onSubmitMap(std::int64_t Totalmap, LeaderboardNames nameBoard);
  void _loginResultLeaderBoard(bool success);
  void _submitCompleteLeaderBoard(bool success, const std::string& message);

 private:
  MMGameServicesSingleton() = default;
  void _SubmitBoth();

  std::function<void()> _faildLeaderBoard;
  /// The leaderboards screen opens once a round of submissions, at its first success.
  bool _shownThisRound = false;
};

}  // namespace ZOLT::MARBLE
