/*
 * Sends UI meshes to the render device, turning element space into device pixels, and manages a
 * stack of clip rectangles. Each stack entry is already intersected with those beneath it, so the
 * top alone describes the current clip and popping restores the previous one.
 */
#include "engine/ui/UiDrawContext.h"

#include <cmath>

namespace engine::ui {

UiDrawContext::UiDrawContext(RenderDevice& device, TextCache& text)
    : device_(device), text_(text) {}

UiDrawContext::~UiDrawContext() = default;

Vec2 UiDrawContext::outputSize() const {
  return {static_cast<float>(device_.drawWidth()), static_cast<float>(device_.drawHeight())};
}

void UiDrawContext::Draw(const UiLayout& layout, const UiMesh& mesh, TextureId texture,
                         BlendMode blend, bool snapToPixels) {
  if (mesh.empty()) return;
  const float h = static_cast<float>(device_.drawHeight());
  mapped_.assign(mesh.vertices.begin(), mesh.vertices.end());
  for (DrawVertex& v : mapped_) {
    const Vec2 s = Apply(layout.toScreen, v.position);
    // Screen space has y up and the device y down: at height 600, y 100 becomes 500.
    v.position = snapToPixels ? Vec2{std::round(s.x), std::round(h - s.y)} : Vec2{s.x, h - s.y};
  }
  device_.DrawGeometry(texture, mapped_, mesh.indices, blend);
}

bool UiDrawContext::PushClip(const UiRect& screenRect) {
  // Pushed even when the result is empty, so a PopClip is due after a false return as well.
  clips_.push_back(clips_.empty() ? screenRect : clips_.back().Intersect(screenRect));
  if (clips_.back().empty()) return false;
  ApplyClip();
  return true;
}

void UiDrawContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

void UiDrawContext::ResetClip() {
  clips_.clear();
  device_.SetClip(PixelRect{});
}

void UiDrawContext::ApplyClip() {
  if (clips_.empty() || clips_.back().empty()) {
    device_.SetClip(PixelRect{});
    return;
  }
  const UiRect& r = clips_.back();
  const float h = static_cast<float>(device_.drawHeight());
  // Rounds outward so partly covered edge pixels stay visible: at height 600, y 100.5..200.5
  // becomes rows 399 to 500.
  const int x0 = static_cast<int>(std::floor(r.min.x));
  const int x1 = static_cast<int>(std::ceil(r.max.x));
  const int y0 = static_cast<int>(std::floor(h - r.max.y));
  const int y1 = static_cast<int>(std::ceil(h - r.min.y));
  device_.SetClip(PixelRect{x0, y0, x1 - x0, y1 - y0});
}

}  // namespace engine::ui
