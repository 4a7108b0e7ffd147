#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/GameServices.h"

namespace engine {

class Engine;
class Font;
class GameObject;
class LocalBoardScreen;
namespace ui {
class Text;
}

/// The desktop's game services: a login that can be refused, the best score of each
/// leaderboard kept in the data folder ("leaderboards.json"), and an on-screen board showing
/// them, with a "Close" button ("BtnBoardClose"). A submission keeps the larger of the stored
/// best and the new score, as an online board keeps a player's best.
class LocalGameServices final : public GameServices {
 public:
  enum class Mode { Ok, Refuse };
  static constexpr const char* kBestFile = "leaderboards.json";
  static constexpr int kOverlayOrder = 32000;

  LocalGameServices(Engine& engine, Mode mode, std::filesystem::path dataDir,
                    std::string fontName = "DejaVuSans");
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  static std::optional<Mode> ParseMode(std::string_view text);
  static std::string_view ModeName(Mode mode);

  bool IsLoggedIn() const override { return loggedIn_; }
  void LogIn(std::function<void(bool)> done) override;
  void SubmitScore(std::string_view board, std::int64_t score,
                   std::function<void(bool, const std::string&)> done) override;
  void ShowLeaderboards() override;

  const std::map<std::string, std::int64_t, std::less<>>& best() const { return best_; }
  int boardsShown() const { return boardsShown_; }
  bool boardOnScreen() const;
  /// The report's "leaderboards" section: login, best scores, submissions, boards shown.
  nlohmann::json ReportSection() const;

 private:
  friend class LocalBoardScreen;

  void Load();
  bool Save(std::string& error);
  void CloseBoard();

  Engine& engine_;
  Mode mode_;
  std::filesystem::path dataDir_;
  std::string fontName_;
  bool loggedIn_ = false;
  std::map<std::string, std::int64_t, std::less<>> best_;
  int submitted_ = 0;
  int boardsShown_ = 0;
  WeakRef<LocalBoardScreen> screen_;
};

/// The local board: a panel listing each leaderboard's best score.
class LocalBoardScreen final : public Component {
 public:
  void Build(LocalGameServices& services, std::shared_ptr<Font> font);
  void Show(const std::string& lines);
  void Hide();
  bool shown() const;
  void OnDestroy() override;

 private:
  friend class LocalGameServices;

  LocalGameServices* services_ = nullptr;
  GameObject* overlay_ = nullptr;
  ui::Text* lines_ = nullptr;
};

}  // namespace engine
