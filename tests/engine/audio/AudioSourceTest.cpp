/*
 * Drives AudioSource components through an Engine and an AudioSystem whose sounds go to a
 * RecordingAudioDevice, so the checks can read back what was played, and how loud, without sound
 * hardware. The frame driver moves time on: volume changes are checked after a step, while Stop
 * and switching the object off are checked with no step in between. Clips are generated in memory,
 * and one test packs them into an asset bundle to cover loading by name from a template. The last
 * test leaves the audio system out altogether.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/AssetBundleWriter.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "engine/core/Template.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

// A null clip is recorded as a failure but still returned, because the ASSERT macros need a
// function that returns void.
std::shared_ptr<AudioClip> Clip(const char* name, int frames = 8000) {
  auto clip = AudioClip::FromBytes(test::WavBytes(8000, 1, frames), name);  // frames / 8000 s
  EXPECT_NE(clip, nullptr);
  return clip;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // The system is added before the source is created, so the source never exists in an engine
    // without audio.
    engine_.AddSystem(&system_);
    source_ = &engine_.CreateObject("Speaker").AddComponent<AudioSource>();
    frames_.Step();
  }
  std::vector<float> Volumes() const {
    std::vector<float> out;
    for (VoiceId v : system_.VoicesOf(*source_)) out.push_back(device_.volume(v));
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the engine and the device exist
  // before the system that refers to them and outlive it.
  Engine engine_{Engine::Options{1, TEST_CONTENT_DIR, ""}};
  test::FrameDriver frames_{engine_};
  RecordingAudioDevice device_;
  AudioSystem system_{engine_, &device_};
  AudioSource* source_ = nullptr;
  std::shared_ptr<AudioClip> pop_ = Clip("pop");
  std::shared_ptr<AudioClip> chime_ = Clip("chime");
};

TEST_F(AudioSourceTest, SourceVolumeAppliesToRunningOneShots) {
  source_->SetVolume(0.5f);
  source_->PlayOneShot(pop_, 1.0f);
  source_->PlayOneShot(chime_, 0.5f);
  // Source volume times the one-shot's own scale: 0.5 * 1.0 and 0.5 * 0.5.
  EXPECT_EQ(Volumes(), (std::vector<float>{0.5f, 0.25f}));
  EXPECT_TRUE(source_->isPlaying());

  source_->SetVolume(1.0f);
  frames_.Step();
  EXPECT_EQ(Volumes(), (std::vector<float>{1.0f, 0.5f}));

  source_->SetMute(true);
  frames_.Step();
  EXPECT_EQ(Volumes(), (std::vector<float>{0.0f, 0.0f}));
  source_->SetMute(false);
  // The master volume is a third factor: 1.0 * 1.0 * 0.5 and 1.0 * 0.5 * 0.5.
  system_.SetMasterVolume(0.5f);
  frames_.Step();
  EXPECT_EQ(Volumes(), (std::vector<float>{0.5f, 0.25f}));

  source_->Stop();
  EXPECT_TRUE(device_.voices().empty());
  EXPECT_FALSE(source_->isPlaying());
  // played() is a log of starts, so it still holds both sounds after Stop has emptied voices().
  ASSERT_EQ(device_.played().size(), 2u);
  EXPECT_EQ(device_.played()[1].clip, "chime");
  EXPECT_FLOAT_EQ(device_.played()[1].volume, 0.25f);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipOverOneShotsAndSoundsEnd) {
  source_->SetClip(pop_);  // 1 s
  source_->PlayOneShot(chime_);
  source_->Play();
  source_->Play();
  ASSERT_EQ(system_.voiceCount(), 2u) << "the second Play replaces the first; the one-shot stays";
  // Three starts, chime once and pop twice, though only two voices are left.
  EXPECT_EQ(device_.played().size(), 3u);

  // 30 steps leave the one-second sounds running, and 35 more after the pause finish them. The 120
  // steps in between would have ended them had paused time counted.
  frames_.Step(30);
  EXPECT_TRUE(source_->isPlaying());
  source_->Pause();
  EXPECT_FALSE(source_->isPlaying());
  frames_.Step(120);
  EXPECT_EQ(system_.voiceCount(), 2u) << "paused sounds do not run out";
  source_->UnPause();
  frames_.Step(35);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(system_.voiceCount(), 0u);

  source_->SetLoop(true);
  source_->Play();
  frames_.Step(180);
  EXPECT_TRUE(source_->isPlaying()) << "a looping clip plays on";
  EXPECT_TRUE(device_.played().back().loop);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
  source_->PlayOneShot(pop_);
  source_->gameObject().SetActive(false);
  EXPECT_EQ(device_.voices().size(), 0u);
  source_->PlayOneShot(pop_);
  EXPECT_EQ(device_.voices().size(), 0u) << "an inactive source plays nothing";

  source_->gameObject().SetActive(true);
  source_->PlayOneShot(pop_);
  source_->PlayOneShot(chime_);
  engine_.Destroy(source_->gameObject());
  // The checks wait for a step, so they do not demand that Destroy take effect at once.
  frames_.Step();
  EXPECT_TRUE(device_.voices().empty());
  EXPECT_EQ(system_.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, TemplateClipsLoadByNameAndPlayOnAwake) {
  RegisterSdlAudioFactories(engine_.assets());
  AssetBundleWriter writer;
  const auto wav = test::WavBytes(8000, 1, 400);
  ASSERT_TRUE(writer.Add(AssetKind::Audio, "music_map", wav));
  const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'};
  // The writer takes these bytes as an audio entry without decoding them; the damage only shows
  // when a clip is loaded from it.
  ASSERT_TRUE(writer.Add(AssetKind::Audio, "broken", junk));
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(writer.Finish("sounds"), &error);
  ASSERT_NE(bundle, nullptr) << error;
  engine_.assets().AddBundle(std::move(bundle));

  const nlohmann::json doc = R"({ "objects": [ { "name": "Music", "components": [
      { "type": "AudioSource", "clip": "music_map", "volume": 0.7, "loop": true, "playOnAwake": true } ] } ] })"_json;
  // No frame is stepped before the checks, so playOnAwake has to start the clip within Instantiate
  // itself.
  GameObject* music = engine_.Instantiate(Template("Music", doc));
  ASSERT_NE(music, nullptr);
  ASSERT_FALSE(device_.played().empty());
  EXPECT_EQ(device_.played().back().clip, "music_map");
  EXPECT_FLOAT_EQ(device_.played().back().volume, 0.7f);
  EXPECT_TRUE(device_.played().back().loop);
  EXPECT_EQ(engine_.report().document()["audio"]["clips"]["music_map"], 1);
  EXPECT_EQ(engine_.report().document()["audio"]["device"], "recording");

  nlohmann::json bad = doc;
  bad["objects"][0]["components"][0]["clip"] = "broken";
  // A clip that cannot be loaded fails the whole Instantiate with null, rather than leaving an
  // object with a silent source.
  EXPECT_EQ(engine_.Instantiate(Template("Bad", bad)), nullptr);
}

TEST(AudioSourceWithoutSystem, PlaysNothingAndDoesNotFail) {
  Engine engine(Engine::Options{1, TEST_CONTENT_DIR, ""});
  auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
  source.SetClip(AudioClip::FromBytes(test::WavBytes(8000, 1, 80), "pop"));
  source.Play();
  source.PlayOneShot(source.clip());
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
