/*
 * Flips the stored sound-effects setting on a click and shows it as one of two pictures.
 * MMDataManager holds the state and this component keeps no copy, so LoadUI reads it afresh on
 * each enable and after each click.
 */
#include "game/menu/MMButtonSound.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

void ButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

}  // namespace

void MMButtonSound::Bind(engine::Fields& f) {
  f("Sprites", Sprites);
  f("SpriteButton", SpriteButton);
}

void MMButtonSound::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener([this] { ClickAudio(); });
  }
}

void MMButtonSound::OnEnable() {
  LoadUI();
}

void MMButtonSound::LoadUI() {
  // Index 0 is the on picture, 1 the off picture; a list without that entry leaves the image
  // unchanged.
  const std::size_t index = MMDataManager::Instance().getAudio() ? 0 : 1;
  if (SpriteButton && index < Sprites.size()) SpriteButton->SetSprite(Sprites[index]);
}

void MMButtonSound::ClickAudio() {
  MMDataManager& data = MMDataManager::Instance();
  std::string action;
  // The button sound confirms the switch on both ways: the last sound before silence, or
  // the first after it.
  if (data.getAudio()) {
    ButtonSound();
    data.setAudio(false);
    // The logged action names the state being entered, not the one being left.
    action = "Off";
  } else {
    data.setAudio(true);
    ButtonSound();
    action = "On";
  }
  LoadUI();
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupSet", "BtnSoundEffect", action, 1);
}

}  // namespace ZOLT::MARBLE
