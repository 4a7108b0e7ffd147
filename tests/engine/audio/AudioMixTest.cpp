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

}  // namespace
}  // namespace engine
