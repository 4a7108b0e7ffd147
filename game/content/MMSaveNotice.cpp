#include "game/content/MMSaveNotice.h"

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MessageText.h"
#include "game/content/StartupError.h"

namespace ZOLT::MARBLE {
namespace {

constexpr int kCanvasOrder = 29000;  // over the game's canvases, under a start-up error
constexpr int kFontSize = 40;

}  // namespace

void MMSaveNotice::Update() {
  engine::Engine& e = engine();
  if (_notice != nullptr) {
    _shownFor += e.clock().unscaledDeltaTime();
    if (_shownFor >= kShownSeconds) {
      e.Destroy(*_notice);
      _notice = nullptr;
    }
    return;
  }
  if (_told || !e.settings().CannotSave() || !_PlayerIsThere()) return;
  _told = true;
  engine::log::Warn("[MMSaveNotice] - progress cannot be saved now; the player is told");
  e.report().Set("saveNotice", kText);
  _Show();
}

bool MMSaveNotice::_PlayerIsThere() const {
  // Not over the start-up, resource and loading screens: the notice would be gone before the
  // menu (at least 4 s later) or a game shows.
  const std::string& scene = engine().scenes().activeSceneName();
  if (scene == kStartScene) return false;
  for (const std::string* waiting :
       {&MMDownLoadSceneManager::SceneResource, &MMDownLoadSceneManager::SceneLoad}) {
    if (!waiting->empty() && scene == *waiting) return false;
  }
  return true;
}

void MMSaveNotice::OnDestroy() {
  // The notice is kept across scenes on its own; the engine takes it down with the rest.
  _notice = nullptr;
}

void MMSaveNotice::_Show() {
  engine::Engine& e = engine();
  std::shared_ptr<engine::Font> font = LoadMessageFont(e);
  if (!font) return;

  engine::GameObject& root = e.CreateObject("SaveNotice");
  e.DontDestroyOnLoad(root);
  root.AddComponent<engine::ui::Canvas>().SetSortingOrder(kCanvasOrder);

  engine::GameObject& panel = e.CreateObject("Panel", &root.transform());
  auto& panelRect = panel.AddComponent<engine::ui::RectTransform>();
  panelRect.SetAnchors({0.08f, 0.205f}, {0.92f, 0.26f});  // above the bottom bar
  panelRect.SetSizeDelta({0.0f, 0.0f});
  auto& image = panel.AddComponent<engine::ui::Image>();
  image.SetColor(engine::Color{0.08f, 0.08f, 0.1f, 0.9f});
  image.SetRaycastTarget(false);  // a notice, not a wall: taps go through to the menu

  AddMessageText(e, panel.transform(), std::move(font), kFontSize, {0.03f, 0.0f}, {0.97f, 1.0f},
                 kText);
  _notice = &root;
  _shownFor = 0.0;
}

}  // namespace ZOLT::MARBLE
