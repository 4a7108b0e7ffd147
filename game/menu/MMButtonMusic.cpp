/*
 * Flips the music setting on a click and shows the result as one of two pictures. ClickMusic
 * changes the setting through MMSound when there is an instance, logs the new state, then calls
 * LoadUI, which reads the setting back from MMDataManager.
 */
#include "game/menu/MMButtonMusic.h"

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

void MMButtonMusic::Bind(engine::Fields& f) {
  f("Sprites", Sprites);
  f("SpriteButton", SpriteButton);
}

void MMButtonMusic::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener([this] { ClickMusic(); });
  }
}

void MMButtonMusic::OnEnable() {
  LoadUI();
}

void MMButtonMusic::LoadUI() {
  // Picture 0 stands for on and 1 for off. The size check leaves the image as it was when the list
  // is too short.
  const std::size_t index = MMDataManager::Instance().getMusic() ? 0 : 1;
  if (SpriteButton && index < Sprites.size()) SpriteButton->SetSprite(Sprites[index]);
}

void MMButtonMusic::ClickMusic() {
  MMSound* sound = MMSound::getInstance();
  std::string action;
  // The button sound is heard on the side where the music is on.
  if (MMDataManager::Instance().getMusic()) {
    ButtonSound();
    if (sound) {
      sound->SwitchMusic();
    } else {
      // With no sound object to do the switching, the setting is written directly, so the button
      // still works.
      MMDataManager::Instance().setMusic(false);
    }
    action = "Off";
  } else {
    if (sound) {
      sound->SwitchMusic();
    } else {
      MMDataManager::Instance().setMusic(true);
    }
    ButtonSound();
    action = "On";
  }
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupSet", "BtnSoundMusic", action, 1);
  LoadUI();
}

}  // namespace ZOLT::MARBLE
