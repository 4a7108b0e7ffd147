/*
 * Owns the scene objects and drives them through each frame. RunFrame goes through the phases; its
 * component passes walk cached lists of raw pointers, rebuilt at the start of a pass once
 * something has marked them stale. Destruction is split up: Destroy sets a pending flag,
 * DestroyNow runs the callbacks and marks the objects destroyed, and FlushDestroyed, called
 * between phases, frees the memory. Loops by index can therefore step over objects that die under
 * them. New components pass through QueueStart and RunStarts before a hook pass will call them.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Template.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/input/Input.h"
#include "engine/register_engine_components.h"

namespace engine {

namespace {
// Engines nest like a stack: the constructor saves the old value in `previous_` and the destructor
// puts it back.
Engine* g_current = nullptr;
}

Engine::Engine() : Engine(Options{}) {}

// Members are built in the order the class declares them, so `options_` must stay ahead of those
// that read it and `clock_` ahead of `sequences_`. The scene manager receives the engine before
// `input_`, `settings_` and `report_` exist, so its constructor must not use them. An empty
// content directory is passed on as empty, since adding the suffix would make it the absolute path
// "/resources".
Engine::Engine(Options options)
    : options_(std::move(options)),
      random_(options_.seed),
      localClock_(std::make_shared<SystemLocalClock>()),
      sequences_(clock_),
      tweens_(std::make_unique<TweenManager>()),
      registry_(std::make_unique<ComponentRegistry>()),
      assets_(std::make_unique<AssetDatabase>(
          options_.contentDir.empty() ? std::string() : options_.contentDir + "/resources")),
      scenes_(std::make_unique<SceneManager>(*this)),
      input_(std::make_unique<Input>()),
      settings_(std::make_unique<SettingsStore>(
          options_.dataDir.empty() ? std::filesystem::path()
                                   : std::filesystem::path(options_.dataDir) / "settings.db")),
      report_(std::make_unique<Report>()) {
  previous_ = g_current;
  g_current = this;
  RegisterEngineComponents(*registry_);
  objects_.reserve(1024);
  pendingStart_.reserve(256);
  startScratch_.reserve(256);
}

Engine::~Engine() {
  // Objects go first, with their callbacks, while every service is still here.
  for (auto& o : objects_) {
    // Roots are enough, because DestroyNow takes the whole subtree.
    if (!o->transform().parent() && !o->isDestroyed()) DestroyNow(*o);
  }
  objects_.clear();
  MarkComponentListsStale();
  sequences_.StopEverything();
  if (g_current == this) g_current = previous_;
}

// An engine must exist: with none this dereferences null, so code that may run without one asks
// HasCurrent first.
Engine& Engine::Current() {
  return *g_current;
}
bool Engine::HasCurrent() {
  return g_current != nullptr;
}

// Keeps a plain pointer, so the caller owns the system and must remove it before it dies. Systems
// are called in the order added, and adding one twice has no effect. RunFrame loops over this list
// directly, so it must not change from inside a system's own frame calls.
void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
    systems_.push_back(system);
  }
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

// Ids count up from 1 and are not handed out again after a removal; removing an unknown id does
// nothing.
int Engine::AddAppEventListener(AppEventListener listener) {
  const int id = nextAppListener_++;
  appListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveAppEventListener(int id) {
  appListeners_.erase(std::remove_if(appListeners_.begin(), appListeners_.end(),
                                     [id](const auto& l) { return l.first == id; }),
                      appListeners_.end());
}

void Engine::SendAppEvent(AppEvent event) {
  if (event == AppEvent::Quit) {
    if (quitSent_) return;
    quitSent_ = true;
  }
  // The count is taken once, so objects made by a handler do not hear this event.
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject& o = *objects_[i];
    if (o.destroyed_ || !o.activeInHierarchy_) continue;
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      // Unlike the frame hooks, this does not ask for `started_`: a component that is awake but
      // still waiting for Start hears the event too.
      if (!c.awoken_ || !c.enabled_ || c.destroyed_) continue;
      switch (event) {
        case AppEvent::Pause:
          c.OnApplicationPause(true);
          break;
        case AppEvent::Resume:
          c.OnApplicationPause(false);
          break;
        case AppEvent::FocusLost:
          c.OnApplicationFocus(false);
          break;
        case AppEvent::FocusGained:
          c.OnApplicationFocus(true);
          break;
        case AppEvent::Quit:
          c.OnApplicationQuit();
          break;
        case AppEvent::ScreenResized:
          c.OnScreenResized();
          break;
      }
    }
  }
  // A copy: a listener may remove itself.
  const auto listeners = appListeners_;
  // A listener removed by an earlier one during this loop is still called for this event.
  for (const auto& [id, fn] : listeners) fn(event);
}

// Swaps the queue out under the lock and runs it unlocked, so a posted function may call Post
// itself without deadlock. What it posts lands in the other vector and waits for the next frame.
void Engine::DrainPosted() {
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    if (posted_.empty()) return;
    postedScratch_.swap(posted_);
  }
  for (auto& fn : postedScratch_) fn();
  postedScratch_.clear();
}

// Covers inactive objects and disabled components as well; callers filter further. `f` must not
// add objects or components, as the loops hold iterators.
template <typename F>
void Engine::ForEachLiveComponent(F&& f) const {
  for (const auto& o : objects_) {
    if (o->destroyed_) continue;
    for (const auto& c : o->components_) {
      if (!c->destroyed_) f(*c);
    }
  }
}

// Disabled or not yet started components are listed as well, since CallsHook tests those flags at
// the moment of the call. A set idle bit means the component has only the default hook and can be
// left out.
void Engine::RefreshHookLists() {
  if (!hookListsStale_) return;
  hookListsStale_ = false;
  fixedUpdateHooks_.clear();
  updateHooks_.clear();
  lateUpdateHooks_.clear();
  ForEachLiveComponent([this](Component& c) {
    if (!c.gameObject_->activeInHierarchy_) return;
    if ((c.idleHooks_ & Component::kIdleFixedUpdate) == 0) fixedUpdateHooks_.push_back(&c);
    if ((c.idleHooks_ & Component::kIdleUpdate) == 0) updateHooks_.push_back(&c);
    if ((c.idleHooks_ & Component::kIdleLateUpdate) == 0) lateUpdateHooks_.push_back(&c);
  });
}

void Engine::RefreshKindLists() {
  if (!kindListsStale_) return;
  kindListsStale_ = false;
  renderers_.clear();
  cameras_.clear();
  ForEachLiveComponent([this](Component& c) {
    if (c.kind_ == Component::Kind::Renderer) renderers_.push_back(&c);
    if (c.kind_ == Component::Kind::Camera) cameras_.push_back(&c);
  });
}

// The reference is to a cached list that a later call may rebuild, so it should not be kept across
// changes to objects. Plain components are not tracked and give an empty list.
const std::vector<Component*>& Engine::ComponentsOfKind(Component::Kind kind) {
  RefreshKindLists();
  switch (kind) {
    case Component::Kind::Renderer:
      return renderers_;
    case Component::Kind::Camera:
      return cameras_;
    case Component::Kind::Plain:
      break;
  }
  return noComponents_;
}

// Asked right before each call, not once per pass, because an earlier hook in the same pass may
// have disabled, hidden or destroyed this component.
bool Engine::CallsHook(const Component& c, std::uint8_t idleBit) {
  const GameObject& o = *c.gameObject_;
  return !o.destroyed_ && o.activeInHierarchy_ && (c.idleHooks_ & idleBit) == 0 && c.started_ &&
         c.enabled_ && !c.destroyed_;
}

template <typename F>
void Engine::ForEachActiveComponent(std::vector<Component*>& hooked, std::uint8_t idleBit, F&& f) {
  RefreshHookLists();
  // Set again by OnActivityChanged when a hook switches an object on. Say the list holds A and C,
  // and A's hook activates B, which lies between them: B is not in the list, so the rest of the
  // pass walks the objects and reaches B, if it has started before, and then C.
  activatedDuringPass_ = false;
  // By index and up to the counts at the start: objects and components made during the pass
  // wait for the next one (they have not started yet anyway), and nothing is freed before the
  // pass ends.
  const std::size_t objectCount = objects_.size();
  const std::size_t n = hooked.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *hooked[i];
    if (!CallsHook(c, idleBit)) continue;
    f(c);
    // Its first call found the default hook: leave it out of the list from now on.
    if ((c.idleHooks_ & idleBit) != 0) hookListsStale_ = true;
    if (activatedDuringPass_) {
      FinishPassByObjects(c, objectCount, idleBit, f);
      return;
    }
  }
}

// Takes over in the middle of a pass without calling anything twice. It reads live state instead
// of a list, so further activations need no special care as long as they lie ahead of the current
// place.
template <typename F>
void Engine::FinishPassByObjects(const Component& current, std::size_t objectCount,
                                 std::uint8_t idleBit, F&& f) {
  std::size_t first = 0;
  while (first < objectCount && objects_[first].get() != current.gameObject_) ++first;
  std::size_t skip = 0;  // the current object's components up to the current one
  if (first < objectCount) {
    const auto& comps = objects_[first]->components_;
    while (skip < comps.size() && comps[skip].get() != &current) ++skip;
    // Steps past the current component, which has had its call: if it sits at index 1, the walk
    // resumes at 2.
    ++skip;
  }
  for (std::size_t i = first; i < objectCount; ++i) {
    GameObject& o = *objects_[i];
    const std::size_t m = o.components_.size();
    for (std::size_t k = i == first ? skip : 0; k < m; ++k) {
      Component& c = *o.components_[k];
      // A hook may have switched off or destroyed its own object, which ends the turn of its
      // remaining components.
      if (o.destroyed_ || !o.activeInHierarchy_) break;
      if (!CallsHook(c, idleBit)) continue;
      f(c);
      if ((c.idleHooks_ & idleBit) != 0) hookListsStale_ = true;
    }
  }
}

// `realNow` feeds the clock before anything else, so every phase of the frame works with the same
// time. The flushes between phases keep objects destroyed in one from being met in the next.
void Engine::RunFrame(GameClock::Nanos realNow) {
  clock_.BeginFrame(realNow);
  for (EngineSystem* s : systems_) s->BeginFrame();
  DrainPosted();
  scenes_->Tick();
  FlushDestroyed();

  input_->BeginFrame();
  for (EngineSystem* s : systems_) s->DispatchInput();
  FlushDestroyed();

  // Flushing inside the step matters when a frame has several: the second must not meet what the
  // first destroyed.
  clock_.RunFixedSteps([this] {
    ForEachActiveComponent(fixedUpdateHooks_, Component::kIdleFixedUpdate,
                           [](Component& c) { c.FixedUpdate(); });
    for (EngineSystem* s : systems_) s->FixedStep(clock_.fixedDeltaTime());
    sequences_.RunFixedStep();
    FlushDestroyed();
  });

  // Must come before the Update pass, which skips components that have not started. One queued
  // earlier in the frame gets Start and its first Update together, while its FixedUpdate waits for
  // a later frame, as the fixed steps are already over.
  RunStarts();
  ForEachActiveComponent(updateHooks_, Component::kIdleUpdate, [](Component& c) { c.Update(); });
  FlushDestroyed();
  RunDelayedDestroys();
  sequences_.RunFrameWaits();
  FlushDestroyed();
  // Converted to double before the division, which would otherwise drop the fraction of a second.
  tweens_->Update(static_cast<double>(clock_.scaledDeltaNanos()) / GameClock::kSecond,
                  clock_.unscaledDeltaTime());
  FlushDestroyed();
  ForEachActiveComponent(lateUpdateHooks_, Component::kIdleLateUpdate,
                         [](Component& c) { c.LateUpdate(); });
  FlushDestroyed();

  for (EngineSystem* s : systems_) s->Render();
  sequences_.RunEndOfFrame();
  FlushDestroyed();
  for (EngineSystem* s : systems_) s->EndFrame();
}

// Does not look for duplicates; a component queued twice still starts once, because RunStarts
// checks `started_`.
void Engine::QueueStart(Component& c) {
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

void Engine::RunStarts() {
  // Start may make new components; those are queued for the next frame's pass.
  startScratch_.swap(pendingStart_);
  for (Component* c : startScratch_) {
    // Cleared even when the component is then skipped, so an inactive one leaves the queue and can
    // be queued again later.
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so that code run from Start already sees the component as started.
    c->started_ = true;
    c->Start();
  }
  startScratch_.clear();
}

// Sequences stop even if the component was never enabled. The flag is cleared before OnDisable, so
// a nested or repeated call, such as destroying a component already disabled, does not run
// OnDisable twice.
void Engine::OnComponentDeactivated(Component& c) {
  sequences_.StopAll(&c);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

// The reference stays valid while `objects_` grows, since the vector holds pointers. The object
// takes the active scene's handle even under a parent from another scene; it still goes when its
// root goes, as DestroySceneObjects looks at roots.
GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  MarkComponentListsStale();
  GameObject& o = *objects_.back();
  o.sceneHandle_ = activeSceneHandle_;
  if (parent) o.transform().SetParent(parent, false);
  return o;
}

GameObject* Engine::Instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                                Transform* parent) {
  SceneBuilder builder(*this, activeSceneHandle_);
  std::string err;
  // Placed before anything wakes, so Awake and OnEnable see the final place.
  GameObject* root = builder.BuildTemplate(tmpl, parent, &err, [&](GameObject& r) {
    r.transform().SetPosition(position);
    r.transform().SetRotation(rotation);
  });
  if (!root) log::Error("[Engine] - [Instantiate] - {}", err);
  return root;
}

GameObject* Engine::Instantiate(const Template& tmpl, Transform* parent) {
  SceneBuilder builder(*this, activeSceneHandle_);
  std::string err;
  GameObject* root = builder.BuildTemplate(tmpl, parent, &err, nullptr);
  if (!root) log::Error("[Engine] - [Instantiate] - {}", err);
  return root;
}

namespace {
// Sets no mark: it collects the object and its descendants into `out`, parents before children.
void MarkSubtree(GameObject& o, std::vector<GameObject*>* out) {
  if (out) out->push_back(&o);
  for (Transform* c : o.transform().children()) MarkSubtree(c->gameObject(), out);
}
}  // namespace

// With a delay the object stays fully alive until RunDelayedDestroys finds its time reached, and
// the weak reference lets it die earlier by other means. Without one it is only flagged, so
// searches, which test `destroyed_`, still find it until the next flush.
void Engine::Destroy(GameObject& obj, double delay) {
  if (obj.destroyed_) return;
  if (delay > 0.0) {
    delayedDestroys_.push_back(
        {WeakRef<GameObject>(&obj),
         clock_.scaledNanos() + static_cast<GameClock::Nanos>(delay * GameClock::kSecond)});
    return;
  }
  obj.destroyPending_ = true;
  anyDestroyed_ = true;
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyPending_ = true;
  anyDestroyed_ = true;
}

void Engine::DestroyImmediate(GameObject& obj) {
  if (obj.destroyed_) return;
  // Callbacks run now and the object is gone for every search; its memory is freed at the end
  // of the phase, since a loop over the objects may be under way.
  DestroyNow(obj);
}

// The subtree is copied out first because callbacks may rearrange the hierarchy. Every OnDisable
// runs before the first OnDestroy. Nothing is freed here, so FlushDestroyed has to follow.
void Engine::DestroyNow(GameObject& obj) {
  std::vector<GameObject*> subtree;
  MarkSubtree(obj, &subtree);
  // Callbacks first, for the whole subtree, while every object is still whole.
  for (GameObject* o : subtree) {
    if (o->destroyed_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      OnComponentDeactivated(c);
    }
  }
  for (GameObject* o : subtree) {
    if (o->destroyed_) continue;
    // Set before the callbacks, so an OnDestroy that destroys this object again returns at once,
    // and a nested call on a relative skips it.
    o->destroyed_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.awoken_) c.OnDestroy();
      // A second stop after the one in OnComponentDeactivated, for sequences that OnDestroy itself
      // started.
      sequences_.StopAll(&c);
    }
    tweens_->KillTarget(&o->transform());
    tweens_->KillTarget(o);
  }
  // Takes the root out of its parent's child list, which would otherwise keep a pointer to freed
  // memory.
  obj.transform().SetParent(nullptr, false);
  anyDestroyed_ = true;
}

// Each round handles whole objects first, then single components on the objects that remain. After
// 16 rounds anything still pending keeps `anyDestroyed_` set and is left for the next flush, so
// callbacks that keep destroying new objects cannot hang the frame.
void Engine::FlushDestroyed() {
  if (!anyDestroyed_) return;
  MarkComponentListsStale();
  // Callbacks may destroy more; go round until nothing is pending.
  for (int round = 0; anyDestroyed_ && round < 16; ++round) {
    anyDestroyed_ = false;
    // Objects made by callbacks in this loop wait for the next round.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n; ++i) {
      GameObject& o = *objects_[i];
      if (o.destroyPending_ && !o.destroyed_) DestroyNow(o);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      GameObject& o = *objects_[i];
      if (o.destroyed_) continue;
      auto& comps = o.components_;
      for (std::size_t k = 0; k < comps.size(); ++k) {
        Component& c = *comps[k];
        if (!c.destroyPending_ || c.destroyed_) continue;
        OnComponentDeactivated(c);
        c.destroyed_ = true;
        if (c.awoken_) c.OnDestroy();
        sequences_.StopAll(&c);
        tweens_->KillTarget(&c);
      }
    }
  }
  // Has to happen before the components are freed below, as the test reads through the pointers
  // and the queue must not outlive them.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& comps = o->components_;
    comps.erase(
        std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return c->destroyed_; }),
        comps.end());
  }
  // Children were detached from their destroyed roots, so freeing in any order is safe.
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
      objects_.end());
}

// Finished entries get an empty reference, and the erase then drops them along with those whose
// object has already gone. Destroy without a delay only sets flags, so it does not grow the list
// being walked.
void Engine::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  const auto now = clock_.scaledNanos();
  for (auto& d : delayedDestroys_) {
    if (d.at <= now) {
      if (GameObject* o = d.obj.get()) Destroy(*o);
      d.obj = WeakRef<GameObject>();
    }
  }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.obj; }),
                         delayedDestroys_.end());
  FlushDestroyed();
}

// Works from any object in the tree by marking its root. The handle -1 stands for no scene, so it
// must not be used as a real scene's handle.
void Engine::DontDestroyOnLoad(GameObject& obj) {
  GameObject& root = obj.transform().root()->gameObject();
  root.sceneHandle_ = -1;
}

// Picks roots by their handle; children follow whatever handle they carry. The size is read anew
// each time, so roots that callbacks add to the same scene are destroyed as well.
void Engine::DestroySceneObjects(int sceneHandle) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroyed_ && !o.transform().parent() && o.sceneHandle_ == sceneHandle) DestroyNow(o);
  }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.obj; }),
                         delayedDestroys_.end());
  FlushDestroyed();
}

// "A/B/C" looks for roots named "A" and asks each for "B/C", moving on to the next root of that
// name if the path fails or ends at an inactive object. A name without a slash matches at any
// depth, first in creation order.
GameObject* Engine::Find(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
      if (o->destroyed_ || o->transform().parent() || o->name() != rootName) continue;
      Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  }
  return out;
}

// Can be less than the size of objects(), which keeps destroyed ones until the next flush.
std::size_t Engine::objectCount() const {
  std::size_t n = 0;
  for (const auto& o : objects_) n += o->destroyed_ ? 0 : 1;
  return n;
}

}  // namespace engine
