#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

/// Scripted touches and keys by frame, for reproducible runs (--input FILE).
///
///   # frame  action  arguments       (positions in window pixels, origin top-left,
///   30       down    270 700          as measured on a screenshot)
///   31       move    280 690
///   32       up      280 690
///   60       tap     270 300          (down on this frame, up on the next)
///   90       key     escape           (pressed on this frame, released on the next)
class InputScript final {
 public:
  struct Step {
    std::uint64_t frame = 0;
    InputEvent event;  // positions as written: origin top-left
  };

  /// Parses a script; false with "line N: ..." in `error` on the first bad line.
  bool Parse(const std::string& text, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);

  /// Pushes the events of `frame` into `input`, flipping y for a screen `screenHeight` high.
  void Feed(std::uint64_t frame, int screenHeight, Input& input);
  /// Hands the events due by `frame` to `push` as written (positions in pixels from the
  /// top-left corner), for a backend that maps them itself.
  void Take(std::uint64_t frame, const std::function<void(const InputEvent&)>& push);
  std::size_t size() const { return steps_.size(); }

 private:
  std::vector<Step> steps_;  // sorted by frame
  std::size_t next_ = 0;
};

}  // namespace engine
