/*
 * Shows the colours of the coming level and a bar while a loader sequence opens the next scene.
 * The bar runs on the clock alone and does not measure the loader's progress. The icons and the
 * scene choice read the same adventure flag from the player data, so they agree on the kind of
 * game. Anchor positions go into the static `_positionMapping` on first use, and later instances
 * of the scene reuse them.
 */
#include "game/content/MMLoadScene.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMLevel.h"

namespace ZOLT::MARBLE {

MMLoadScene::PositionMapping MMLoadScene::_positionMapping;

namespace {

// Both kinds of position are relative, not world positions, so an icon lands on its anchor only
// when the two share the same frame of reference.
engine::Vec3 PositionOf(const engine::GameObject& anchor) {
  if (const auto* rect = anchor.GetComponent<engine::ui::RectTransform>()) {
    const engine::Vec2 p = rect->anchoredPosition();
    return {p.x, p.y, 0.0f};
  }
  return anchor.transform().localPosition();
}

void PlaceAt(engine::GameObject& icon, const engine::Vec3& position) {
  if (auto* rect = icon.GetComponent<engine::ui::RectTransform>()) {
    rect->SetAnchoredPosition({position.x, position.y});
  } else {
    icon.transform().SetLocalPosition(position);
  }
}

}  // namespace

void MMLoadScene::Bind(engine::Fields& f) {
  f("LoadBar", LoadBar);
  f("_loadBarBegin", _loadBarBegin);
  f("_loadBarEnd", _loadBarEnd);
  f("_indigo", _indigo);
  f("_orange", _orange);
  f("_violet", _violet);
  f("_red", _red);
  f("_yellow", _yellow);
  f("_green", _green);
  f("_blue", _blue);
  f("_even1", _even1);
  f("_even2", _even2);
  f("_even3", _even3);
  f("_even4", _even4);
  f("_even5", _even5);
  f("_even6", _even6);
  f("_even7", _even7);
  f("_odd1", _odd1);
  f("_odd2", _odd2);
  f("_odd3", _odd3);
  f("_odd4", _odd4);
  f("_odd5", _odd5);
  f("_odd6", _odd6);
  f("_odd7", _odd7);
}

float MMLoadScene::OrthographicSizeFor(int width, int height) {
  // A width of zero would otherwise divide by zero below.
  if (width <= 0) return 5.0f;
  // The casts keep the fraction: 1080 x 1920 gives about 1.78 and size 5, while 1080 x 2340 gives
  // about 2.17 and size 7.
  return static_cast<float>(height) / static_cast<float>(width) > 1.8f ? 7.0f : 5.0f;
}

void MMLoadScene::Awake() {
  MMGamePlayManager::getInstance().GamePlaying = false;
  _FitCamera();
}

void MMLoadScene::OnScreenResized() {
  _FitCamera();
}

void MMLoadScene::_FitCamera() {
  if (engine::Camera* camera = engine::Camera::main()) {
    camera->SetOrthographicSize(
        OrthographicSizeFor(engine::Screen::width(), engine::Screen::height()));
  }
}

void MMLoadScene::Start() {
  _ShowBar();
  ShowColors(LevelToPlay());
  engine().clock().SetTimeScale(1.0f);
  StartSequence(SceneLoaders::Loading(ChooseNextScene()));
}

void MMLoadScene::Update() {
  _ShowBar();
  // Advances after the bar is drawn, so each frame shows the value reached by the one before. A
  // frame of 0.1 s adds 0.05, and the cap absorbs the overshoot of the last step.
  _loadBarBegin = std::min(
      _loadBarBegin + kBarFillPerSecond * static_cast<float>(engine().clock().deltaTime()), 1.0f);
}

void MMLoadScene::_ShowBar() {
  if (!LoadBar) return;
  // An end value of zero or less shows a full bar instead of dividing by it.
  LoadBar->SetFillAmount(_loadBarEnd > 0.0f ? _loadBarBegin / _loadBarEnd : 1.0f);
}

std::string MMLoadScene::ChooseNextScene() {
  MMDataManager& data = MMDataManager::Instance();
  // Tested before the adventure flag, so a player without lives goes to the menu in either mode.
  // Writing 0 back also clears a negative count.
  if (data.Live() <= 0) {
    data.Live(0);
    return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, "MenuScene");
  }
  if (data.IsPlayAdventure()) {
    return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneAdventure, "SceneAdventure");
  }
  return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneGame, "SceneGame");
}

// Does not look at the lives, so the level's colours are laid out even when the menu is the next
// scene.
MMLevel* MMLoadScene::LevelToPlay() {
  MMLevelManager* levels = MMLevelManager::Instance();
  if (!levels) return nullptr;
  MMDataManager& data = MMDataManager::Instance();
  const int index = data.LevelMain();
  return data.IsPlayAdventure() ? levels->GetAdventureLevelData(index)
                                : levels->GetMainLevelData(index);
}

void MMLoadScene::_BuildPositionMapping() {
  // Vectors: an initializer_list copied into a pair would outlive the array it points at.
  using Anchors = std::vector<engine::GameObject*>;
  // The order inside each row matters: the position at index i goes to the level's colour at index
  // i.
  const std::pair<int, Anchors> layouts[] = {
      {1, {_odd4}},
      {2, {_even3, _even4}},
      {3, {_odd3, _odd4, _odd5}},
      {4, {_even2, _even3, _even4, _even5}},
      {5, {_even2, _even3, _even4, _even5, _even6}},
      {6, {_odd1, _even2, _even3, _even4, _even5, _odd7}},
      {7, {_even1, _even2, _even3, _even4, _even5, _even6, _even7}},
  };
  for (const auto& [count, anchors] : layouts) {
    std::vector<engine::Vec3> positions;
    for (engine::GameObject* anchor : anchors) {
      // Stopping here leaves the list shorter than the row, which the size check below turns into
      // a warning and a skipped layout. Without `_odd4`, for example, the layouts for 1 and 3
      // colours drop out and the others remain.
      if (!anchor) break;
      positions.push_back(PositionOf(*anchor));
    }
    if (positions.size() != anchors.size()) {
      engine::log::Warn(
          "[MMLoadScene] - [BuildPositionMapping] - an anchor of the {}-colour layout is missing; "
          "no layout for {} colours",
          count, count);
      continue;
    }
    _positionMapping[count] = std::move(positions);
  }
}

// Null stands both for a colour without an icon and for an icon the scene did not bind; ShowColors
// skips either.
engine::GameObject* MMLoadScene::_Icon(UIColor color) const {
  switch (color) {
    case UIColor::INDIGO:
      return _indigo;
    case UIColor::ORANGE:
      return _orange;
    case UIColor::VIOLET:
      return _violet;
    case UIColor::RED:
      return _red;
    case UIColor::YELLOW:
      return _yellow;
    case UIColor::GREEN:
      return _green;
    case UIColor::BLUE:
      return _blue;
    default:
      return nullptr;
  }
}

void MMLoadScene::ShowColors(const MMLevel* level) {
  // Runs before the level check, so the layouts are built even when there is no level. If every
  // layout was skipped the map stays empty and the next call tries again.
  if (_positionMapping.empty()) _BuildPositionMapping();
  if (!level) return;
  const std::vector<UIColor> colors = level->GetBasicColorExist();
  const auto layout = _positionMapping.find(static_cast<int>(colors.size()));
  if (layout == _positionMapping.end()) return;

  constexpr UIColor kIconColors[] = {UIColor::INDIGO, UIColor::ORANGE, UIColor::VIOLET,
                                     UIColor::RED,    UIColor::YELLOW, UIColor::GREEN,
                                     UIColor::BLUE};
  const bool symbols = MMDataManager::Instance().getMarbleSymbols();
  for (const UIColor color : kIconColors) {
    engine::GameObject* icon = _Icon(color);
    if (!icon) continue;
    const auto it = std::find(colors.begin(), colors.end(), color);
    if (it == colors.end()) {
      icon->SetActive(false);
      continue;
    }
    // The colour's index in the level's list picks the position. With the list {RED, BLUE}, red
    // goes to `_even3` and blue to `_even4`. The index stays in range because the layout was found
    // by the size of that same list.
    PlaceAt(*icon, layout->second[static_cast<std::size_t>(it - colors.begin())]);
    icon->SetActive(true);
    // The colour-blind aid: the colour's marble symbol over its badge.
    if (engine::Transform* symbol = icon->transform().Find("Symbol")) {
      symbol->gameObject().SetActive(symbols);
    }
  }
}

void MMLoadScene::ResetInstanceForTests() {
  _positionMapping.clear();
}

}  // namespace ZOLT::MARBLE
