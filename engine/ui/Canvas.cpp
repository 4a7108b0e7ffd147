/*
 * Lays out, draws and hit-tests trees of UI objects, each rooted at a canvas. Drawing and hit
 * testing both start from a root layout, derive each child's layout from its parent's and leave
 * out children that carry a Canvas. Drawing visits parents before children and hit testing goes
 * the opposite way, so what is drawn last is hit first. Enabled canvases are kept in one shared
 * list, and register as overlays with the current render system.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
// Grows with each enabling, so a canvas enabled again sorts after others of the same order.
std::uint64_t g_nextEnableSerial = 0;

Vec2 CurrentScreen() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The rectangle is in canvas units, centred on the origin. A 540x960 screen at scale 0.5 gives
// (-540,-960) to (540,960), which the transform halves and moves to the screen's centre (270,480).
UiLayout RootLayoutFor(Vec2 screen, float scale) {
  const Vec2 half = screen / scale * 0.5f;
  return {Translation(screen * 0.5f) * Scaling(Vec2{scale}), UiRect{-half, half}};
}

// One enabled group that does not block is enough to take the object and its whole subtree out of
// hit testing.
bool BlocksRaycasts(const GameObject& o) {
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (g->enabled() && !g->blocksRaycasts()) return false;
  }
  return true;
}

float GroupAlpha(const GameObject& o) {
  float a = 1.0f;
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (g->enabled()) a *= g->alpha();
  }
  return a;
}

bool HasEnabled(const GameObject& o, bool (*test)(Component*)) {
  for (const auto& c : o.components()) {
    if (c->enabled() && test(c.get())) return true;
  }
  return false;
}
bool IsMask(Component* c) {
  return dynamic_cast<RectMask*>(c) != nullptr;
}

// Topmost hit in the subtree of `t`: later children first, then the object itself.
GameObject* HitIn(const Transform& t, const UiLayout& layout, const UiRect* clip, Vec2 point) {
  const GameObject& o = t.gameObject();
  if (!o.activeSelf() || o.isDestroyed() || !BlocksRaycasts(o)) return nullptr;
  // The clip from above limits the object's own graphics; a mask on the object itself narrows only
  // its children.
  const bool inClip = !clip || clip->Contains(point);

  UiRect childClip;
  const UiRect* inner = clip;
  if (HasEnabled(o, IsMask)) {
    // Nested masks intersect, so a child is hit only where all the masks above it overlap.
    childClip = clip ? clip->Intersect(layout.screenBounds()) : layout.screenBounds();
    inner = &childClip;
  }
  if (!inner || inner->Contains(point)) {
    const auto& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const Transform& child = **it;
      if (child.gameObject().GetComponent<Canvas>()) continue;  // a tree of its own
      if (GameObject* hit = HitIn(child, RectTransform::ChildLayout(layout, child), inner, point)) {
        return hit;
      }
    }
  }
  if (!inClip) return nullptr;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->RaycastHit(layout, point)) {
      return const_cast<GameObject*>(&o);
    }
    // A scroll view counts as hit anywhere in its view, so gaps between its items can be dragged
    // too.
    if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->ViewContains(point)) {
      return const_cast<GameObject*>(&o);
    }
  }
  return nullptr;
}

void DrawIn(const Transform& t, const UiLayout& layout, float alpha, UiDrawContext& ctx) {
  const GameObject& o = t.gameObject();
  if (!o.activeSelf() || o.isDestroyed()) return;
  // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
  // skipped, though HitIn does not look at alpha.
  alpha *= GroupAlpha(o);
  if (alpha <= 0.0f) return;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Draw(ctx, layout, alpha);
  }
  const bool masked = HasEnabled(o, IsMask);
  // The clip is popped even when PushClip returns false, so each push keeps its matching pop.
  if (masked && !ctx.PushClip(layout.screenBounds())) {
    ctx.PopClip();
    return;
  }
  for (const Transform* child : t.children()) {
    if (child->gameObject().GetComponent<Canvas>()) continue;
    DrawIn(*child, RectTransform::ChildLayout(layout, *child), alpha, ctx);
  }
  if (masked) ctx.PopClip();
}
}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
  // Keeps the shared list free of a dangling pointer, whether or not OnDisable ran before.
  std::erase(Enabled(), this);
}

void Canvas::SetReferenceResolution(Vec2 size) {
  // Sizes are held at 1 or more because ScaleFactorFor divides by them; a NaN or infinite one
  // takes the default for its axis.
  referenceResolution_ = {std::isfinite(size.x) ? std::max(1.0f, size.x) : 1080.0f,
                          std::isfinite(size.y) ? std::max(1.0f, size.y) : 1920.0f};
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  // Written as negated comparisons so that NaN also ends up at scale 1.
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f) || !(reference.x > 0.0f) || !(reference.y > 0.0f)) {
    return 1.0f;
  }
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  // Blending the logarithms treats growing and shrinking alike: ratios of 2 and 0.5 at match 0.5
  // give 1, where a plain average would give 1.25. Match 0 follows the width alone, 1 the height
  // alone.
  return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(CurrentScreen(), referenceResolution_, match_);
}

UiLayout Canvas::rootLayout() const {
  return RootLayoutFor(CurrentScreen(), scaleFactor());
}

GameObject* Canvas::Raycast(Vec2 screenPoint) const {
  if (!isActiveAndEnabled()) return nullptr;
  return HitIn(transform(), rootLayout(), nullptr, screenPoint);
}

std::vector<Canvas*> Canvas::ActiveCanvases(const Engine& engine) {
  std::vector<Canvas*> out;
  for (Canvas* c : Enabled()) {
    // The list is shared between engines, so canvases of other engines are filtered out here.
    if (&c->engine() == &engine && c->isActiveAndEnabled()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->enableSerial_ < b->enableSerial_;
  });
  return out;
}

void Canvas::DrawOverlay(RenderDevice& device, TextCache& text) {
  if (!isActiveAndEnabled()) return;
  UiDrawContext ctx(device, text);
  // Drawn for the output at hand (a capture may differ from the window).
  const Vec2 output = ctx.outputSize();
  const UiLayout root = RootLayoutFor(output, ScaleFactorFor(output, referenceResolution_, match_));
  DrawIn(transform(), root, 1.0f, ctx);
  ctx.ResetClip();
}

void Canvas::OnEnable() {
  enableSerial_ = ++g_nextEnableSerial;
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) {
    Enabled().push_back(this);
  }
  SyncOverlay();
}

void Canvas::OnDisable() {
  std::erase(Enabled(), this);
  // Only a render system that is still current is told; an earlier one may already be destroyed.
  if (overlayOf_ && overlayOf_ == RenderSystem::Current()) overlayOf_->RemoveOverlay(this);
  overlayOf_ = nullptr;
}

void Canvas::LateUpdate() {
  SyncOverlay();
}

void Canvas::SyncOverlay() {
  // A render system made after the canvas, or replacing one, is picked up here. One that
  // is no longer current may be gone, so it is not touched.
  RenderSystem* current = RenderSystem::Current();
  // The usual case on each frame, and what keeps the canvas from being added twice to the same
  // render system.
  if (current == overlayOf_) return;
  overlayOf_ = current;
  if (overlayOf_) overlayOf_->AddOverlay(this);
}

void Canvas::Bind(Fields& f) {
  f("sortingOrder", sortingOrder_);
  f("referenceResolution", referenceResolution_);
  f("matchWidthOrHeight", match_);
  if (f.loading()) {
    // Loading writes the fields directly, so they go through the setters once to get the same
    // limits.
    SetReferenceResolution(referenceResolution_);
    SetMatchWidthOrHeight(match_);
  }
}

}  // namespace engine::ui
