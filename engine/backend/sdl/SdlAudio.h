#pragma once

#include <memory>

namespace engine {

class AssetDatabase;
class AudioDevice;

/// Registers the AudioClip factory: WAV and Ogg Vorbis bytes are read by their headers;
/// other bytes are accepted when the open mixer can decode them.
void RegisterSdlAudioFactories(AssetDatabase& assets);

/// The SDL mixer device, or, when audio cannot open (no sound hardware, no driver), one log
/// line and a RecordingAudioDevice, so a run without sound goes on. Never null.
std::unique_ptr<AudioDevice> OpenAudioDeviceOrFallback();

}  // namespace engine
