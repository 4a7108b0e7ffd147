#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

// Records every lifecycle call it receives as "label:Hook".
class Recorder final : public Component {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onStart;

  void Awake() override {
    Log("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) { g_calls.push_back(label_ + ":" + hook); }
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Engine engine_;
  test::FrameDriver frames_{engine_};
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderAcrossFramesEnableDisableAndDestroy) {
  GameObject& o = engine_.CreateObject("a");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (Calls{"a:Awake", "a:OnEnable"}));
  g_calls.clear();

  frames_.Step();
  EXPECT_EQ(g_calls, (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
  g_calls.clear();

  o.SetActive(false);
  frames_.Step();
  o.SetActive(true);
  frames_.Step();
  // Start never runs twice; a deactivated object misses the frame.
  EXPECT_EQ(g_calls, (Calls{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}));
  g_calls.clear();

  engine_.Destroy(o);
  EXPECT_EQ(g_calls, Calls{});  // destruction waits for the end of the phase
  frames_.Step();
  EXPECT_EQ(g_calls, (Calls{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(engine_.objectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndParentGatesChildren) {
  GameObject& parent = engine_.CreateObject("p");
  parent.SetActive(false);
  GameObject& child = engine_.CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>("c");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(g_calls, Calls{});

  parent.SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c:Awake", "c:OnEnable"}));
  g_calls.clear();

  child.SetActive(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(g_calls, Calls{"c:OnDisable"});  // the child stays off by its own flag
}

TEST_F(LifecycleTest, CreatingAndDeactivatingDuringUpdateIsSafe) {
  GameObject& spawner = engine_.CreateObject("spawner");
  GameObject& victim = engine_.CreateObject("victim");
  victim.AddComponent<Recorder>("victim");
  auto& s = spawner.AddComponent<Recorder>("s");
  int spawned = 0;
  s.onUpdate = [&](Recorder&) {
    // Each update: make an object (which must not update this frame) and switch one off
    // that comes later in the update order.
    GameObject& n = engine_.CreateObject("new");
    n.AddComponent<Recorder>("n" + std::to_string(spawned++));
    victim.SetActive(false);
  };
  frames_.Step();  // Start of everything; first updates
  g_calls.clear();
  frames_.Step();
  // n0 (made last frame) starts and updates now; n1 is made now and waits; victim is off.
  EXPECT_EQ(g_calls, (Calls{"n0:Start", "s:Update", "n1:Awake", "n1:OnEnable", "n0:Update",
                            "s:LateUpdate", "n0:LateUpdate"}))
      << ::testing::PrintToString(g_calls);
}

TEST_F(LifecycleTest, AnObjectSwitchedOnDuringUpdateUpdatesThatFrameWhenItComesLater) {
  GameObject& early = engine_.CreateObject("early");
  GameObject& switcher = engine_.CreateObject("switcher");
  GameObject& late = engine_.CreateObject("late");
  early.AddComponent<Recorder>("e");
  late.AddComponent<Recorder>("l");
  auto& s = switcher.AddComponent<Recorder>("s");
  frames_.Step();  // everything starts
  early.SetActive(false);
  late.SetActive(false);
  frames_.Step();  // the passes run without the two
  s.onUpdate = [&](Recorder&) {
    early.SetActive(true);
    late.SetActive(true);
  };
  g_calls.clear();
  frames_.Step();
  // The pass had gone by the earlier object; the later one is reached as if it had been on.
  EXPECT_EQ(g_calls, (Calls{"s:Update", "e:OnEnable", "l:OnEnable", "l:Update", "e:LateUpdate",
                            "s:LateUpdate", "l:LateUpdate"}))
      << ::testing::PrintToString(g_calls);
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsLaterUpdatesAndChildrenGoToo) {
  GameObject& killer = engine_.CreateObject("killer");
  GameObject& target = engine_.CreateObject("target");
  GameObject& targetChild = engine_.CreateObject("child", &target.transform());
  target.AddComponent<Recorder>("t");
  targetChild.AddComponent<Recorder>("tc");
  auto& k = killer.AddComponent<Recorder>("k");
  frames_.Step();
  g_calls.clear();
  WeakRef<GameObject> weakChild(&targetChild);
  k.onUpdate = [&](Recorder&) {
    if (GameObject* t = engine_.Find("target")) engine_.Destroy(*t);
  };
  frames_.Step();
  // Destroyed at the end of the update phase: target still updated this frame (it was alive),
  // then both went with their callbacks, and the weak reference reads null.
  EXPECT_EQ(g_calls, (Calls{"k:Update", "t:Update", "tc:Update", "t:OnDisable", "tc:OnDisable",
                            "t:OnDestroy", "tc:OnDestroy", "k:LateUpdate"}))
      << ::testing::PrintToString(g_calls);
  EXPECT_FALSE(weakChild);
  EXPECT_EQ(engine_.objectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyRunsOnTheScaledClock) {
  GameObject& o = engine_.CreateObject("o");
  frames_.Step();  // the first frame has no length
  engine_.Destroy(o, 0.5);
  frames_.Step(29);
  EXPECT_EQ(engine_.objectCount(), 1u);
  engine_.clock().SetTimeScale(0.0f);
  frames_.Step(10);
  EXPECT_EQ(engine_.objectCount(), 1u);
  engine_.clock().SetTimeScale(1.0f);
  frames_.Step(1);
  EXPECT_EQ(engine_.objectCount(), 0u);  // 30 frames of 1/60 s: exactly 0.5 s
}

TEST_F(LifecycleTest, FindByNameTagTypeAndPathSkipInactive) {
  GameObject& a = engine_.CreateObject("Hud");
  GameObject& b = engine_.CreateObject("Score", &a.transform());
  b.SetTag("Label");
  b.AddComponent<Recorder>("b");
  EXPECT_EQ(engine_.Find("Hud/Score"), &b);
  EXPECT_EQ(engine_.FindWithTag("Label"), &b);
  EXPECT_EQ(engine_.FindObjectOfType<Recorder>(), b.GetComponent<Recorder>());
  a.SetActive(false);
  EXPECT_EQ(engine_.Find("Score"), nullptr);
  EXPECT_EQ(engine_.FindWithTag("Label"), nullptr);
  EXPECT_EQ(engine_.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(engine_.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, SurvivorsOutliveSceneChangeAndOthersAreDestroyed) {
  GameObject& keep = engine_.CreateObject("keep");
  GameObject& keepChild = engine_.CreateObject("kc", &keep.transform());
  engine_.DontDestroyOnLoad(keep);
  engine_.CreateObject("drop").AddComponent<Recorder>("drop");
  g_calls.clear();
  engine_.DestroySceneObjects(engine_.activeSceneHandle());
  EXPECT_EQ(g_calls, (Calls{"drop:OnDisable", "drop:OnDestroy"}));
  EXPECT_EQ(engine_.Find("keep"), &keep);
  EXPECT_EQ(keepChild.sceneHandle(), -1);
}

TEST(TransformTest, WorldValuesThroughParentChainAndReparenting) {
  Engine engine;
  GameObject& p = engine.CreateObject("p");
  p.transform().SetPosition({10, 0, 0});
  p.transform().SetLocalRotation(RotationZ(90));
  p.transform().SetLocalScale({2, 2, 1});
  GameObject& c = engine.CreateObject("c", &p.transform());
  c.transform().SetLocalPosition({1, 0, 0});
  const Vec3 w = c.transform().position();
  EXPECT_NEAR(w.x, 10.0f, 1e-5f);
  EXPECT_NEAR(w.y, 2.0f, 1e-5f);
  EXPECT_NEAR(c.transform().eulerAngles().z, 90.0f, 1e-3f);

  c.transform().SetParent(nullptr, true);  // keeps the world place
  EXPECT_NEAR(c.transform().localPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(c.transform().localScale().x, 2.0f, 1e-5f);

  c.transform().SetParent(&p.transform(), true);
  p.transform().RotateZ(-90);
  EXPECT_NEAR(c.transform().position().x, 12.0f, 1e-4f);
  // A parent cannot become its own descendant's child.
  p.transform().SetParent(&c.transform());
  EXPECT_EQ(p.transform().parent(), nullptr);
}

TEST(TransformTest, KeptWorldValuesFollowAChangeAnywhereUpTheChain) {
  Engine engine;
  GameObject& g = engine.CreateObject("g");
  GameObject& p = engine.CreateObject("p", &g.transform());
  GameObject& c = engine.CreateObject("c", &p.transform());
  p.transform().SetLocalPosition({1, 0, 0});
  // Read once so that the world values, the inverse and the rotation are all kept...
  c.transform().SetPosition({3, 0, 0});
  c.transform().SetRotation(RotationZ(30));
  EXPECT_NEAR(c.transform().localPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(c.transform().position().x, 3.0f, 1e-5f);
  // ...then move and turn the grandparent: the child's next placement must see it.
  g.transform().SetLocalPosition({0, 5, 0});
  g.transform().SetLocalRotation(RotationZ(90));
  EXPECT_NEAR(c.transform().eulerAngles().z, 120.0f, 1e-3f);
  const Vec3 moved = c.transform().position();  // three units up from the grandparent
  EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.y, 8.0f, 1e-5f);
  c.transform().SetPosition({0, 5, 0});
  c.transform().SetRotation(RotationZ(30));
  const Vec3 local = c.transform().localPosition();
  EXPECT_NEAR(local.x, -1.0f, 1e-5f);  // p sits at (0, 6) now, c one unit below it
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
  EXPECT_NEAR(c.transform().localEulerAngles().z, 300.0f, 1e-3f);
  const Vec3 back = p.transform().InverseTransformPoint({0, 6, 0});
  EXPECT_NEAR(back.x, 0.0f, 1e-5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

// A component without hooks of its own is skipped by the frame passes from its first one
// on; that must not cost a neighbour on the same object the hook it has.
class LateOnly final : public Component {
 public:
  int late = 0;
  void LateUpdate() override { ++late; }
};

TEST(FrameHooksTest, AComponentWithOneHookGetsItEveryFrameNextToOnesWithNone) {
  Engine engine;
  GameObject& obj = engine.CreateObject("o");
  obj.AddComponent<Component>();
  auto& late = obj.AddComponent<LateOnly>();
  test::FrameDriver driver(engine, 60);
  driver.Step(5);
  EXPECT_EQ(late.late, 5);
}

TEST_F(LifecycleTest, AComponentAddedLaterUpdatesInItsObjectsPlaceAndOnlyWhileActive) {
  GameObject& a = engine_.CreateObject("a");
  GameObject& b = engine_.CreateObject("b");
  a.AddComponent<Recorder>("a1");
  b.AddComponent<Recorder>("b1");
  frames_.Step(2);
  a.AddComponent<Recorder>("a2");
  frames_.Step();
  g_calls.clear();
  frames_.Step();
  // By object, then by component: not in the order the components came.
  EXPECT_EQ(g_calls, (Calls{"a1:Update", "a2:Update", "b1:Update", "a1:LateUpdate", "a2:LateUpdate",
                            "b1:LateUpdate"}))
      << ::testing::PrintToString(g_calls);
  a.SetActive(false);
  g_calls.clear();
  frames_.Step();
  EXPECT_EQ(g_calls, (Calls{"b1:Update", "b1:LateUpdate"})) << ::testing::PrintToString(g_calls);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class AppEventRecorder final : public Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST(AppEventTest, ComponentsAndListenersHearEventsAndQuitOnlyOnce) {
  Engine engine;
  auto& active = engine.CreateObject("a").AddComponent<AppEventRecorder>();
  GameObject& off = engine.CreateObject("b");
  auto& inactive = off.AddComponent<AppEventRecorder>();
  off.SetActive(false);
  std::vector<Engine::AppEvent> heard;
  const int id = engine.AddAppEventListener([&](Engine::AppEvent e) { heard.push_back(e); });
  engine.SendAppEvent(Engine::AppEvent::FocusLost);
  engine.SendAppEvent(Engine::AppEvent::Pause);
  engine.SendAppEvent(Engine::AppEvent::Quit);
  engine.SendAppEvent(Engine::AppEvent::Quit);
  EXPECT_EQ(active.seen, (std::vector<std::string>{"blur", "pause", "quit"}));
  EXPECT_TRUE(inactive.seen.empty());
  EXPECT_EQ(heard.size(), 3u);
  engine.RemoveAppEventListener(id);
  engine.SendAppEvent(Engine::AppEvent::Resume);
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace engine
