/*
 * Checks which clip MMSound starts for each sound id, how loud it is, and when it stays silent.
 * MakePlayer builds a player whose clips carry the names of their fields, and a recording device
 * notes each clip that starts. A test remembers the length of that record, makes its calls and
 * compares what was added. The sound and music switches come from the MMDataManager singleton,
 * which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/audio/WavBytes.h"

namespace ZOLT::MARBLE {
namespace {

// The samples do not matter here; the name is what the device records and the tests compare.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  auto clip = engine::AudioClip::FromBytes(engine::test::WavBytes(8000, 1, 800), name);
  EXPECT_NE(clip, nullptr);
  return clip;
}

class MMSoundTest : public ::testing::Test {
 protected:
  MMSoundTest() {
    MMDataManager::ResetInstanceForTests();
    // The audio system joins the engine before a test makes its player, so the player's first
    // sounds already reach the recording device.
    engine_.AddSystem(&audio_);
  }
  ~MMSoundTest() override { MMDataManager::ResetInstanceForTests(); }

  /// A player with every clip named after its field, woken after the fields are set.
  MMSound& MakePlayer() {
    engine::GameObject& obj = engine_.CreateObject("Sound");
    obj.SetActive(false);
    MMSound& sound = obj.AddComponent<MMSound>();
    auto& music =
        engine_.CreateObject("Music", &obj.transform()).AddComponent<engine::AudioSource>();
    // With this off, the source does not begin by itself, and whether music plays is left to
    // MMSound.
    music.SetPlayOnAwake(false);
    music.SetLoop(true);
    music.SetClip(Clip("background"));
    auto& effects =
        engine_.CreateObject("Effects", &obj.transform()).AddComponent<engine::AudioSource>();
    effects.SetPlayOnAwake(false);
    sound.BackgroundSource = &music;
    sound.EffectSource = &effects;
    sound.StartGame = Clip("StartGame");
    sound.Shooting = Clip("Shooting");
    sound.Collision = Clip("Collision");
    sound.Item = Clip("Item");
    sound.Win = Clip("Win");
    sound.ChangeMarble = Clip("ChangeMarble");
    // The only id here with more than one clip; one of them is picked at each call.
    sound.Lose = {Clip("Lose"), Clip("Lose2")};
    sound.Button = Clip("Button");
    sound.Bonus = Clip("Bonus");
    sound.Mascot = Clip("Mascot");
    sound.Boom = Clip("Boom");
    sound.Hole = Clip("Hole");
    obj.SetActive(true);
    return sound;
  }

  /// Clips started after the first `from` entries of the record.
  std::vector<std::string> PlayedSince(std::size_t from) const {
    std::vector<std::string> out;
    // If nothing has started since `from`, the loop does not run and the result is empty.
    for (std::size_t i = from; i < device_.played().size(); ++i)
      out.push_back(device_.played()[i].clip);
    return out;
  }

  engine::Engine engine_{engine::Engine::Options{4, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames_{engine_};
  engine::RecordingAudioDevice device_;
  engine::AudioSystem audio_{engine_, &device_};
};

TEST_F(MMSoundTest, EachIdPlaysItsClipOnceAtItsVolume) {
  MMSound& sound = MakePlayer();
  // The player has made itself the shared instance on waking, before a frame is stepped.
  EXPECT_EQ(MMSound::getInstance(), &sound);
  struct Case {
    MUSIC id;
    const char* clip;  // null: nothing plays
    float volume;
  };
  // Shooting and bonus play at half volume, the others at full. The background id starts nothing
  // through PlayEffect, and neither does 99, which stands for a value outside the known ids.
  const std::vector<Case> cases = {
      {MUSIC::STARTGAME, "StartGame", 1.0f},
      {MUSIC::SHOOTING, "Shooting", 0.5f},
      {MUSIC::COLLISION, "Collision", 1.0f},
      {MUSIC::ITEM, "Item", 1.0f},
      {MUSIC::WIN, "Win", 1.0f},
      {MUSIC::BUTTON, "Button", 1.0f},
      {MUSIC::CHANGEMARBLE, "ChangeMarble", 1.0f},
      {MUSIC::BONUS, "Bonus", 0.5f},
      {MUSIC::MASCOT, "Mascot", 1.0f},
      {MUSIC::BOOM, "Boom", 1.0f},
      {MUSIC::HOLE, "Hole", 1.0f},
      {MUSIC::BACKGROUND, nullptr, 0.0f},
      {static_cast<MUSIC>(99), nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const std::size_t before = device_.played().size();
    sound.PlayEffect(c.id);
    const auto played = PlayedSince(before);
    if (c.clip == nullptr) {
      EXPECT_TRUE(played.empty());
      continue;
    }
    // Compares the whole list, so a clip started twice fails as well. Stopping here on a mismatch
    // also keeps back() below from reading an empty record.
    ASSERT_EQ(played, std::vector<std::string>{c.clip});
    EXPECT_FLOAT_EQ(device_.played().back().volume, c.volume);
  }
}

TEST_F(MMSoundTest, LosePicksAmongItsClipsAndEffectsOffSilenceEverything) {
  MMSound& sound = MakePlayer();
  const std::size_t before = device_.played().size();
  // If both clips are equally likely, twenty calls miss one of them about twice in a million runs,
  // since 2 * (1/2)^20 is 1/524288.
  for (int i = 0; i < 20; ++i) sound.PlayEffect(MUSIC::LOSE);
  const auto played = PlayedSince(before);
  EXPECT_EQ(played.size(), 20u);
  EXPECT_EQ(std::set<std::string>(played.begin(), played.end()),
            (std::set<std::string>{"Lose", "Lose2"}));

  // Switched off after the player was made, so the setting must be looked at when an effect is
  // asked for and not just on waking.
  MMDataManager::Instance().setAudio(false);
  const std::size_t off = device_.played().size();
  sound.PlayEffect(MUSIC::WIN);
  sound.PlayEffect(MUSIC::LOSE);
  EXPECT_TRUE(PlayedSince(off).empty());
}

TEST_F(MMSoundTest, MusicStaysSilentWhenItsSwitchIsOff) {
  // Must come before MakePlayer, because the player decides about its music as it starts.
  MMDataManager::Instance().setMusic(false);
  MMSound& sound = MakePlayer();
  frames_.Step();
  EXPECT_FALSE(sound.BackgroundSource->isPlaying());
}

TEST_F(MMSoundTest, MusicPlaysFromTheFirstPlayerAndASecondCopyRemovesItselfSilently) {
  MMSound& first = MakePlayer();  // the switch is on when never stored
  frames_.Step();
  EXPECT_TRUE(first.BackgroundSource->isPlaying());

  MMSound& second = MakePlayer();  // as when the scene that carries it loads again
  engine::AudioSource* secondMusic = second.BackgroundSource;
  frames_.Step();
  // The first player keeps its place as the shared instance. One frame is enough for the second to
  // be gone from the search below.
  EXPECT_EQ(MMSound::getInstance(), &first);
  EXPECT_EQ(engine_.FindObjectsOfType<MMSound>().size(), 1u);
  EXPECT_FALSE(secondMusic->isPlaying());
}

}  // namespace
}  // namespace ZOLT::MARBLE
