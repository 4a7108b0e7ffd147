/*
 * Turns the stored level index into a background number and from it picks a picture, a road look
 * and a group of decorations. Awake puts the default road in place, so the road getters have an
 * answer before ChangeBG runs. ChangeBG then overwrites the chosen road, switches the matching
 * decorations on and hands the picture to the renderer. ScaleBackGround belongs after it, since
 * the picture to fit is the one the renderer then holds.
 */
#include "game/adventure/MMBGAdventureController.h"

#include <initializer_list>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/content/MMDownloadManager.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/effects/MMScaleBackGround.h"

namespace ZOLT::MARBLE {

namespace {
// Skips unset entries, so a scene may leave out decorations. It only switches on: ChangeBG relies
// on the groups starting hidden.
void ShowAll(std::initializer_list<engine::GameObject*> group) {
  for (engine::GameObject* obj : group) {
    if (obj) obj->SetActive(true);
  }
}
}  // namespace

void MMBGAdventureController::Bind(engine::Fields& f) {
  f("_default2", _default2);
  f("_treev1_3", _treev1_3);
  f("_green", _green);
  f("_green2", _green2);
  f("_green3", _green3);
  f("_desert", _desert);
  f("_desert2", _desert2);
  f("_desert3", _desert3);
  f("_purble1", _purble1);
  f("_purble3", _purble3);
  f("_purble4", _purble4);
  f("_txtDestroy", _txtDestroy);
  f("_txtBoom", _txtBoom);
  f("_materialRoadPurple", _materialRoadPurple);
  f("_materialRoadDefault", _materialRoadDefault);
  f("_materialRoadDesert", _materialRoadDesert);
  f("_materialRoadGreen", _materialRoadGreen);
  f("_spriteRoadPurple", _spriteRoadPurple);
  f("_spriteRoadDefault", _spriteRoadDefault);
  f("_spriteRoadDesert", _spriteRoadDesert);
  f("_spriteRoadGreen", _spriteRoadGreen);
  f("_listBg", _listBg);
  f("_bgGamePlay", _bgGamePlay);
}

void MMBGAdventureController::Awake() {
  if (!_bgGamePlay) _bgGamePlay = GetComponent<engine::SpriteRenderer>();
  _materialRoadDefaul = _materialRoadDefault;
  _spriteRoad = _spriteRoadDefault;
}

// Level 99 gives 0, 101 gives 1, 104 gives 4 and 105 is back at 0.
int MMBGAdventureController::BackgroundNumber(int level) {
  return level < 100 ? 0 : level % 5;
}

void MMBGAdventureController::ChangeBG() {
  if (!_bgGamePlay) _bgGamePlay = GetComponent<engine::SpriteRenderer>();
  const int stored = MMDataManager::Instance().LevelMain();
  const MMLevelManager* levels = MMLevelManager::Instance();
  // An index outside the main levels, or no level manager, falls back to level 0 and so to the
  // default look. With 300 levels, 299 is kept (background 4) while 300 becomes 0.
  _level = levels && stored >= 0 && stored < levels->MainLevelsCount() ? stored : 0;

  // A downloaded background picture of a number takes the place of the scene's own.
  const auto pictureOf = [this](int n) -> std::shared_ptr<engine::Sprite> {
    if (auto downloaded = MMDownloadManager::DownloadedBackGround(n)) return downloaded;
    // Only the upper bound is tested, because `_level` is never negative here and so neither is
    // the number.
    return n < static_cast<int>(_listBg.size()) ? _listBg[static_cast<std::size_t>(n)] : nullptr;
  };
  const int b = BackgroundNumber(_level);
  const std::shared_ptr<engine::Sprite> picture = pictureOf(b);
  // A missing picture takes this branch too, so road and decorations match the default picture
  // shown instead. Without a default picture the renderer keeps what it has.
  if (b == 0 || !picture) {
    if (auto first = pictureOf(0); _bgGamePlay && first) _bgGamePlay->SetSprite(first);
    _materialRoadDefaul = _materialRoadDefault;
    _spriteRoad = _spriteRoadDefault;
    ShowAll({_default2, _treev1_3});
    return;
  }
  switch (b) {
    case 1:
      _materialRoadDefaul = _materialRoadDesert;
      _spriteRoad = _spriteRoadDesert;
      ShowAll({_desert, _desert2, _desert3});
      break;
    case 2:
      _materialRoadDefaul = _materialRoadGreen;
      _spriteRoad = _spriteRoadGreen;
      ShowAll({_green, _green2, _green3});
      break;
    case 3:
      _materialRoadDefaul = _materialRoadDesert;
      _spriteRoad = _spriteRoadDesert;
      ShowAll({_green, _green2, _green3});
      break;
    // Only 4 arrives here: 0 has returned above and the remainder of 5 goes no higher.
    default:
      _materialRoadDefaul = _materialRoadPurple;
      _spriteRoad = _spriteRoadPurple;
      ShowAll({_purble1, _purble3, _purble4});
      // The item counts must stay readable on the dark purple ground.
      if (_txtDestroy) _txtDestroy->SetColor(engine::Color::White());
      if (_txtBoom) _txtBoom->SetColor(engine::Color::White());
      break;
  }
  if (_bgGamePlay) _bgGamePlay->SetSprite(picture);
}

void MMBGAdventureController::ScaleBackGround() {
  if (!_bgGamePlay) _bgGamePlay = GetComponent<engine::SpriteRenderer>();
  MMScaleBackGround::FitToView(transform(), _bgGamePlay);
}

}  // namespace ZOLT::MARBLE
