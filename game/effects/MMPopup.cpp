/*
 * Drives a popup's animator through two virtual calls. The animator is looked up on waking; until
 * one is set, both calls only make the sound.
 */
#include "game/effects/MMPopup.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

void MMPopup::Awake() {
  if (!Anim) Anim = gameObject().GetComponent<engine::Animator>();
}

void MMPopup::Show() {
  PlayButtonSound();
  if (Anim) Anim->SetBool("Open", true);
}

void MMPopup::Close() {
  PlayButtonSound();
  if (Anim) Anim->SetBool("Open", false);
}

void MMPopup::PlayButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

}  // namespace ZOLT::MARBLE
