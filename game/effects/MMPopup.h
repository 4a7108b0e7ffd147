#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace ZOLT::MARBLE {

/// Base of the popups that open and close through their animator: Show sets the animator
/// bool "Open" true, Close sets it false; both play the button sound. The open and close
/// animations (and hiding the root after closing) are scene content or the subclass's.
///
/// Subclasses that override Awake call MMPopup::Awake first.
class MMPopup : public engine::Component {
 public:
  /// Takes the object's animator as `Anim` unless the scene set one.
  void Awake() override;

  virtual void Show();
  virtual void Close();

  /// The popup's animator; null leaves Show/Close with only the sound.
  engine::Animator* Anim = nullptr;

 protected:
  /// Plays the button sound when a sound player is live.
  static void PlayButtonSound();
};

}  // namespace ZOLT::MARBLE
