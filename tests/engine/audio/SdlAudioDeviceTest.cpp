/*
 * Runs SdlAudioDevice through its whole life: opening, playing, changing volume, pausing, stopping
 * and closing. The fixture picks the driver through SDL_AUDIODRIVER, which must be set before a
 * device is opened, and restores the old value afterwards. Only one mixer can be open in the
 * process, so a device has to be destroyed before the next one opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

// The real mixer on SDL's dummy driver: no sound card needed, but everything else is real.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because setenv may invalidate the pointer from getenv. It stays empty
    // when the variable was not set, which tells TearDown to unset it again.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (saved_) {
      setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  std::optional<std::string> saved_;
};

TEST_F(SdlAudioDeviceTest, PlaysAGeneratedWavOnTheDummyDriver) {
  std::string error;
  auto device = SdlAudioDevice::Open(&error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_TRUE(SdlAudioDevice::IsOpen());
  EXPECT_EQ(SdlAudioDevice::Open(&error), nullptr) << "the mixer is one per process";

  auto clip = AudioClip::FromBytes(test::WavBytes(22050, 1, 22050), "tone");
  ASSERT_NE(clip, nullptr);
  const VoiceId voice = device->Play(clip, 0.5f, true);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(device->IsPlaying(voice));
  EXPECT_FLOAT_EQ(device->volume(voice), 0.5f);
  device->SetVolume(voice, 0.25f);
  EXPECT_FLOAT_EQ(device->volume(voice), 0.25f);
  device->SetPaused(voice, true);
  EXPECT_TRUE(device->IsPlaying(voice)) << "a paused sound still holds its channel";
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));

  // More sounds than the first channels: the mixer grows, every sound keeps its own id.
  std::vector<VoiceId> voices;
  // The sounds loop, so none can end by itself and give up its channel before the checks.
  for (int i = 0; i < 40; ++i) voices.push_back(device->Play(clip, 1.0f, true));
  EXPECT_GE(device->channelCount(), 40);
  for (VoiceId v : voices) EXPECT_TRUE(device->IsPlaying(v));
  device->Stop(voices[3]);
  EXPECT_FALSE(device->IsPlaying(voices[3]));
  EXPECT_TRUE(device->IsPlaying(voices[4]));
  device->Update(1.0 / 60);

  // Bytes the mixer cannot decode play nothing.
  auto fake = std::make_shared<AudioClip>(std::vector<std::uint8_t>{1, 2, 3}, AudioClip::Info{});
  EXPECT_EQ(device->Play(fake, 1.0f, false), 0u);

  device.reset();
  EXPECT_FALSE(SdlAudioDevice::IsOpen());
}

TEST_F(SdlAudioDeviceTest, FallbackRecordsWhenNoDriverOpens) {
  // The temporary device is destroyed at the end of this statement, which closes the mixer before
  // the next call tries to open one.
  EXPECT_EQ(OpenAudioDeviceOrFallback()->name(), "sdl");
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto device = OpenAudioDeviceOrFallback();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->name(), "recording");
  EXPECT_FALSE(SdlAudioDevice::IsOpen());
}

}  // namespace
}  // namespace engine
