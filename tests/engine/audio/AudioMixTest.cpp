#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

TEST(AudioMixTest, ManyLoudCopiesAtOnceAreSquashedUnderFullScale) {
  // Full-scale tones, as the game's clips are normalised: the loudest a clip can be.
  const auto clip = AudioClip::FromBytes(test::WavBytes(44100, 1, 44100, 32767.0), "boom");
  // Mixed at the device's rate all the same.
  const auto slow = AudioClip::FromBytes(test::WavBytes(22050, 1, 22050, 32767.0), "boom_22k");
  ASSERT_TRUE(clip && slow);
  struct Case {
    int copies;
    float summed;  // the loudest sample of the sum, before the limiter
    bool limited;  // whether the limiter had to bend it
  };
  for (const Case c : {Case{1, kMixHeadroom, false}, Case{3, 3 * kMixHeadroom, true},
                       Case{26, 26 * kMixHeadroom, true}}) {
    SCOPED_TRACE(c.copies);
    for (const auto& tone : {clip, slow}) {
      RecordingAudioDevice device;
      // Started together, the copies are in step: the worst case for the sum.
      for (int i = 0; i < c.copies; ++i) device.Play(tone, 1.0f, false);
      device.Update(0.05);
      const auto peak = device.mixPeak();
      ASSERT_TRUE(peak.has_value());
      EXPECT_NEAR(peak->summed, c.summed, 0.01f * c.summed);
      EXPECT_LT(peak->output, 1.0f);
      if (c.limited) {
        EXPECT_LT(peak->output, peak->summed);
      } else {
        EXPECT_FLOAT_EQ(peak->output, peak->summed) << "a quiet mix passes untouched";
      }
    }
  }

  float previous = 0.0f;
  for (float x = 0.0f; x < 40.0f; x += 0.01f) {
    const float y = SoftLimit(x);
    EXPECT_GE(y, previous) << x;
    EXPECT_LT(y, 1.0f) << x;
    EXPECT_FLOAT_EQ(SoftLimit(-x), -y);
    previous = y;
  }
}

TEST(AudioMixTest, PeaksFollowEveryLouderMomentWhileQuietStretchesGoUnmixed) {
  const auto music = AudioClip::FromBytes(test::WavBytes(44100, 1, 44100, 8000.0), "music");
  const auto boom = AudioClip::FromBytes(test::WavBytes(44100, 1, 4410, 32767.0), "boom");
  ASSERT_TRUE(music && boom);
  const float tone = 8000.0f / 32768.0f * kMixHeadroom;
  RecordingAudioDevice device;
  const VoiceId loop = device.Play(music, 0.5f, true);
  auto frames = [&device](int n) {
    for (int i = 0; i < n; ++i) device.Update(1.0 / 60.0);
    return device.mixPeak()->summed;
  };
  EXPECT_NEAR(frames(60), 0.5f * tone, 0.01f * tone);
  EXPECT_NEAR(frames(60), 0.5f * tone, 0.01f * tone) << "the same music is no louder";
  device.SetVolume(loop, 1.0f);
  EXPECT_NEAR(frames(1), tone, 0.01f * tone) << "turned up, the music is heard louder";
  device.Play(boom, 1.0f, false);
  EXPECT_GT(frames(1), 0.5f * kMixHeadroom) << "a loud sound over the music";
  const auto loudest = *device.mixPeak();
  frames(60);
  EXPECT_EQ(device.mixPeak()->summed, loudest.summed);
  EXPECT_EQ(device.mixPeak()->output, loudest.output);
}

}  // namespace
}  // namespace engine
