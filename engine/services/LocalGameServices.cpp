/*
 * Keeps a login flag and one best score per board in memory, mirrors the scores to a JSON file and
 * draws them on an overlay. The constructor reads the file once; after that memory leads, and an
 * accepted submission writes the whole map back. Results are handed to engine_.Post rather than
 * called from inside the method. The service and its screen point at each other, and either may go
 * first, so both links are checked before use.
 */
#include "engine/services/LocalGameServices.h"

#include <span>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/services/OverlayWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

LocalGameServices::LocalGameServices(Engine& engine, Mode mode, fs::path dataDir,
                                     std::string fontName)
    : engine_(engine), mode_(mode), dataDir_(std::move(dataDir)), fontName_(std::move(fontName)) {
  Load();
}

LocalGameServices::~LocalGameServices() {
  // The screen belongs to an engine object and can outlive this service. Clearing its back pointer
  // turns a later press of Close into a no-op instead of a call on a destroyed object.
  if (LocalBoardScreen* screen = screen_.get()) screen->services_ = nullptr;
}

std::optional<LocalGameServices::Mode> LocalGameServices::ParseMode(std::string_view text) {
  if (text == "ok") return Mode::Ok;
  if (text == "refuse") return Mode::Refuse;
  return std::nullopt;
}

std::string_view LocalGameServices::ModeName(Mode mode) {
  return mode == Mode::Ok ? "ok" : "refuse";
}

void LocalGameServices::Load() {
  best_.clear();
  if (dataDir_.empty()) return;
  const auto bytes = ReadFileBytes(dataDir_ / kBestFile);
  if (!bytes) return;
  // With exceptions turned off, broken JSON yields a discarded value, which is not an object, so
  // the check below catches bad syntax and a wrong top-level type together.
  const json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_object()) {
    log::Warn("[LocalGameServices] - {} is not a JSON object; no best scores",
              (dataDir_ / kBestFile).string());
    return;
  }
  for (const auto& [board, score] : doc.items()) {
    if (score.is_number_integer()) best_[board] = score.get<std::int64_t>();
  }
}

bool LocalGameServices::Save(std::string& error) {
  // Without a folder the scores live in memory only. That counts as success, so SubmitScore does
  // not report a failure for it.
  if (dataDir_.empty()) return true;
  std::error_code ec;
  // The error code overload keeps a failure from throwing; if the folder is really missing, the
  // write below fails and fills error.
  fs::create_directories(dataDir_, ec);
  const std::string text = json(best_).dump();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  return WriteFileAtomically(dataDir_ / kBestFile, bytes, error);
}

void LocalGameServices::LogIn(std::function<void(bool)> done) {
  loggedIn_ = mode_ == Mode::Ok;
  log::Info("[LocalGameServices] - [LogIn] - {}", loggedIn_ ? "logged in" : "refused");
  // ok is captured by value, so the callback reports this attempt even if another LogIn changes
  // the flag first.
  if (done) engine_.Post([done = std::move(done), ok = loggedIn_] { done(ok); });
}

void LocalGameServices::SubmitScore(std::string_view board, std::int64_t score,
                                    std::function<void(bool, const std::string&)> done) {
  bool ok = loggedIn_;
  std::string message = ok ? "submitted" : "not logged in";
  if (ok) {
    ++submitted_;
    auto it = best_.find(board);
    // The first score seeds the entry itself rather than 0, so a first score of -5 is kept. With
    // 500 stored, 300 then changes nothing and 700 replaces it.
    if (it == best_.end()) it = best_.emplace(std::string(board), score).first;
    if (score > it->second) it->second = score;
    std::string error;
    if (!Save(error)) {
      ok = false;
      message = "the score could not be kept: " + error;
    }
  }
  log::Info("[LocalGameServices] - [SubmitScore] - {} {}: {}", board, score, message);
  if (done) engine_.Post([done = std::move(done), ok, message] { done(ok, message); });
}

void LocalGameServices::ShowLeaderboards() {
  ++boardsShown_;
  std::string lines;
  for (const auto& [board, score] : best_) {
    lines += board + ": " + std::to_string(score) + "\n";
  }
  if (lines.empty()) lines = "No scores yet";
  LocalBoardScreen* screen = screen_.get();
  // Built on first use, and again if the object has gone since. DontDestroyOnLoad lets it outlast
  // a scene change, and Build must come before Show, which writes through pointers that Build
  // sets.
  if (screen == nullptr) {
    GameObject& root = engine_.CreateObject("LocalGameServices");
    engine_.DontDestroyOnLoad(root);
    screen = &root.AddComponent<LocalBoardScreen>();
    screen->Build(*this, overlay::LoadFont(engine_, fontName_, "LocalGameServices"));
    screen_ = screen;
  }
  screen->Show(lines);
}

bool LocalGameServices::boardOnScreen() const {
  const LocalBoardScreen* screen = screen_.get();
  return screen != nullptr && screen->shown();
}

void LocalGameServices::CloseBoard() {
  if (LocalBoardScreen* screen = screen_.get()) screen->Hide();
}

json LocalGameServices::ReportSection() const {
  return {{"mode", std::string(ModeName(mode_))},
          {"loggedIn", loggedIn_},
          {"best", best_},
          {"submitted", submitted_},
          {"boardsShown", boardsShown_}};
}

void LocalBoardScreen::Build(LocalGameServices& services, std::shared_ptr<Font> font) {
  services_ = &services;
  Engine& e = engine();
  GameObject& overlay = e.CreateObject("BoardOverlay", &transform());
  overlay.AddComponent<ui::Canvas>().SetSortingOrder(LocalGameServices::kOverlayOrder);
  GameObject& shade = e.CreateObject("Shade", &overlay.transform());
  // The local variable overlay does not hide the namespace here: a name before :: is looked up
  // only among namespaces and types.
  overlay::Place(shade, {0.0f, 0.0f}, {1.0f, 1.0f});
  overlay::AddImage(shade, overlay::kShade, true);
  GameObject& title = e.CreateObject("TitleBox", &overlay.transform());
  overlay::Place(title, {0.05f, 0.78f}, {0.95f, 0.88f});
  overlay::AddText(e, title.transform(), "Title", "Leaderboards", 72, Color::White(), font);
  GameObject& lines = e.CreateObject("LinesBox", &overlay.transform());
  overlay::Place(lines, {0.1f, 0.35f}, {0.9f, 0.75f});
  lines_ = &overlay::AddText(e, lines.transform(), "Lines", "", 56, Color::White(), font);
  GameObject& close =
      overlay::AddButton(e, overlay.transform(), "BtnBoardClose", "Close", font, [this] {
        if (services_) services_->CloseBoard();
      });
  overlay::Place(close, {0.5f, 0.2f}, {0.5f, 0.2f}, {360.0f, 130.0f});
  overlay.SetActive(false);
  overlay_ = &overlay;
}

void LocalBoardScreen::Show(const std::string& lines) {
  lines_->SetText(lines);
  overlay_->SetActive(true);
}

void LocalBoardScreen::Hide() {
  overlay_->SetActive(false);
}

// overlay_ is null until Build has run, so this can be asked earlier, unlike Show and Hide.
bool LocalBoardScreen::shown() const {
  return overlay_ != nullptr && overlay_->activeSelf();
}

void LocalBoardScreen::OnDestroy() {
  services_ = nullptr;
}

}  // namespace engine
