#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"
#include "engine/core/SequenceScheduler.h"

namespace engine {

class AssetDatabase;
class ComponentRegistry;
class EngineSystem;
class Input;
class Report;
class SceneManager;
class SettingsStore;
class Template;
class TweenManager;

/// The runtime: every scene object, the clock, sequences, tweens and the frame loop.
///
/// Frame order: begin-frame systems (worker results); scene activation; input and pointer
/// events; fixed steps (FixedUpdate, physics, sequences waiting for a fixed step); Start of
/// new components; Update; due sequences; tweens; LateUpdate; rendering; end-of-frame
/// sequences. Destroyed objects are removed after each phase. One main thread runs it all.
///
/// One engine is "current" at a time (the one most recently made and not yet gone), for the
/// static accessors that game code uses in place of passing the engine around.
class Engine final {
 public:
  struct Options {
    std::uint64_t seed = 1;
    std::string contentDir;  // packaged content (built-in resources live under it)
    std::string dataDir;     // persistent data; empty keeps settings in memory
  };

  explicit Engine(Options options);
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  const Options& options() const { return options_; }

  // ---- frame loop
  /// Runs one frame; `realNow` is real time since start-up.
  void RunFrame(GameClock::Nanos realNow);
  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  SequenceScheduler& sequences() { return sequences_; }
  TweenManager& tweens() { return *tweens_; }
  Random& random() { return random_; }
  const LocalClock& localClock() const { return *localClock_; }
  /// Replaces the wall clock (tests move a fake one).
  void SetLocalClock(std::shared_ptr<LocalClock> clock) { localClock_ = std::move(clock); }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  /// Runs `fn` on the main thread at the start of the next frame; callable from any thread.
  void Post(std::function<void()> fn);
  // ---- application events: backends report them, components and listeners hear them
  /// ScreenResized: the window changed size, and with it the game's screen (Screen), so
  /// what was fitted to it is fitted again.
  enum class AppEvent { Pause, Resume, FocusLost, FocusGained, Quit, ScreenResized };
  using AppEventListener = std::function<void(AppEvent)>;
  /// For plain classes that must hear application events (the player data store flushes on
  /// them). Returns an id for RemoveAppEventListener.
  int AddAppEventListener(AppEventListener listener);
  void RemoveAppEventListener(int id);
  /// Delivers an event to every active component, then to the listeners. Quit is delivered
  /// once however often it is sent.
  void SendAppEvent(AppEvent event);

  /// Asks the program to end after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- services the rest of the engine hangs here
  AssetDatabase& assets() { return *assets_; }
  SceneManager& scenes() { return *scenes_; }
  ComponentRegistry& registry() { return *registry_; }
  Input& input() { return *input_; }
  SettingsStore& settings() { return *settings_; }
  Report& report() { return *report_; }

  // ---- objects
  /// A new empty active object in the active scene (or under `parent`).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// An instance of a template: its objects, components and field values, placed at
  /// `position` / `rotation` (world), under `parent` when given. Load errors are logged and
  /// give null.
  GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
  /// Destroys at the end of the current phase (or `delay` scaled seconds later), with
  /// OnDisable and OnDestroy; children go with it.
  void Destroy(GameObject& obj, double delay = 0.0);
  /// Destroys now, with OnDisable and OnDestroy (the memory goes at the end of the phase).
  void DestroyImmediate(GameObject& obj);
  /// Destroys one component.
  void Destroy(Component& component);
  /// Keeps the object (a root object) when the scene changes.
  void DontDestroyOnLoad(GameObject& obj);

  // Searches skip destroyed objects, and inactive ones unless asked.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t objectCount() const;
  /// Every component of `kind` (renderers, cameras) on an object not destroyed, active or
  /// not, in the order of the objects and of their components. Kept between frames and made
  /// again only after objects or components come or go, so the passes that look for a kind
  /// every frame do not walk every component.
  const std::vector<Component*>& ComponentsOfKind(Component::Kind kind);

  // ---- scenes (used by the scene manager)
  int activeSceneHandle() const { return activeSceneHandle_; }
  void SetActiveSceneHandle(int handle) { activeSceneHandle_ = handle; }
  /// Destroys at once every object of scenes other than the kept ones.
  void DestroySceneObjects(int sceneHandle);

  // ---- used by GameObject and Component
  void QueueStart(Component& c);
  void OnComponentAdded() { MarkComponentListsStale(); }
  /// An object became active or inactive in the hierarchy (the frame passes leave inactive
  /// objects out).
  void OnActivityChanged(bool nowActive) {
    hookListsStale_ = true;
    if (nowActive) activatedDuringPass_ = true;
  }
  void OnComponentDeactivated(Component& c);

 private:
  void FlushDestroyed();
  void DestroyNow(GameObject& obj);
  void RunStarts();
  void RunDelayedDestroys();
  void DrainPosted();
  /// Whether a frame pass calls this component's hook now.
  static bool CallsHook(const Component& c, std::uint8_t idleBit);
  template <typename F>
  void ForEachActiveComponent(std::vector<Component*>& hooked, std::uint8_t idleBit, F&& f);
  /// The rest of a pass after `current` the way the lists are made, object by object up to
  /// the first `objectCount`: an object switched on during the pass is not in its list.
  template <typename F>
  void FinishPassByObjects(const Component& current, std::size_t objectCount, std::uint8_t idleBit,
                           F&& f);
  /// The lists below are stale: an object or a component came or went.
  void MarkComponentListsStale() {
    hookListsStale_ = true;
    kindListsStale_ = true;
  }
  /// Made again only at the start of a pass, never while one walks them.
  void RefreshHookLists();
  void RefreshKindLists();
  template <typename F>
  void ForEachLiveComponent(F&& f) const;

  Options options_;
  GameClock clock_;
  Random random_;
  std::shared_ptr<LocalClock> localClock_;
  SequenceScheduler sequences_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Report> report_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // The components each frame pass calls (on objects active in the hierarchy, not yet found
  // to have the default hook: most components of a scene sit on hidden popups and pooled
  // effects) and those of each kind, in object order; made again when stale.
  std::vector<Component*> fixedUpdateHooks_;
  std::vector<Component*> updateHooks_;
  std::vector<Component*> lateUpdateHooks_;
  std::vector<Component*> renderers_;
  std::vector<Component*> cameras_;
  std::vector<Component*> noComponents_;
  bool hookListsStale_ = true;
  bool activatedDuringPass_ = false;
  bool kindListsStale_ = true;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startScratch_;
  struct DelayedDestroy {
    WeakRef<GameObject> obj;
    GameClock::Nanos at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedScratch_;
  std::mutex postedMutex_;
  bool anyDestroyed_ = false;
  bool quitRequested_ = false;
  int activeSceneHandle_ = 0;
  Engine* previous_ = nullptr;
  std::vector<std::pair<int, AppEventListener>> appListeners_;
  int nextAppListener_ = 1;
  bool quitSent_ = false;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) {
      if (includeInactive || t->enabled()) return t;
    }
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* t : o->GetComponents<T>()) {
      if (includeInactive || t->enabled()) out.push_back(t);
    }
  }
  return out;
}

}  // namespace engine
