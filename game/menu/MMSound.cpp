/*
 * Plays the game's music and its short effects from two audio sources. Callers use the static
 * Play, which finds the live player through getInstance and passes the id to PlayEffect; that
 * checks the stored effects switch, picks the clip and sets the volume. Music follows a separate
 * stored switch, read in Start and flipped by SwitchMusic.
 */
#include "game/menu/MMSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "game/RunLongInstance.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

// Held weakly, so a destroyed player reads as null and getInstance searches again.
engine::WeakRef<MMSound> MMSound::Instance;

MMSound* MMSound::getInstance() {
  if (MMSound* live = Instance.get()) return live;
  // Play may be called with no engine running, and Engine::Current is not asked for in that case.
  if (!engine::Engine::HasCurrent()) return nullptr;
  MMSound* found = engine::Engine::Current().FindObjectOfType<MMSound>();
  if (found) Instance = found;
  return found;
}

void MMSound::Play(MUSIC music) {
  if (MMSound* sound = getInstance()) sound->PlayEffect(music);
}

void MMSound::Bind(engine::Fields& f) {
  f("BackgroundSource", BackgroundSource);
  f("EffectSource", EffectSource);
  f("StartGame", StartGame);
  f("Shooting", Shooting);
  f("Collision", Collision);
  f("Item", Item);
  f("Win", Win);
  f("ChangeMarble", ChangeMarble);
  f("Lose", Lose);
  f("Button", Button);
  f("Bonus", Bonus);
  f("Mascot", Mascot);
  f("Boom", Boom);
  f("Hole", Hole);
}

void MMSound::Awake() {
  // Has to come before Start, which compares Instance with this object to tell the kept player
  // from a later copy.
  ClaimRunLongInstance(*this, Instance, "MMSound");
}

void MMSound::Start() {
  // A second copy that removed itself in Awake starts no music of its own.
  if (Instance.get() != this) return;
  if (MMDataManager::Instance().getMusic()) {
    PlayBackground();
  } else {
    StopBackground();
  }
}

float MMSound::VolumeOf(MUSIC music) {
  return music == MUSIC::SHOOTING || music == MUSIC::BONUS ? 0.5f : 1.0f;
}

const std::shared_ptr<engine::AudioClip>& MMSound::ClipOf(MUSIC music) const {
  // ClipOf returns a reference, so the "no clip" answer needs an object that outlives the call.
  static const std::shared_ptr<engine::AudioClip> kNone;
  switch (music) {
    case MUSIC::STARTGAME:
      return StartGame;
    case MUSIC::SHOOTING:
      return Shooting;
    case MUSIC::COLLISION:
      return Collision;
    case MUSIC::ITEM:
      return Item;
    case MUSIC::WIN:
      return Win;
    case MUSIC::LOSE:
      return Lose.empty() ? kNone : Lose.front();
    case MUSIC::BUTTON:
      return Button;
    case MUSIC::CHANGEMARBLE:
      return ChangeMarble;
    case MUSIC::BONUS:
      return Bonus;
    case MUSIC::MASCOT:
      return Mascot;
    case MUSIC::BOOM:
      return Boom;
    case MUSIC::HOLE:
      return Hole;
    case MUSIC::BACKGROUND:
      break;
  }
  return kNone;
}

void MMSound::PlayEffect(MUSIC music) {
  if (!MMDataManager::Instance().getAudio()) return;
  // A copy, not a reference: it may be replaced below and is moved from at the end, which through
  // a reference would empty the player's own clip field.
  std::shared_ptr<engine::AudioClip> clip = ClipOf(music);
  // ClipOf already covers an empty list and a list of one. The drawn index is used unchecked and
  // relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
  if (music == MUSIC::LOSE && Lose.size() > 1) {
    clip =
        Lose[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(Lose.size())))];
  }
  if (!clip || !EffectSource) return;
  EffectSource->SetVolume(VolumeOf(music));
  EffectSource->PlayOneShot(std::move(clip));
}

void MMSound::PlayBackground() {
  if (BackgroundSource) BackgroundSource->Play();
}

void MMSound::StopBackground() {
  if (BackgroundSource) BackgroundSource->Stop();
}

void MMSound::SwitchMusic() {
  MMDataManager& data = MMDataManager::Instance();
  if (data.getMusic()) {
    // The switch is stored along with the change in playback, so the next Start makes the same
    // choice.
    data.setMusic(false);
    StopBackground();
  } else {
    data.setMusic(true);
    PlayBackground();
  }
}

}  // namespace ZOLT::MARBLE
