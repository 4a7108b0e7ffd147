#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageTextures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

namespace {

std::vector<RenderSystem*>& LiveSystems() {
  static std::vector<RenderSystem*> live;
  return live;
}

// Overlap in the plane; the depth axis plays no part in a 2D view.
bool Overlaps2D(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

bool DrawsBefore(const Renderer* a, const Renderer* b) {
  const int la = a->sortingLayerValue(), lb = b->sortingLayerValue();
  if (la != lb) return la < lb;
  if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
  return a->instanceId() < b->instanceId();
}

// Letterbox bars: dark and plain, so the eye stays on the game.
constexpr Color kBarColor{0.0f, 0.0f, 0.0f, 1.0f};

// The frame's clear colour over the screen alone (a clear always covers the whole output).
void FillScreen(RenderDevice& device, Color color) {
  const float w = static_cast<float>(device.drawWidth());
  const float h = static_cast<float>(device.drawHeight());
  const DrawVertex quad[4] = {{{0.0f, 0.0f}, color, {0.0f, 0.0f}},
                              {{w, 0.0f}, color, {1.0f, 0.0f}},
                              {{w, h}, color, {1.0f, 1.0f}},
                              {{0.0f, h}, color, {0.0f, 1.0f}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(0, quad, indices, BlendMode::Alpha);
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, RenderDevice* device)
    : engine_(engine), device_(device) {
  LiveSystems().push_back(this);
}

RenderSystem::~RenderSystem() {
  auto& live = LiveSystems();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

RenderSystem* RenderSystem::Current() {
  return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

void RenderSystem::SetDevice(RenderDevice* device) {
  if (device != device_) textCache_.Clear();
  device_ = device;
}

void RenderSystem::AddOverlay(ScreenOverlay* overlay) {
  if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
    overlays_.push_back(overlay);
  }
}

void RenderSystem::RemoveOverlay(ScreenOverlay* overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void RenderSystem::Render() {
  UpdateVisibility();
  if (drawingEnabled_ && device_) DrawFrame(*device_, textCache_);
}

void RenderSystem::CollectRenderers() {
  renderers_.clear();
  for (Component* c : engine_.ComponentsOfKind(Component::Kind::Renderer)) {
    auto* r = static_cast<Renderer*>(c);
    const GameObject& o = r->gameObject();
    if (r->enabled() && !o.isDestroyed() && o.activeInHierarchy()) renderers_.push_back(r);
  }
}

void RenderSystem::CollectCameras() {
  // Every frame, from the engine's kept list of cameras into a kept vector: no allocation.
  cameras_.clear();
  for (Component* c : engine_.ComponentsOfKind(Component::Kind::Camera)) {
    auto* camera = static_cast<Camera*>(c);
    const GameObject& o = camera->gameObject();
    if (camera->enabled() && !o.isDestroyed() && o.activeInHierarchy()) cameras_.push_back(camera);
  }
  // Insertion sort by depth keeps equal depths in creation order, without a buffer.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j) {
      std::swap(cameras_[j], cameras_[j - 1]);
    }
  }
}

void RenderSystem::UpdateVisibility() {
  CollectCameras();
  const float aspect = Screen::aspect();
  std::vector<Bounds>& views = views_;
  views.clear();
  for (const Camera* c : cameras_) views.push_back(c->ViewBounds(aspect));

  std::vector<VisibilityChange>& changes = changes_;
  changes.clear();
  // The engine's kept list of renderers, not every component: this runs every frame and
  // must not allocate.
  for (Component* component : engine_.ComponentsOfKind(Component::Kind::Renderer)) {
    auto* r = static_cast<Renderer*>(component);
    GameObject& o = r->gameObject();
    if (o.isDestroyed()) continue;
    if (!o.activeInHierarchy() || !r->enabled()) {
      r->visible_ = false;  // unseen again, silently
      continue;
    }
    bool seen = false;
    if (!cameras_.empty()) {
      const Bounds b = r->worldBounds();
      for (std::size_t i = 0; i < cameras_.size() && !seen; ++i) {
        seen = cameras_[i]->Sees(o.layer()) && Overlaps2D(b, views[i]);
      }
    }
    if (seen != r->visible_) {
      r->visible_ = seen;
      changes.push_back({&o, seen});
    }
  }

  // Callbacks may deactivate or destroy objects (a shot leaving the screen goes back to its
  // pool), so they run after the pass, each on a fresh look at its object.
  // Kept lists, not fresh ones: a shot's marble comes into view on a frame of play, which
  // must not allocate. A callback may start another pass, so each walk works on a swap.
  std::vector<VisibilityChange> pending;
  pending.swap(changes_);
  std::vector<WeakRef<Component>> targets;
  targets.swap(targets_);
  for (const VisibilityChange& change : pending) {
    GameObject* obj = change.object.get();
    if (!obj || obj->isDestroyed() || !obj->activeInHierarchy()) continue;
    targets.clear();
    for (const auto& c : obj->components()) targets.emplace_back(c.get());
    for (const WeakRef<Component>& t : targets) {
      Component* c = t.get();
      if (!c || !obj->activeInHierarchy()) continue;
      if (change.visible) {
        c->OnBecameVisible();
      } else {
        c->OnBecameInvisible();
      }
    }
  }
  pending.clear();
  if (changes_.empty()) changes_.swap(pending);
  targets.clear();
  if (targets_.empty()) targets_.swap(targets);
}

void RenderSystem::DrawFrame(RenderDevice& device, TextCache& text) {
  CollectRenderers();
  CollectCameras();
  std::sort(renderers_.begin(), renderers_.end(), DrawsBefore);
  lastDrawn_.clear();

  // The game draws in its screen's place in this output; whatever is left over is bars.
  const PixelRect screen = Screen::Fit(device.width(), device.height()).rect;
  const bool bars = screen.w != device.width() || screen.h != device.height();
  const int w = screen.w;
  const int h = screen.h;
  const float aspect = static_cast<float>(std::max(w, 1)) / static_cast<float>(std::max(h, 1));
  const Color background = cameras_.empty() ? Color::Black() : cameras_.front()->backgroundColor();
  device.BeginFrame(bars ? kBarColor : background);
  if (bars) {
    device.SetViewport(screen);
    FillScreen(device, background);
  }
  for (const Camera* camera : cameras_) {
    const Bounds view = camera->ViewBounds(aspect);
    DrawContext ctx(device, text, *camera, camera->WorldToDevice(w, h),
                    static_cast<float>(h) / (2.0f * camera->orthographicSize()));
    for (Renderer* r : renderers_) {
      if (!camera->Sees(r->gameObject().layer()) || !Overlaps2D(r->worldBounds(), view)) continue;
      r->Draw(ctx);
      lastDrawn_.push_back(r);
    }
  }

  std::vector<ScreenOverlay*> overlays = overlays_;
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const ScreenOverlay* a, const ScreenOverlay* b) {
                     return a->overlaySortingOrder() < b->overlaySortingOrder();
                   });
  for (ScreenOverlay* overlay : overlays) {
    device.SetClip({});
    overlay->DrawOverlay(device, text);
  }
  device.SetClip({});
  device.EndFrame();
  if (bars) device.SetViewport({});
  text.EndFrame();
  ImageTextures::Collect(device);
}

}  // namespace engine
