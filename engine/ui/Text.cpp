/*
 * Draws a string as one textured quad. Draw converts the element's rectangle to screen pixels,
 * settles the font size, fetches the rasterised text from the TextCache at that pixel size, and
 * converts the texture's dimensions back to canvas units to align it. With best fit on, FitSize
 * picks the size by measuring candidates through the same cache and remembers its last answer.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/TextCache.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

namespace {
int ToPixels(int size, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)));
}
}  // namespace

void Text::SetBestFit(bool on, int minSize, int maxSize) {
  bestFit_ = on;
  minSize_ = std::max(1, minSize);
  maxSize_ = std::max(0, maxSize);
}

int Text::FitSize(UiDrawContext& context, Vec2 boxPixels, float pixelsPerUnit) {
  // Keeps the range non-empty when the upper limit is below minSize_.
  const int hi = std::max(minSize_, maxSize_ > 0 ? maxSize_ : fontSize_);
  const int wrapPx = wrap_ ? std::max(1, static_cast<int>(boxPixels.x)) : 0;
  FitKey key{
      text_, font_->id(), static_cast<int>(boxPixels.x), static_cast<int>(boxPixels.y), minSize_,
      hi,    wrap_};
  if (key == fitKey_ && fitSize_ > 0) return fitSize_;
  // Largest size that fits, by bisection; the smallest size is used even when it overflows.
  int lo = minSize_, best = minSize_, top = hi;
  while (lo <= top) {
    // Relies on larger sizes taking more room. For 10..40 it tries 25, then 33 if that fits or 17
    // if not.
    const int mid = lo + (top - lo) / 2;
    const CachedText& t =
        context.text().Get(context.device(), *font_, text_, ToPixels(mid, pixelsPerUnit), wrapPx);
    // Half a pixel of slack absorbs fractions in the box size.
    if (static_cast<float>(t.width) <= boxPixels.x + 0.5f &&
        static_cast<float>(t.height) <= boxPixels.y + 0.5f) {
      best = mid;
      lo = mid + 1;
    } else {
      top = mid - 1;
    }
  }
  fitKey_ = std::move(key);
  fitSize_ = best;
  return best;
}

void Text::Draw(UiDrawContext& context, const UiLayout& layout, float alpha) {
  drawnSize_ = 0;
  if (!font_ || text_.empty()) return;
  const Color c = drawColor(alpha);
  if (c.a <= 0.0f) return;
  // Screen pixels per canvas unit at this element (the canvas scale times local scales).
  const float ppu = glm::length(Vec2{layout.toScreen[0][0], layout.toScreen[0][1]});
  // Written as a negation so that NaN is rejected too; ppu is a divisor below.
  if (!(ppu > 1e-6f)) return;
  const UiRect& rect = layout.rect;
  // A negative sizeDelta can turn the rectangle inside out, hence the floor at zero.
  const Vec2 boxPx = glm::max(rect.size() * ppu, Vec2{0.0f});

  const int size = bestFit_ ? FitSize(context, boxPx, ppu) : fontSize_;
  const int wrapPx = wrap_ ? std::max(1, static_cast<int>(boxPx.x)) : 0;
  const CachedText& t =
      context.text().Get(context.device(), *font_, text_, ToPixels(size, ppu), wrapPx);
  drawnSize_ = size;
  if (t.texture == 0 || t.width <= 0 || t.height <= 0) return;

  const int a = static_cast<int>(alignment_);
  // Column and row come from the enum's order: MiddleRight is 5, so 5 % 3 = 2 gives hx 1 and 5 / 3
  // = 1 gives vy 0.5.
  const float hx = static_cast<float>(std::clamp(a, 0, 8) % 3) * 0.5f;  // left, centre, right
  const int row = std::clamp(a, 0, 8) / 3;
  const float vy = 1.0f - static_cast<float>(row) * 0.5f;  // upper, middle, lower
  const Vec2 local{static_cast<float>(t.width) / ppu, static_cast<float>(t.height) / ppu};
  // The spare space may be negative: text 140 high in a box of 100, aligned to the top, starts 40
  // below the bottom edge.
  const Vec2 min{rect.min.x + (rect.width() - local.x) * hx,
                 rect.min.y + (rect.height() - local.y) * vy};
  UiMesh& mesh = context.scratch();
  mesh.AddQuad({min, min + local}, UvRect{}, c);
  context.Draw(layout, mesh, t.texture);
}

void Text::Bind(Fields& f) {
  Graphic::Bind(f);
  f("text", text_);
  f("font", font_);
  f("fontSize", fontSize_);
  f("alignment", alignment_);
  f("wrap", wrap_);
  f("bestFit", bestFit_);
  f("minSize", minSize_);
  f("maxSize", maxSize_);
  if (f.loading()) {
    // Loading writes the fields directly, so the setters are run to apply their lower limits.
    SetFontSize(fontSize_);
    SetBestFit(bestFit_, minSize_, maxSize_);
  }
}

}  // namespace engine::ui
