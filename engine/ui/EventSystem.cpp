/*
 * Follows one press from touch to release. DispatchInput reads the frame's input, finds the UI
 * object under the pointer, and runs BeginPress, MovePress and EndPress as the button state asks.
 * BeginPress settles who owns the press in `press_` and which scroll view may claim it in
 * `scroll_`; MovePress may hand it over to that view, and EndPress sends the release and perhaps
 * the click. Events reach components through Bubble, which climbs the parents.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {
std::vector<EventSystem*>& Alive() {
  static std::vector<EventSystem*> alive;
  return alive;
}

using Hook = void (Component::*)(const PointerEvent&);

// Delivers `e` to the enabled components of `start`, then of each parent, until one uses it
// (UI events stop at the canvas object). Returns the object where it was used, or null.
GameObject* Bubble(GameObject* start, const PointerEvent& e, Hook hook, bool ui) {
  // EndPress sends the same event object twice, for the up and then the click, so a use recorded
  // by the first delivery must not stop the second.
  e.Reset();
  std::vector<Component*> targets;
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (o.isDestroyed() || !o.activeInHierarchy()) return nullptr;
    targets.clear();
    // The pointers are copied first, because a handler that adds a component could reallocate the
    // list being walked.
    for (const auto& c : o.components()) targets.push_back(c.get());
    // A handler may add components (not delivered to) or disable others (skipped).
    for (Component* c : targets) {
      if (c->isActiveAndEnabled()) (c->*hook)(e);
    }
    // Tested only after the whole object has been served: a component that uses the event stops
    // the parents, not its siblings.
    if (e.used()) return &o;
    if (ui && o.GetComponent<ui::Canvas>()) return nullptr;
  }
  return nullptr;
}

bool IsSelfOrBelow(const GameObject* o, const GameObject* root) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == root) return true;
  }
  return false;
}
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  Alive().push_back(this);
}

EventSystem::~EventSystem() {
  std::erase(Alive(), this);
}

EventSystem* EventSystem::current() {
  // When the newest system is destroyed, the one made before it becomes current again.
  return Alive().empty() ? nullptr : Alive().back();
}

bool EventSystem::PointerOverUi() {
  const EventSystem* es = current();
  return es && es->IsPointerOverGameObject();
}

GameObject* EventSystem::RaycastUi(Vec2 screenPoint) const {
  // The list comes lowest first, so it is walked backwards to let the topmost canvas answer first.
  const std::vector<ui::Canvas*> canvases = ui::Canvas::ActiveCanvases(engine_);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (GameObject* hit = (*it)->Raycast(screenPoint)) return hit;
  }
  return nullptr;
}

GameObject* EventSystem::PickWorld(Vec2 screenPoint, Vec2& worldPoint) const {
  if (!worldPicker) return nullptr;
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Vec3 w = camera->ScreenToWorldPoint(Vec3{screenPoint, 0.0f});
  worldPoint = {w.x, w.y};
  return worldPicker(worldPoint);
}

PointerEvent EventSystem::MakeEvent(Vec2 position) const {
  PointerEvent e;
  e.pointerId = pointerId_;
  e.position = position;
  e.pressPosition = pressPosition_;
  // Measured from `lastPosition_`, so MovePress builds its event before storing the new position.
  e.delta = position - lastPosition_;
  e.pointerPress = press_.get();
  e.overUi = pressOnUi_;
  e.dragging = dragging_;
  return e;
}

void EventSystem::DispatchInput() {
  const Input& in = engine_.input();
  const bool down = in.GetMouseButtonDown(0);
  const bool up = in.GetMouseButtonUp(0);
  const bool held = in.GetMouseButton(0);
  const Vec2 position = in.mousePosition();
  const int pointerId = in.touchCount() > 0 ? in.GetTouch(0).fingerId : 0;

  const bool pointerPresent = down || up || held || pressActive_;
  // Found before any handler runs; BeginPress takes this result as its hit instead of casting
  // again.
  overUi_ = pointerPresent ? RaycastUi(position) : nullptr;

  if (down && up && held) {
    // Released and pressed again within the frame: the old press ends first.
    if (pressActive_) EndPress(position);
    BeginPress(position, pointerId);
    // The release belonged to the old press. Going on from here would end the new one at once.
    return;
  }
  if (down) {
    if (pressActive_) EndPress(lastPosition_);  // its release was never seen
    BeginPress(position, pointerId);
  }
  // Moving comes before releasing, so a pointer that crosses the drag threshold in its last frame
  // ends as a drag and not as a click.
  if (pressActive_ && position != lastPosition_) MovePress(position);
  if (up && pressActive_) EndPress(position);
}

void EventSystem::BeginPress(Vec2 position, int pointerId) {
  ResetPress();
  pressActive_ = true;
  pointerId_ = pointerId;
  pressPosition_ = lastPosition_ = position;
  eligibleForClick_ = true;

  GameObject* hit = overUi_.get();
  pressOnUi_ = hit != nullptr;
  PointerEvent e = MakeEvent(position);
  // The world is asked only when no UI was hit, and the point found goes straight into the event.
  if (!hit) hit = PickWorld(position, e.worldPosition);
  e.pointerCurrentRaycast = hit;
  if (!hit) return;

  if (pressOnUi_) {
    if (ui::ScrollRect* s = hit->GetComponentInParent<ui::ScrollRect>()) {
      if (s->isActiveAndEnabled()) {
        s->StopMovement();  // a touch catches a gliding list
        scroll_ = s;
      }
    }
  }
  GameObject* handler = Bubble(hit, e, &Component::OnPointerDown, pressOnUi_);
  // With no component using the down, the hit object itself owns the press and still gets the up
  // and the click.
  press_ = handler ? handler : hit;
}

void EventSystem::MovePress(Vec2 position) {
  PointerEvent e = MakeEvent(position);
  lastPosition_ = position;
  ui::ScrollRect* scroll = scroll_.get();
  // Distance counts from the press point, not from the last frame: with a threshold of 10, a press
  // at (100, 100) becomes a drag at (106, 108).
  if (!dragging_ && scroll && scroll->isActiveAndEnabled() &&
      glm::distance(position, pressPosition_) >= dragThreshold_) {
    dragging_ = true;
    eligibleForClick_ = false;
    if (GameObject* pressed = press_.get()) Bubble(pressed, e, &Component::OnPointerUp, pressOnUi_);
    press_ = nullptr;
    e.pointerPress = nullptr;
    e.dragging = true;
    scroll->OnBeginDrag(e);
  }
  // Also runs in the frame the drag begins, right after OnBeginDrag, with the same event.
  if (dragging_ && scroll) scroll->OnDrag(e);
}

void EventSystem::EndPress(Vec2 position) {
  PointerEvent e = MakeEvent(position);
  if (dragging_) {
    if (ui::ScrollRect* scroll = scroll_.get()) scroll->OnEndDrag(e);
  } else if (GameObject* pressed = press_.get()) {
    // A press is resolved where it began: one started in the world looks only for world objects on
    // release, even if UI now covers the point.
    GameObject* over = pressOnUi_ ? RaycastUi(position) : PickWorld(position, e.worldPosition);
    e.pointerCurrentRaycast = over;
    Bubble(pressed, e, &Component::OnPointerUp, pressOnUi_);
    // The up handler may have destroyed the pressed object, so the weak reference is read again
    // before the click.
    if (eligibleForClick_ && over && IsSelfOrBelow(over, pressed) && press_.get()) {
      Bubble(pressed, e, &Component::OnPointerClick, pressOnUi_);
    }
  }
  ResetPress();
}

void EventSystem::ResetPress() {
  // `overUi_` is left as it is, since callers may ask about it for the rest of the frame.
  pressActive_ = pressOnUi_ = eligibleForClick_ = dragging_ = false;
  press_ = nullptr;
  scroll_ = nullptr;
}

}  // namespace engine
