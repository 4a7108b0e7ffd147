/*
 * Flips one stored play aid per click and shows its state as a picture. Aid selects the setting,
 * so the same class serves both switches; Click writes through Set, and LoadUI reads back through
 * IsOn.
 */
#include "game/menu/MMButtonPlayAid.h"

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

void MMButtonPlayAid::Bind(engine::Fields& f) {
  f("Aid", Aid);
  f("Sprites", Sprites);
  f("SpriteButton", SpriteButton);
}

void MMButtonPlayAid::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener([this] { Click(); });
  }
}

void MMButtonPlayAid::OnEnable() {
  LoadUI();
}

bool MMButtonPlayAid::IsOn(PlayAid aid) {
  MMDataManager& data = MMDataManager::Instance();
  // Any value other than MarbleSymbols is taken as the aim guide, here and in Set, so a further
  // aid needs its own branch in both.
  return aid == PlayAid::MarbleSymbols ? data.getMarbleSymbols() : data.getAimGuide();
}

void MMButtonPlayAid::Set(PlayAid aid, bool on) {
  MMDataManager& data = MMDataManager::Instance();
  if (aid == PlayAid::MarbleSymbols) {
    data.setMarbleSymbols(on);
  } else {
    data.setAimGuide(on);
  }
}

void MMButtonPlayAid::LoadUI() {
  const std::size_t index = IsOn(Aid) ? 0 : 1;
  if (SpriteButton && index < Sprites.size()) SpriteButton->SetSprite(Sprites[index]);
}

void MMButtonPlayAid::Click() {
  MMSound::Play(MUSIC::BUTTON);
  Set(Aid, !IsOn(Aid));
  LoadUI();
}

}  // namespace ZOLT::MARBLE
