/*
 * Holds the process-wide window size, design size and resulting viewport, and maps window pixels
 * into that viewport. SetWindowSize runs Fit to place the screen and stores the result in current,
 * which the size getters and both point mappings read. Setting the design size leaves current
 * alone until the next SetWindowSize.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int windowW = 540;
int windowH = 960;
int designW = 0;
int designH = 0;
ScreenViewport current{{0, 0, 540, 960}, 1.0f};
}  // namespace

int Screen::width() {
  return current.rect.w;
}
int Screen::height() {
  return current.rect.h;
}
int Screen::windowWidth() {
  return windowW;
}
int Screen::windowHeight() {
  return windowH;
}
ScreenViewport Screen::viewport() {
  return current;
}
int Screen::designWidth() {
  return designW;
}
int Screen::designHeight() {
  return designH;
}

void Screen::SetSize(int width, int height) {
  windowW = std::max(width, 1);
  windowH = std::max(height, 1);
  // Bypasses Fit, so a design size has no effect on the screen set here.
  current = {{0, 0, windowW, windowH}, 1.0f};
}

bool Screen::SetWindowSize(int width, int height) {
  const bool changed = std::max(width, 1) != windowW || std::max(height, 1) != windowH;
  windowW = std::max(width, 1);
  windowH = std::max(height, 1);
  // Refitted even when the window kept its size, so that a new design size is picked up.
  current = Fit(windowW, windowH);
  return changed;
}

void Screen::SetDesignSize(int width, int height) {
  // One side of zero or less turns both off, so the pair is either fully set or 0 x 0.
  const bool on = width > 0 && height > 0;
  designW = on ? width : 0;
  designH = on ? height : 0;
}

ScreenViewport Screen::Fit(int outputWidth, int outputHeight, int designWidth, int designHeight) {
  const int w = std::max(outputWidth, 1);
  const int h = std::max(outputHeight, 1);
  if (designWidth <= 0 || designHeight <= 0) return {{0, 0, w, h}, 1.0f};
  const float sx = static_cast<float>(w) / static_cast<float>(designWidth);
  const float sy = static_cast<float>(h) / static_cast<float>(designHeight);
  // Compared in integers: a window of exactly the design's shape must not grow bars from a
  // rounding error.
  if (static_cast<long long>(w) * designHeight <= static_cast<long long>(h) * designWidth) {
    // For a 540 x 960 design, a 540 x 1200 output compares 518400 with 648000 and is used whole,
    // at scale min(1, 1.25) = 1.
    return {{0, 0, w, h}, std::min(sx, sy)};
  }
  // For the same design, a 1920 x 1080 output gives 1080 * 540 / 960 = 607.5, rounded to 608, with
  // bars of 656 on each side. The lower clamp keeps one pixel when a very narrow design would
  // round to 0.
  const int vw = std::clamp(
      static_cast<int>(std::lround(static_cast<double>(h) * designWidth / designHeight)), 1, w);
  return {{(w - vw) / 2, 0, vw, h}, std::min(sx, sy)};
}

ScreenViewport Screen::Fit(int outputWidth, int outputHeight) {
  return Fit(outputWidth, outputHeight, designW, designH);
}

std::optional<Vec2> Screen::WindowToScreen(Vec2 windowPixel) {
  const PixelRect& r = current.rect;
  const float x = windowPixel.x - static_cast<float>(r.x);
  const float y = windowPixel.y - static_cast<float>(r.y);
  const bool inWindow = windowPixel.x >= 0.0f && windowPixel.y >= 0.0f &&
                        windowPixel.x < static_cast<float>(windowW) &&
                        windowPixel.y < static_cast<float>(windowH);
  const bool onScreen =
      x >= 0.0f && y >= 0.0f && x < static_cast<float>(r.w) && y < static_cast<float>(r.h);
  if (inWindow && !onScreen) return std::nullopt;
  // Flips y to grow upwards: the top edge, y = 0, becomes r.h.
  return Vec2{x, static_cast<float>(r.h) - y};
}

Vec2 Screen::WindowToScreenClamped(Vec2 windowPixel) {
  const PixelRect& r = current.rect;
  const float x =
      std::clamp(windowPixel.x - static_cast<float>(r.x), 0.0f, static_cast<float>(r.w));
  const float y =
      std::clamp(windowPixel.y - static_cast<float>(r.y), 0.0f, static_cast<float>(r.h));
  return {x, static_cast<float>(r.h) - y};
}

}  // namespace engine
