/*
 * Sets up one level button of the map through its child components and passes its taps to the
 * shared level rules. Awake reads the highest unlocked level; after that OnStart reads the stars
 * for _level and hands look, stars, label and picture to the children. OnClick uses the same
 * stored values, so what is shown and what a tap does agree.
 */
#include "game/map/MMMapChild.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMListAllMapKind.h"
#include "game/data/MMReadDataJson.h"
#include "game/effects/MMStarChild.h"
#include "game/effects/MMTextChild.h"
#include "game/map/MMButtonChild.h"
#include "game/map/MMLevelTap.h"

namespace ZOLT::MARBLE {

void MMMapChild::Bind(engine::Fields& f) {
  f("_animator", _animator);
  f("_btnChild", _btnChild);
  f("_starChild", _starChild);
  f("_txtChild", _txtChild);
  f("_imgMapKind", _imgMapKind);
  f("_outline", _outline);
}

void MMMapChild::Awake() {
  _levelhight = MMDataManager::Instance().HightMapClassic();
}

void MMMapChild::OnEnable() {
  if (!_animator) return;
  // OnEnable can run before OnStart has read the stars; until then _setUp keeps the button still
  // rather than judging it by values not yet loaded.
  const bool bounce = _setUp && MMLevelTap::Bounces(_level, _levelhight, _star);
  _animator->SetEnabled(bounce);
  if (bounce) _animator->SetBool("jum", true);
}

void MMMapChild::OnStart() {
  _star = MMDataManager::Instance().getSaveGameLevel(_level).Star;
  _isStar = _star > 0;
  _setUp = true;
  const bool highest = _level == _levelhight;
  if (_outline) _outline->SetActive(highest);
  if (_btnChild) {
    // AddListenChild replaces the earlier handler, so OnStart can be repeated without a guard of
    // its own.
    _btnChild->AddListenChild([this] { OnClick(); });
    _btnChild->OnEnableChild(true);
  }

  if (_imgMapKind) {
    std::shared_ptr<engine::Sprite> picture;
    // A level that is neither the highest nor starred gets no picture, and the null turns the
    // image off below.
    if (highest || _isStar) {
      const MMReadDataJson* catalogue = MMReadDataJson::Instance();
      const int number = catalogue ? catalogue->GetMapKindNumber(_level) : -1;
      if (const MMListAllMapKind* list = MMListAllMapKind::FindTagged()) {
        picture = list->GetMapKind(number);
      }
    }
    _imgMapKind->SetSprite(picture);
    _imgMapKind->SetEnabled(picture != nullptr);
  }
  if (_txtChild) _txtChild->ChangeTextChild(_level + 1);

  const MMEnumButton look = MMLevelTap::Look(_level, _levelhight, _star);
  if (_btnChild) _btnChild->ChangeImageChild(look);
  if (_starChild) {
    _starChild->Show(look != MMEnumButton::Gray);
    // Success shows 1 or 2 stars as they are and any other count as 3, so a saved 5 shows 3; the
    // other looks show 0. This keeps the cast to MMEnumStar within 0 to 3.
    const int shown = look == MMEnumButton::Success ? (_star == 1 || _star == 2 ? _star : 3) : 0;
    _starChild->ChangeStarContainer(static_cast<MMEnumStar>(shown));
  }

  if (_animator) {
    const bool bounce = MMLevelTap::Bounces(_level, _levelhight, _star);
    _animator->SetEnabled(bounce);
    if (bounce) _animator->SetBool("jum", true);
  }
}

bool MMMapChild::OnClick() {
  // Unlike the page list, this button lets the level's own rule choose between adventure and
  // classic.
  const bool started =
      MMLevelTap::Tap(*this, _btnChild ? &_btnChild->transform() : nullptr, _level, _levelhight,
                      _star, MMLevelTap::AdventureFlag::FromLevelRule);
  // Blocks further taps while the scene opens; a refused tap leaves the button usable.
  if (started && _btnChild) _btnChild->OnEnableChild(false);
  return started;
}

}  // namespace ZOLT::MARBLE
