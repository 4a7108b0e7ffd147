#pragma once

namespace engine {

/// Size of the game's screen in pixels, set by the backend (the window's drawable size, or
/// the headless size, 540x960 unless set). Cameras map screen points with it.
class Screen final {
 public:
  static int width();
  static int height();
  /// Sizes below 1 pixel count as 1.
  static void SetSize(int width, int height);
  /// width / height.
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
};

}  // namespace engine
