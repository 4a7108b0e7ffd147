/*
 * Records the first fatal start-up fault and tells the player about it. Report stores the message
 * in a process-wide state, logs it, and with a current engine adds it to the run's report, draws a
 * panel and may ask the engine to quit. HasError and Message read the same state, which lasts
 * until ResetForTests.
 */
#include "game/content/StartupError.h"

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/MessageText.h"

namespace ZOLT::MARBLE {
namespace {

struct State {
  bool reported = false;
  std::string message;
  std::optional<bool> quitOverride;
};

// A function-local static is built on first use, so a report made during static initialisation
// finds it ready.
State& state() {
  static State s;
  return s;
}

constexpr int kCanvasOrder = 30000;  // above every canvas of the game
constexpr int kFontSize = 40;

bool DrawsToAWindow() {
  const engine::RenderSystem* render = engine::RenderSystem::Current();
  return render && render->device() && render->drawingEnabled();
}

/// A dark full-screen panel with the message; nothing when no font can be found.
void Show(engine::Engine& engine, const std::string& message) {
  std::shared_ptr<engine::Font> font = LoadMessageFont(engine);
  if (!font) {
    engine::log::Warn("[StartupError] - [Report] - no font '{}', the message is only logged",
                      StartupError::kFontName);
    return;
  }
  engine::GameObject& root = engine.CreateObject("StartupError");
  engine.DontDestroyOnLoad(root);
  root.AddComponent<engine::ui::Canvas>().SetSortingOrder(kCanvasOrder);

  engine::GameObject& panel = engine.CreateObject("Panel", &root.transform());
  panel.AddComponent<engine::ui::Image>().SetColor(engine::Color{0.08f, 0.08f, 0.1f, 1.0f});

  AddMessageText(engine, root.transform(), std::move(font), kFontSize, {0.06f, 0.1f}, {0.94f, 0.9f},
                 "The game cannot start: its content is damaged.\n\n" + message +
                     "\n\nReinstalling the game restores the content.");
}

}  // namespace

void StartupError::Report(std::string_view message) {
  State& s = state();
  if (s.reported) {
    engine::log::Error("[StartupError] - [Report] - also: {}", message);
    return;
  }
  // The flag, not the text, marks a fault as reported, so an empty message counts too. It and a
  // copy of the text are set before the engine check, so HasError and Message also work without an
  // engine.
  s.reported = true;
  s.message = std::string(message);
  engine::log::Error("[StartupError] - [Report] - {}", s.message);
  if (!engine::Engine::HasCurrent()) return;

  engine::Engine& engine = engine::Engine::Current();
  engine.report().Set(kReportKey, s.message);
  Show(engine, s.message);
  // An override of true quits even with a window, and false keeps a headless run going; with none,
  // a run that draws to no device quits.
  if (s.quitOverride.value_or(!DrawsToAWindow())) engine.Quit();
}

bool StartupError::HasError() {
  return state().reported;
}

const std::string& StartupError::Message() {
  return state().message;
}

void StartupError::SetQuitOnError(std::optional<bool> quit) {
  state().quitOverride = quit;
}

void StartupError::ResetForTests() {
  state() = State{};
}

}  // namespace ZOLT::MARBLE
