/*
 * Checks the music and sound switches on a small scene whose audio goes to a recording device. A
 * click on a button changes the setting in MMDataManager, what MMSound may play and the sprite on
 * the button. GameRun stands for one start of the game: it resets the data singleton at both ends,
 * so a later run on the same folder knows only what was stored there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMButtonMusic.h"
#include "game/menu/MMButtonSound.h"
#include "game/menu/MMSound.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/audio/WavBytes.h"

namespace ZOLT::MARBLE {
namespace {

/// One run of the game on a data folder: a sound player and the two switch buttons.
class GameRun {
 public:
  explicit GameRun(const std::string& dataDir)
      : engine_(engine::Engine::Options{5, TEST_CONTENT_DIR, dataDir}) {
    // Drops the values held in memory, so that this run reads its settings from its own data
    // folder.
    MMDataManager::ResetInstanceForTests();
    engine_.AddSystem(&audio_);
    engine::GameObject& obj = engine_.CreateObject("Sound");
    // Inactive until its sources and clip are set, because the player wakes with the activation
    // below.
    obj.SetActive(false);
    sound_ = &obj.AddComponent<MMSound>();
    music_ = &engine_.CreateObject("Music", &obj.transform()).AddComponent<engine::AudioSource>();
    // The source must not start on its own; music heard in a test then comes from MMSound's
    // decision.
    music_->SetPlayOnAwake(false);
    music_->SetLoop(true);
    music_->SetClip(Clip("background"));
    auto& effects =
        engine_.CreateObject("Effects", &obj.transform()).AddComponent<engine::AudioSource>();
    effects.SetPlayOnAwake(false);
    sound_->BackgroundSource = music_;
    sound_->EffectSource = &effects;
    sound_->Button = Clip("Button");
    obj.SetActive(true);

    engine::GameObject& buttons = engine_.CreateObject("Buttons");
    buttons.SetActive(false);
    musicButton_ = &buttons.AddComponent<MMButtonMusic>();
    soundButton_ = &buttons.AddComponent<MMButtonSound>();
    // Both buttons draw on this one image, so it shows the state written last. The tests compare
    // it after a click on one button, or when both switches are off.
    auto& image = buttons.AddComponent<engine::ui::Image>();
    musicButton_->SpriteButton = &image;
    soundButton_->SpriteButton = &image;
    // Index 0 is the picture for on and index 1 the one for off.
    musicButton_->Sprites = {on_, off_};
    soundButton_->Sprites = {on_, off_};
    buttons.SetActive(true);
    frames_.Step();
  }
  ~GameRun() { MMDataManager::ResetInstanceForTests(); }

  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::FromBytes(engine::test::WavBytes(8000, 1, 800), name);
  }
  // Counts by clip name over the whole record, so tests compare running totals: 1 after the first
  // click, 2 after the second.
  int ButtonSounds() const {
    int n = 0;
    for (const auto& p : device_.played()) n += p.clip == "Button" ? 1 : 0;
    return n;
  }
  const engine::Sprite* shown() const { return musicButton_->SpriteButton->sprite().get(); }

  engine::Engine engine_;
  engine::test::FrameDriver frames_{engine_};
  engine::RecordingAudioDevice device_;
  // Holds a pointer to device_, which is declared before it and therefore outlives it.
  engine::AudioSystem audio_{engine_, &device_};
  // Neither sprite has an image; they are told apart by their addresses alone.
  std::shared_ptr<engine::Sprite> on_ = engine::Sprite::FromImage(nullptr);
  std::shared_ptr<engine::Sprite> off_ = engine::Sprite::FromImage(nullptr);
  MMSound* sound_ = nullptr;
  engine::AudioSource* music_ = nullptr;
  MMButtonMusic* musicButton_ = nullptr;
  MMButtonSound* soundButton_ = nullptr;
};

TEST(MMSoundSwitchTest, SoundButtonConfirmsBothWaysAndGoesSilentBetween) {
  engine::test::TempDir dir{"rm-sound"};
  GameRun run(dir.path().string());
  run.soundButton_->ClickAudio();  // the last sound before silence
  EXPECT_EQ(run.ButtonSounds(), 1);
  EXPECT_FALSE(MMDataManager::Instance().getAudio());
  EXPECT_EQ(run.soundButton_->SpriteButton->sprite(), run.off_);
  // Asks the player directly, without a button. The count must stay at 1 while the switch is off.
  run.sound_->PlayEffect(MUSIC::BUTTON);
  EXPECT_EQ(run.ButtonSounds(), 1);
  run.soundButton_->ClickAudio();  // the first sound after it
  EXPECT_EQ(run.ButtonSounds(), 2);
  EXPECT_TRUE(MMDataManager::Instance().getAudio());
  EXPECT_EQ(run.soundButton_->SpriteButton->sprite(), run.on_);
}

TEST(MMSoundSwitchTest, MusicButtonStopsAndRestartsTheMusic) {
  engine::test::TempDir dir{"rm-sound"};
  GameRun run(dir.path().string());
  ASSERT_TRUE(run.music_->isPlaying());
  run.musicButton_->ClickMusic();
  EXPECT_FALSE(run.music_->isPlaying());
  EXPECT_FALSE(MMDataManager::Instance().getMusic());
  EXPECT_EQ(run.shown(), run.off_.get());
  run.musicButton_->ClickMusic();
  EXPECT_TRUE(run.music_->isPlaying());
  EXPECT_EQ(run.shown(), run.on_.get());
  EXPECT_EQ(run.ButtonSounds(), 2);  // one on each way, while effects are on
}

TEST(MMSoundSwitchTest, SwitchesPersistToTheNextRun) {
  engine::test::TempDir dir{"rm-sound"};
  {
    // The inner scope ends this run before the next begins, so the two share the folder and no
    // objects.
    GameRun first(dir.path().string());
    first.musicButton_->ClickMusic();
    first.soundButton_->ClickAudio();
  }
  GameRun second(dir.path().string());
  EXPECT_FALSE(MMDataManager::Instance().getMusic());
  EXPECT_FALSE(MMDataManager::Instance().getAudio());
  EXPECT_FALSE(second.music_->isPlaying());  // silent from the start
  // Both switches were stored as off, so the shared image shows the off sprite whichever button
  // wrote it last.
  EXPECT_EQ(second.shown(), second.off_.get());
  second.sound_->PlayEffect(MUSIC::BUTTON);
  EXPECT_EQ(second.ButtonSounds(), 0);
}

}  // namespace
}  // namespace ZOLT::MARBLE
