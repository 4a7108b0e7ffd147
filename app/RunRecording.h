#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameClock.h"
#include "engine/input/Input.h"

namespace engine {
class SettingsStore;
}

namespace app {

/// Everything a run depends on besides the program and its content: the options that shape
/// it, the player's stored data when it started, the time the backend gave each frame and
/// every touch and key with its frame. Written by `--record FILE`, played by `--replay FILE`.
///
/// The file is one JSON object. Frame times are kept as runs of a repeated block of deltas,
/// so a headless run of any length takes a few bytes and a window run one entry a frame at
/// most.
struct RunRecording {
  static constexpr int kFormat = 1;

  struct Event {
    std::uint64_t frame = 0;
    engine::InputEvent event;  // as the backend pushed it: screen pixels, origin bottom-left
  };
  /// One stored player value, with its type.
  struct Setting {
    enum class Kind : std::uint8_t { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
  };

  std::string programVersion;
  std::string contentVersion;
  std::uint64_t seed = 1;
  std::int64_t clockTicks = 0;  // the local clock at the first frame
  std::optional<int> level;
  std::string scene;
  std::string ads;  // the local ad network's mode name
  bool autoplay = false;
  int width = 540;
  int height = 960;
  /// The backend's time of every frame (frame 1 first).
  std::vector<engine::GameClock::Nanos> times;
  std::vector<Event> events;
  std::vector<Setting> settings;

  /// The stored values of `store`, replacing `settings`.
  void TakeSettings(const engine::SettingsStore& store);
  /// Writes `settings` into `store` (and saves it).
  bool PutSettings(engine::SettingsStore& store) const;

  std::string ToJson() const;
  /// Reads a recording; false with a one-line reason in `error`.
  bool Parse(const std::string& text, std::string* error);
  bool Load(const std::string& path, std::string* error);
  bool Save(const std::string& path, std::string* error) const;
};

/// A digest of the packaged content (every file of "<content>/bundles", by name and bytes):
/// a replay refuses to play on content other than the one it was recorded on.
std::string ContentVersionOf(const std::string& contentDir);

}  // namespace app
