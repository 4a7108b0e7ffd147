/*
 * Picks the gameplay background and its decorations from the current level, then fits the picture
 * to the view. Awake chooses the sprite, Start fits it, and LateUpdate fits it again after a
 * resize. The order matters because the fit is computed from the size of the sprite in place.
 */
#include "game/effects/MMScaleBackGroundGameplay.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/effects/MMScaleBackGround.h"

namespace ZOLT::MARBLE {

// The green and brown sets share no number, so the order in which ChoiceFor looks them up does not
// affect the result. Numbers from 100 to 200 that are in neither set get the orange picture.
const std::set<int> MMScaleBackGroundGameplay::_dicMapNumberChangeBGGreen = {
    100, 101, 104, 105, 108, 109, 112, 113, 116, 117, 120, 121, 124, 125, 128, 129, 131, 133, 135,
    137, 139, 141, 143, 145, 147, 149, 153, 157, 161, 169, 173, 177, 181, 185, 189, 193, 197};
const std::set<int> MMScaleBackGroundGameplay::_dicMapNumberChangeBGBrown = {
    150, 151, 154, 156, 158, 159, 162, 163, 166, 167, 170, 171, 174,
    175, 178, 179, 182, 183, 186, 187, 190, 191, 194, 195, 198, 199};

void MMScaleBackGroundGameplay::Bind(engine::Fields& f) {
  f("_bgClassicv1", _bgClassicv1);
  f("_bgClassicV2_Orange", _bgClassicV2_Orange);
  f("_bgClassicV2_Green", _bgClassicV2_Green);
  f("_bgClassicV2_Brown", _bgClassicV2_Brown);
  f("_treev1_1", _treev1_1);
  f("_treev1_2", _treev1_2);
  f("_treev1_3", _treev1_3);
  f("_treev2_1", _treev2_1);
  f("_treev2_2", _treev2_2);
  f("_treev2_3", _treev2_3);
  f("_treev2_4", _treev2_4);
  f("_treev2_5", _treev2_5);
  f("_treev2_6", _treev2_6);
  f("_treev2_7", _treev2_7);
  f("_treev2_8", _treev2_8);
}

// For example, 99 gives Classic, 100 Green, 150 Brown and 102 Orange. Everything above 200 is
// Orange without a lookup.
MMScaleBackGroundGameplay::Choice MMScaleBackGroundGameplay::ChoiceFor(int mapNumber) {
  if (mapNumber < 100) return Choice::Classic;
  if (mapNumber <= 200) {
    if (_dicMapNumberChangeBGGreen.contains(mapNumber)) return Choice::Green;
    if (_dicMapNumberChangeBGBrown.contains(mapNumber)) return Choice::Brown;
  }
  return Choice::Orange;
}

void MMScaleBackGroundGameplay::Awake() {
  _bgGamePlay = GetComponent<engine::SpriteRenderer>();
  const int level = MMDataManager::Instance().LevelMain();
  const MMLevelManager* levels = MMLevelManager::Instance();
  // A missing level manager or a level outside the list falls back to 0, which selects the classic
  // look.
  _mapNumber = levels && level >= 0 && level < levels->MainLevelsCount() ? level : 0;

  // Only switches objects on; groups that are not chosen keep the state the scene gave them.
  auto show = [](std::initializer_list<engine::GameObject*> group) {
    for (engine::GameObject* obj : group) {
      if (obj) obj->SetActive(true);
    }
  };
  std::shared_ptr<engine::Sprite> picture;
  switch (ChoiceFor(_mapNumber)) {
    case Choice::Classic:
      picture = _bgClassicv1;
      show({_treev1_1, _treev1_2, _treev1_3});
      break;
    case Choice::Green:
      picture = _bgClassicV2_Green;
      show({_treev2_1, _treev2_2, _treev2_3, _treev2_4});
      break;
    case Choice::Brown:
      // The brown picture goes with the green decorations.
      picture = _bgClassicV2_Brown;
      show({_treev2_1, _treev2_2, _treev2_3, _treev2_4});
      break;
    case Choice::Orange:
      picture = _bgClassicV2_Orange;
      show({_treev2_5, _treev2_6, _treev2_7, _treev2_8});
      break;
  }
  // If the chosen picture is not set, the renderer keeps the sprite it already has.
  if (_bgGamePlay && picture) _bgGamePlay->SetSprite(picture);
}

void MMScaleBackGroundGameplay::Start() {
  MMScaleBackGround::FitToView(transform(), _bgGamePlay);
}

void MMScaleBackGroundGameplay::LateUpdate() {
  if (!_refit) return;
  // Only the scale is computed again here; the picture chosen in Awake stays.
  _refit = false;
  MMScaleBackGround::FitToView(transform(), _bgGamePlay);
}

}  // namespace ZOLT::MARBLE
