#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menu/MUSIC.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The game's one sound player: a music source and an effect source on which short clips
/// play by id, each at its own volume, while the stored "AUDIO" switch is on.
///
/// One copy lives for the run: the first is kept across scene loads and a later copy (a
/// scene that carries the player loaded again) removes itself, so one music source loops
/// across every scene. The player lives in the resource scene, which the run opens once.
/// The switches are set by MMButtonMusic and MMButtonSound of the settings popup.
///
/// Scene fields: "BackgroundSource", "EffectSource" (AudioSources), and the clips
/// "StartGame", "Shooting", "Collision", "Item", "Win", "ChangeMarble", "Lose" (a list, one
/// picked at random), "Button", "Bonus", "Mascot", "Boom", "Hole".
class MMSound final : public engine::Component {
 public:
  /// The live player: the remembered one, else the first found in the loaded scenes; null
  /// when no scene holds one.
  static MMSound* getInstance();
  /// PlayEffect on the live player; nothing while no scene has brought one (the sound is
  /// never something a caller depends on).
  static void Play(MUSIC music);

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// When it first runs (its sources are awake by then): music plays when the stored "MUSIC"
  /// switch is on, else it stops.
  void Start() override;

  /// Plays the clip of `music` once on the effect source at the id's volume (SHOOTING and
  /// BONUS 0.5, the others 1), over whatever still plays; the volume applies to the whole
  /// effect source. Nothing when effects are off, for BACKGROUND or an id without a clip.
  void PlayEffect(MUSIC music);
  void PlayBackground();
  void StopBackground();
  /// Flips the stored "MUSIC" switch and starts or stops the music to match.
  void SwitchMusic();

  /// The clip PlayEffect uses for `music` (LOSE: the first of the list); null when none.
  const std::shared_ptr<engine::AudioClip>& ClipOf(MUSIC music) const;
  /// Effect-source volume of `music`.
  static float VolumeOf(MUSIC music);

  engine::AudioSource* BackgroundSource = nullptr;
  engine::AudioSource* EffectSource = nullptr;
  std::shared_ptr<engine::AudioClip> StartGame;
  std::shared_ptr<engine::AudioClip> Shooting;
  std::shared_ptr<engine::AudioClip> Collision;
  std::shared_ptr<engine::AudioClip> Item;
  std::shared_ptr<engine::AudioClip> Win;
  std::shared_ptr<engine::AudioClip> ChangeMarble;
  std::vector<std::shared_ptr<engine::AudioClip>> Lose;
  std::shared_ptr<engine::AudioClip> Button;
  std::shared_ptr<engine::AudioClip> Bonus;
  std::shared_ptr<engine::AudioClip> Mascot;
  std::shared_ptr<engine::AudioClip> Boom;
  std::shared_ptr<engine::AudioClip> Hole;

 private:
  static engine::WeakRef<MMSound> Instance;
};

}  // namespace ZOLT::MARBLE
