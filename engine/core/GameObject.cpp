#include "engine/core/GameObject.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

int GameObject::sceneHandle() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().sceneHandle_;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, bool awake) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  engine_->OnComponentAdded();
  if (awake && !awakeHeld_ && activeInHierarchy_ && !destroyed_) AwakeAndEnable(c);
  return c;
}

void GameObject::AwakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have deactivated the object or disabled the component.
  if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_ && !c.destroyed_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) engine_->QueueStart(c);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged(int oldSceneHandle) {
  if (!transform_.parent()) sceneHandle_ = oldSceneHandle;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine_->OnActivityChanged(now);
  if (!awakeHeld_) {
    // By index: a callback may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (now) {
        AwakeAndEnable(c);
      } else {
        engine_->OnComponentDeactivated(c);
      }
      if (activeInHierarchy_ != now)
        return;  // a callback flipped it back; that call finished the walk
    }
  }
  // A copy: callbacks may re-parent or create children. The copies of nested walks share one
  // stack, so switching pooled objects on and off allocates nothing once it has grown.
  thread_local std::vector<Transform*> kids;
  const std::size_t base = kids.size();
  kids.insert(kids.end(), transform_.children().begin(), transform_.children().end());
  const std::size_t end = kids.size();
  for (std::size_t i = base; i < end; ++i) {
    Transform* k = kids[i];  // by index: a nested walk may grow the stack
    if (k->parent() == &transform_) k->gameObject().RefreshActiveInHierarchy();
  }
  kids.resize(base);
}

}  // namespace engine
