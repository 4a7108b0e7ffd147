#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// Where the game's screen lies in an output: a rectangle in output pixels (origin top-left)
/// and the design's pixels to output pixels.
struct ScreenViewport {
  PixelRect rect;
  float scale = 1.0f;
};

/// Size of the game's screen in pixels, set by the backend. Cameras, canvases and input work
/// in it; it is the part of the window (or capture) the game draws in.
///
/// A game laid out for one shape sets its design size: an output wider than the design keeps
/// the design's shape at the output's full height, centred between dark bars (a portrait
/// game in a landscape window); a taller output is used whole, as phones are. Without a
/// design size (the default, and what tests of other shapes want) the screen is the whole
/// output.
class Screen final {
 public:
  /// The screen: the viewport's size.
  static int width();
  static int height();
  /// width / height.
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }

  /// A screen that fills its output: window and screen alike. Sizes below 1 pixel count as 1.
  static void SetSize(int width, int height);
  /// The window's drawable size; the screen is its viewport. True when the window's size
  /// changed (the backend then tells the engine, Engine::AppEvent::ScreenResized).
  static bool SetWindowSize(int width, int height);
  static int windowWidth();
  static int windowHeight();
  /// The screen within the window.
  static ScreenViewport viewport();

  /// The design size whose shape the screen keeps in wider outputs; 0 x 0 (the default)
  /// turns letterboxing off. Applies from the next SetWindowSize.
  static void SetDesignSize(int width, int height);
  static int designWidth();
  static int designHeight();

  /// The viewport of an output of `outputWidth` x `outputHeight` for a design of
  /// `designWidth` x `designHeight`: wider outputs get the design's shape at full height,
  /// rounded to whole pixels and centred (the odd pixel goes to the right bar); others, and
  /// an empty design, the whole output. Scale is the smaller of the two output / design
  /// ratios (1 without a design). Sizes below 1 count as 1.
  static ScreenViewport Fit(int outputWidth, int outputHeight, int designWidth, int designHeight);
  /// Fit with the current design size.
  static ScreenViewport Fit(int outputWidth, int outputHeight);

  /// Where a window pixel (origin top-left) lands on the screen (origin bottom-left), or
  /// nothing when it is on a bar: a press there reaches nothing. Points outside the window
  /// (a dragged mouse, a script) map as they are.
  static std::optional<Vec2> WindowToScreen(Vec2 windowPixel);
  /// The same point kept on the screen: a touch pressed on the screen that slides onto a bar
  /// moves and lifts at the screen's edge.
  static Vec2 WindowToScreenClamped(Vec2 windowPixel);
};

}  // namespace engine
