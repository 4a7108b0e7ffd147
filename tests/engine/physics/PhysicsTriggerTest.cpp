/*
 * Checks when trigger callbacks arrive, in which order and on which side. TriggerLog components on
 * both objects write into one shared list, so the order across objects is kept, and each entry
 * carries the fixed step that counter_ has reached. Tests move, disable or destroy one side and
 * compare the list with the expected enter, stay and exit calls. Table tests clear scene and list
 * between rows, since destroying objects can log exits of its own. The last test hooks `react` to
 * change the scene from inside a callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

// Holds copies of names, step and positions instead of pointers, because objects move on or are
// destroyed before the test reads the entries.
struct Event {
  std::string self, kind, other;
  int step;
  float selfX, otherX;
};

std::string Describe(const Event& e) {
  return e.self + " " + e.kind + " " + e.other;
}

// Records every trigger call its object gets; `react` runs after recording.
class TriggerLog final : public Component {
 public:
  // `events` and `step` must be set before the first trigger call, as Add() uses them unchecked;
  // Log() does so right after adding the component.
  std::vector<Event>* events = nullptr;
  const int* step = nullptr;
  std::function<void(const std::string& kind, Collider2D& other)> react;

  void OnTriggerEnter2D(Collider2D& o) override { Add("enter", o); }
  void OnTriggerStay2D(Collider2D& o) override { Add("stay", o); }
  void OnTriggerExit2D(Collider2D& o) override { Add("exit", o); }

 private:
  void Add(const std::string& kind, Collider2D& o) {
    events->push_back({gameObject().name(), kind, o.gameObject().name(), *step,
                       transform().position().x, o.transform().position().x});
    // Recording comes first so that calls set off by `react` land after this one in the list.
    // Nothing touches `o` afterwards, because `react` may have freed its object.
    if (react) react(kind, o);
  }
};

class PhysicsTriggerTest : public test::PhysicsFixture {
 protected:
  TriggerLog& Log(GameObject& o) {
    auto& l = o.AddComponent<TriggerLog>();
    l.events = &events_;
    l.step = &counter_.steps;
    return l;
  }
  std::vector<Event> Of(const std::string& self) const {
    std::vector<Event> out;
    for (const Event& e : events_) {
      if (e.self == self) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> Described() const {
    std::vector<std::string> out;
    for (const Event& e : events_) out.push_back(Describe(e));
    return out;
  }
  // Destroys every object (their exits included) and forgets the calls so far.
  void ClearScene() {
    std::vector<GameObject*> roots;
    for (const auto& o : engine_.objects()) {
      // Skips objects already marked destroyed, and children, which go with their root.
      if (!o->isDestroyed() && !o->transform().parent()) roots.push_back(o.get());
    }
    for (GameObject* o : roots) engine_.DestroyImmediate(*o);
    events_.clear();
  }
  // A kinematic trigger circle and a static box, overlapping at the origin.
  void MakeOverlappingPair() {
    // "Sensor" is built before "Solid", and the expected lists rely on that order. The circle
    // reaches x = 0.5 and the box starts at -0.3, so they overlap from the start.
    sensor_ = &Make("Sensor", {0, 0});
    Body(*sensor_, RigidbodyType2D::Kinematic);
    Circle(*sensor_, 0.5f, /*trigger=*/true);
    Log(*sensor_);
    solid_ = &Make("Solid", {0.2f, 0});
    Box(*solid_, {1, 1});
    Log(*solid_);
  }

  std::vector<Event> events_;
  GameObject* sensor_ = nullptr;
  GameObject* solid_ = nullptr;
};

// Overlap of a radius-0.5 circle and a 1x1 box (with Box2D's 0.01 skin): |x| < 1.01.
TEST_F(PhysicsTriggerTest, KinematicTriggerPassingAStaticColliderEntersStaysAndExits) {
  GameObject& wall = Make("Wall", {0, 0});
  Box(wall, {1, 1});
  Log(wall);
  GameObject& mover = Make("Mover", {-3, 0});
  Body(mover, RigidbodyType2D::Kinematic);
  Circle(mover, 0.5f, /*trigger=*/true);
  Log(mover);

  // The mover advances 0.1 per frame, but 60 frames hold only about 50 fixed steps, so about one
  // frame in six has none. Between two steps it therefore moves 0.1 or 0.2, which sets the limits
  // below.
  for (int i = 1; i <= 60; ++i) {
    mover.transform().SetLocalPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
    frames_.Step();
  }
  ASSERT_GT(counter_.steps, 40);

  for (const char* side : {"Mover", "Wall"}) {
    SCOPED_TRACE(side);
    const std::vector<Event> ev = Of(side);
    ASSERT_GE(ev.size(), 7u);
    const std::string other = std::string(side) == "Mover" ? "Wall" : "Mover";
    const Event& enter = ev.front();
    const Event& exit = ev.back();
    EXPECT_EQ(enter.kind, "enter");
    EXPECT_EQ(exit.kind, "exit");
    // One stay in every step between, none outside.
    EXPECT_EQ(static_cast<int>(ev.size()) - 2, exit.step - enter.step - 1);
    // Entry i must belong to step enter.step + i. An enter in step 10 and an exit in step 14, for
    // instance, leave stays in 11, 12 and 13.
    for (std::size_t i = 1; i + 1 < ev.size(); ++i) {
      EXPECT_EQ(ev[i].kind, "stay");
      EXPECT_EQ(ev[i].step, enter.step + static_cast<int>(i));
    }
    for (const Event& e : ev) {
      EXPECT_EQ(e.other, other);
      const float moverX = std::string(side) == "Mover" ? e.selfX : e.otherX;
      if (e.kind == "exit") {
        // The first position outside is 1.1, or 1.2 when the frame at 1.1 took no step.
        EXPECT_GE(moverX, 1.01f);
        EXPECT_LT(moverX, 1.25f);
      } else {
        EXPECT_LT(std::abs(moverX), 1.01f);
      }
    }
    const float enterX = std::string(side) == "Mover" ? enter.selfX : enter.otherX;
    // The first touching position is -1.0, or -0.9 when that frame took no step.
    EXPECT_LT(enterX, -0.85f);  // entered as soon as it touched
  }
  EXPECT_EQ(world_.triggerContactCount(), 0u);
}

TEST_F(PhysicsTriggerTest, RuleNeedsATriggerAndAMovingBody) {
  // None is a collider without any body, StaticBody one with a body of type Static; the table
  // expects both to count as not moving.
  enum class B { None, Kinematic, Dynamic, StaticBody };
  struct Side {
    B body;
    bool trigger;
  };
  struct Case {
    const char* what;
    Side a, b;
    bool reports;
  };
  const Case cases[] = {
      {"static trigger, static collider", {B::None, true}, {B::None, false}, false},
      {"kinematic trigger, static collider", {B::Kinematic, true}, {B::None, false}, true},
      {"static trigger, kinematic collider", {B::None, true}, {B::Kinematic, false}, true},
      {"kinematic and static, no trigger", {B::Kinematic, false}, {B::None, false}, false},
      {"trigger on a Static body, static collider", {B::StaticBody, true}, {B::None, false}, false},
      {"dynamic trigger, static trigger", {B::Dynamic, true}, {B::None, true}, true},
      {"two kinematic triggers", {B::Kinematic, true}, {B::Kinematic, true}, true},
  };
  auto build = [this](const char* name, Vec2 at, Side s) -> GameObject& {
    GameObject& o = Make(name, at);
    if (s.body == B::Kinematic) Body(o, RigidbodyType2D::Kinematic);
    // Without gravity the dynamic body stays where the overlap is.
    if (s.body == B::Dynamic) Body(o, RigidbodyType2D::Dynamic).SetGravityScale(0.0f);
    if (s.body == B::StaticBody) Body(o, RigidbodyType2D::Static);
    Circle(o, 0.5f, s.trigger);
    Log(o);
    return o;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    build("A", {0, 0}, c.a);
    // Two circles of radius 0.5 with centres 0.5 apart overlap clearly, so a silent row is due to
    // the rule and not to distance.
    build("B", {0.5f, 0}, c.b);
    frames_.Step(6);
    if (c.reports) {
      // Six frames last 0.1 s, about five fixed steps, which is enough for an enter and two stays.
      ASSERT_GE(Of("A").size(), 3u);
      EXPECT_EQ(Describe(Of("A").front()), "A enter B");
      EXPECT_EQ(Describe(Of("B").front()), "B enter A");
      EXPECT_EQ(Of("A").back().kind, "stay");
    } else {
      EXPECT_EQ(Described(), std::vector<std::string>{});
    }
    ClearScene();
  }

  // Two triggers on one body never report to each other.
  events_.clear();
  // The child has no body of its own, so its collider belongs to the parent's, and their overlap
  // must stay silent.
  GameObject& parent = build("Parent", {0, 0}, {B::Kinematic, true});
  GameObject& child = Make("Child", {0.2f, 0}, &parent.transform());
  Circle(child, 0.5f, /*trigger=*/true);
  Log(child);
  frames_.Step(6);
  EXPECT_EQ(Described(), std::vector<std::string>{});
}

TEST_F(PhysicsTriggerTest, LeavingTheWorldEndsContactsWithExitOnBothSides) {
  using Objects = std::function<void(Engine&, GameObject & sensor, GameObject & solid)>;
  struct Case {
    const char* what;
    Objects leave;
    // True when the exits must arrive inside the `leave` call itself; false for Destroy, which is
    // deferred, so the list stays empty until the next frame.
    bool atOnce;
  };
  const Case cases[] = {
      {"deactivate the static object",
       [](Engine&, GameObject&, GameObject& s) { s.SetActive(false); }, true},
      {"deactivate the trigger object",
       [](Engine&, GameObject& t, GameObject&) { t.SetActive(false); }, true},
      {"disable the static collider",
       [](Engine&, GameObject&, GameObject& s) {
         s.GetComponent<BoxCollider2D>()->SetEnabled(false);
       },
       true},
      {"destroy the static object", [](Engine& e, GameObject&, GameObject& s) { e.Destroy(s); },
       false},
      {"destroy the trigger object", [](Engine& e, GameObject& t, GameObject&) { e.Destroy(t); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeOverlappingPair();
    Steps(1);
    ASSERT_EQ(Described(), (std::vector<std::string>{"Sensor enter Solid", "Solid enter Sensor"}));
    events_.clear();

    c.leave(engine_, *sensor_, *solid_);
    if (!c.atOnce) {
      EXPECT_TRUE(events_.empty());
      frames_.Step();
    }
    EXPECT_EQ(Described(), (std::vector<std::string>{"Sensor exit Solid", "Solid exit Sensor"}));
    EXPECT_EQ(world_.triggerContactCount(), 0u);
    events_.clear();
    // The exits must not be repeated, nor may a stay follow them.
    frames_.Step(5);
    EXPECT_TRUE(events_.empty());

    ClearScene();
  }
}

TEST_F(PhysicsTriggerTest, ReactivatedObjectEntersAgain) {
  MakeOverlappingPair();
  Steps(2);
  solid_->SetActive(false);
  Steps(2);
  // Drops the first enter and the exits, so that the entries checked below come from the second
  // contact. Had the old contact been kept, they would begin with a stay.
  events_.clear();
  solid_->SetActive(true);
  Steps(2);
  ASSERT_GE(events_.size(), 2u);
  EXPECT_EQ(Describe(Of("Sensor").front()), "Sensor enter Solid");
  EXPECT_EQ(Describe(Of("Solid").front()), "Solid enter Sensor");
}

TEST_F(PhysicsTriggerTest, TurningTheTriggerOffEndsTheContact) {
  MakeOverlappingPair();
  Steps(2);
  events_.clear();
  sensor_->GetComponent<CircleCollider2D>()->SetIsTrigger(false);
  // The shapes still overlap, but neither is a trigger now. Unlike disabling the collider, this is
  // checked only after a step, which must bring the two exits and no further stay.
  Steps(1);
  EXPECT_EQ(Described(), (std::vector<std::string>{"Sensor exit Solid", "Solid exit Sensor"}));
}

TEST_F(PhysicsTriggerTest, CallbacksMayEndTheContactTheyReport) {
  // The sensor's collider is older, so its side is called first within a pair.
  using Objects = std::function<void(Engine&, GameObject & sensor, GameObject & solid)>;
  struct Case {
    const char* what;
    Objects arm;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"enter deactivates the other side before it heard of the contact",
       [](Engine&, GameObject& sensor, GameObject& solid) {
         // The capture refers to the GameObject itself and not to the parameter, so it is still
         // usable after `arm` has returned. "Solid" never got its enter and therefore must get no
         // exit either.
         sensor.GetComponent<TriggerLog>()->react = [&solid](const std::string& kind, Collider2D&) {
           if (kind == "enter") solid.SetActive(false);
         };
       },
       {"Sensor enter Solid", "Sensor exit Solid"}},
      {"enter destroys its own object (deferred)",
       [](Engine& e, GameObject& sensor, GameObject&) {
         sensor.GetComponent<TriggerLog>()->react = [&e, &sensor](const std::string& kind,
                                                                  Collider2D&) {
           // Destroy is deferred, so "Solid" still hears of the contact before both sides get
           // their exit.
           if (kind == "enter") e.Destroy(sensor);
         };
       },
       {"Sensor enter Solid", "Solid enter Sensor", "Sensor exit Solid", "Solid exit Sensor"}},
      {"enter frees the other object at once",
       [](Engine& e, GameObject&, GameObject& solid) {
         solid.GetComponent<TriggerLog>()->react = [&e](const std::string& kind,
                                                        Collider2D& other) {
           // "Solid" is called second, so `other` is the sensor's collider, freed while the world
           // is still reporting the pair. Both exits must arrive all the same, the sensor's own
           // included.
           if (kind == "enter") e.DestroyImmediate(other.gameObject());
         };
       },
       {"Sensor enter Solid", "Solid enter Sensor", "Sensor exit Solid", "Solid exit Sensor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeOverlappingPair();
    // Apart until every component has started, then together.
    sensor_->transform().SetLocalPosition({10, 0, 0});
    frames_.Step();
    sensor_->transform().SetLocalPosition({0, 0, 0});
    // Armed after the frame spent apart, so the first enter that `react` sees is the one from the
    // coming steps.
    c.arm(engine_, *sensor_, *solid_);
    frames_.Step(6);
    EXPECT_EQ(Described(), c.expected);
    EXPECT_EQ(world_.triggerContactCount(), 0u);
    ClearScene();
  }
}

}  // namespace
}  // namespace engine
