/*
 * Checks the cap on how many copies of one clip sound at once, using an AudioSystem that plays
 * into a RecordingAudioDevice. When a clip goes over the cap, its oldest one-shots are dropped for
 * the newest, while a loop keeps its place. The tests read the surviving voices from the device
 * and the totals from the engine's report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

// A tone at full scale, as the game's clips are normalised: the loudest a clip can be.
std::shared_ptr<AudioClip> LoudClip(const char* name, int rate = 44100) {
  auto clip = AudioClip::FromBytes(test::WavBytes(rate, 1, rate, 32767.0), name);  // 1 s
  EXPECT_NE(clip, nullptr);
  return clip;
}

class VoiceLimitTest : public ::testing::Test {
 protected:
  VoiceLimitTest() {
    engine_.AddSystem(&system_);
    source_ = &engine_.CreateObject("Speaker").AddComponent<AudioSource>();
    frames_.Step();
  }
  const nlohmann::json& report() { return engine_.report().document()["audio"]; }

  Engine engine_{Engine::Options{1, TEST_CONTENT_DIR, ""}};
  test::FrameDriver frames_{engine_};
  RecordingAudioDevice device_;
  AudioSystem system_{engine_, &device_};
  AudioSource* source_ = nullptr;
  std::shared_ptr<AudioClip> hole_ = LoudClip("hole");
};

TEST_F(VoiceLimitTest, TheNewestCopiesOfAClipPlay) {
  const int limit = AudioSystem::kMaxCopiesPerClip;
  struct Case {
    int requested;
    int playing;
  };
  // The clip lasts a second, longer than the 26 steps of the longest case, so copies vanish only
  // through the limit. The playing counts never fall from case to case, so a running maximum in
  // the report agrees with each one.
  for (const Case c : {Case{1, 1}, Case{limit, limit}, Case{limit + 1, limit}, Case{26, limit}}) {
    SCOPED_TRACE(c.requested);
    // A frame apart, as marbles reach the hole one after another.
    for (int i = 0; i < c.requested; ++i) {
      source_->PlayOneShot(hole_);
      frames_.Step();
    }
    ASSERT_EQ(static_cast<int>(device_.voices().size()), c.playing);
    // Voice ids count up from 1 with each play and do not restart after Stop, so the number of
    // plays is also the newest id. Were the limit 4, the third case would end at 1 + 4 + 5 = 10
    // plays, with ids 7 to 10 left.
    const auto last = static_cast<VoiceId>(device_.played().size());
    for (int i = 0; i < c.playing; ++i) {
      EXPECT_EQ(device_.voices()[static_cast<std::size_t>(i)].id, last - c.playing + 1 + i)
          << "the oldest copies made way";
    }
    EXPECT_EQ(report()["maxCopies"], c.playing);
    source_->Stop();
  }
  // Copies that were cut later still count as plays.
  EXPECT_EQ(report()["plays"], 1 + limit + limit + 1 + 26);
  EXPECT_GE(report()["peakSummed"].get<double>(), kMixHeadroom * 0.99) << "the mix is reported";
  EXPECT_LT(report()["peak"].get<double>(), 1.0);
}

TEST_F(VoiceLimitTest, ALoopIsNeverCutAndOtherClipsHaveTheirOwnLimit) {
  source_->SetClip(hole_);
  source_->SetLoop(true);
  source_->Play();
  auto& other = engine_.CreateObject("Other").AddComponent<AudioSource>();
  const auto boom = LoudClip("boom");
  for (int i = 0; i < 5; ++i) {
    other.PlayOneShot(hole_);
    other.PlayOneShot(boom);
  }
  const std::vector<VoiceId> mine = system_.VoicesOf(*source_);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_TRUE(device_.IsPlaying(mine[0])) << "the loop plays on";
  // The loop uses up one of the places for "hole", leaving this source one fewer of that clip plus
  // a full set of "boom". Were the limit 4, that would be 3 + 4 = 7.
  EXPECT_EQ(system_.VoicesOf(other).size(),
            static_cast<std::size_t>(2 * AudioSystem::kMaxCopiesPerClip - 1));
}

}  // namespace
}  // namespace engine
