/*
 * Dresses one level button from saved progress and passes its taps to the shared level rules.
 * Awake reads the highest unlocked level; OnStart needs that value and Level in place, reads the
 * stars, and derives the outline, pictures, look and bounce from them. A tap is judged by the same
 * stored values, so it agrees with what the button shows. The map-kind lookup is shared by all
 * buttons of this type.
 */
#include "game/map/MMButtonMap.h"

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/map/MMLevelTap.h"

namespace ZOLT::MARBLE {

namespace {

// Kept inside a function so that it is constructed on first use, whatever order other static
// objects are set up in.
MMButtonMap::MapKindSprites& Lookup() {
  static MMButtonMap::MapKindSprites lookup;
  return lookup;
}

// An empty lookup selects the built-in one, so passing an empty function to SetMapKindSprites
// restores the default.
std::shared_ptr<engine::Sprite> MapKindSprite(int key) {
  return Lookup() ? Lookup()(key) : MMButtonMap::BuiltInMapKindSprite(key);
}

}  // namespace

std::shared_ptr<engine::Sprite> MMButtonMap::BuiltInMapKindSprite(int key) {
  // Without a current engine there are no assets to ask, and the caller gets null just as for a
  // missing sprite.
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::AssetDatabase& assets = engine::Engine::Current().assets();
  const std::string name = "mapkind_" + std::to_string(key);
  if (!assets.Exists(name, engine::AssetKind::Sprite)) return nullptr;
  return assets.Load<engine::Sprite>(name);
}

void MMButtonMap::SetMapKindSprites(MapKindSprites lookup) {
  Lookup() = std::move(lookup);
}

void MMButtonMap::Bind(engine::Fields& f) {
  f("_anim", _anim);
  f("_imaSucces", _imaSucces);
  f("_imaGray", _imaGray);
  f("_imaOrange", _imaOrange);
  f("_panelHetLuotchoi", _panelHetLuotchoi);
  f("_starContainer", _starContainer);
  f("_1star", _1star);
  f("_2star", _2star);
  f("_3star", _3star);
  f("_0star", _0star);
  f("BtnLevel", BtnLevel);
  f("TxtLevel", TxtLevel);
  f("_ima", _ima);
  f("_imaMapKind", _imaMapKind);
  f("_outline", _outline);
  f("Level", Level);
}

void MMButtonMap::Awake() {
  _levelAtPresent = MMDataManager::Instance().HightMapClassic();
}

void MMButtonMap::OnEnable() {
  _Bounce();
}

void MMButtonMap::Start() {
  _Bounce();
}

// Works from the stars read last, which is why OnStart calls it again once they are fresh.
// Disabling the animator ends the bounce; the bool is not cleared.
void MMButtonMap::_Bounce() {
  if (!_anim) return;
  const bool bounce = MMLevelTap::Bounces(Level, _levelAtPresent, _numberStar);
  _anim->SetEnabled(bounce);
  if (bounce) _anim->SetBool("jum", true);
}

void MMButtonMap::OnStart() {
  _numberStar = MMDataManager::Instance().getSaveGameLevel(Level).Star;
  _isStart = _numberStar > 0;
  const bool highest = Level == _levelAtPresent;
  if (_outline) _outline->SetActive(highest);
  // OnStart may run again on the same button, and a second listener would make one click call
  // OnClick twice.
  if (BtnLevel && !_listening) {
    BtnLevel->onClick().AddListener([this] { OnClick(); });
    _listening = true;
  }

  if (_imaMapKind) {
    std::shared_ptr<engine::Sprite> picture;
    if (highest || _isStart) {
      const MMReadDataJson* catalogue = MMReadDataJson::Instance();
      const int number = catalogue ? catalogue->GetMapKindNumber(Level) : -1;
      // Number 12 gives key 12 / 5 + 1 = 3, by default the sprite "mapkind_3". Without a catalogue
      // the number is -1 and key 1 is used directly.
      if (number >= 0) picture = MapKindSprite(MapKindKey(number));
      if (!picture) picture = MapKindSprite(1);
    }
    _imaMapKind->SetSprite(picture);
    _imaMapKind->SetEnabled(picture != nullptr);
  }
  if (TxtLevel) TxtLevel->SetText(std::to_string(Level + 1));
  if (BtnLevel) BtnLevel->SetInteractable(true);

  const MMEnumButton look = MMLevelTap::Look(Level, _levelAtPresent, _numberStar);
  if (_ima) {
    _ima->SetSprite(look == MMEnumButton::Success  ? _imaSucces
                    : look == MMEnumButton::Orange ? _imaOrange
                                                   : _imaGray);
  }
  if (_starContainer) {
    _starContainer->gameObject().SetActive(look != MMEnumButton::Gray);
    if (look == MMEnumButton::Success) {
      // Success implies at least one star, so any count other than 1 or 2 shows the three-star
      // picture.
      _starContainer->SetSprite(_numberStar == 1 ? _1star : _numberStar == 2 ? _2star : _3star);
    } else {
      _starContainer->SetSprite(_0star);
    }
  }
  _Bounce();
}

bool MMButtonMap::OnClick() {
  const bool started =
      MMLevelTap::Tap(*this, BtnLevel ? &BtnLevel->transform() : nullptr, Level, _levelAtPresent,
                      _numberStar, MMLevelTap::AdventureFlag::Classic);
  // Once a level has started, the button stays locked until the next OnStart, so further taps
  // cannot start a second load.
  if (started && BtnLevel) BtnLevel->SetInteractable(false);
  return started;
}

}  // namespace ZOLT::MARBLE
