/*
 * Loads templates and scenes from the test content directory and checks how references between
 * objects are bound, when Awake runs, when an asynchronous load swaps scenes and what a failed
 * load reports. Linker is the probe: Bind hands its members to the loader and Awake appends to a
 * global list, so a test can compare both the links and the waking order. The fixture clears that
 * list and registers Linker before a test body loads content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/BezierPath.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine {
namespace {

// Labels in the order their components woke. The list outlives each test, so the fixture
// constructor has to empty it.
std::vector<std::string> g_awake;

// A component with one field of each kind of reference.
class Linker final : public Component {
 public:
  std::string label;
  float speed = 0.0f;
  GameObject* target = nullptr;
  Transform* targetTransform = nullptr;
  Linker* partner = nullptr;
  const Template* spawn = nullptr;
  Color colour;
  std::vector<Vec3> points;
  bool partnerBoundBeforeAwake = false;

  // Used in both directions: a load fills these members, while a Fields in Dump mode makes the
  // same calls write them out. A new member has to be listed here to take part in either.
  void Bind(Fields& f) override {
    f("label", label);
    f("speed", speed);
    f("target", target);
    f("targetTransform", targetTransform);
    f("partner", partner);
    f("spawn", spawn);
    f("colour", colour);
    f("points", points);
  }
  void Awake() override {
    g_awake.push_back(label);
    // A partner whose label is still empty here has not had its own fields filled yet. A null
    // partner passes as well, so a test that relies on this flag must check the pointer too.
    partnerBoundBeforeAwake = partner == nullptr || !partner->label.empty();
  }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    g_awake.clear();
    engine_.registry().Register<Linker>("Linker");
  }
  Engine engine_{Engine::Options{7, TEST_CONTENT_DIR, ""}};
  test::FrameDriver frames_{engine_};
};

TEST_F(SceneTest, TemplateInstanceResolvesItsOwnReferences) {
  const Template* t = engine_.assets().LoadTemplate("TestMarble");
  ASSERT_NE(t, nullptr);
  GameObject* m = engine_.Instantiate(*t, {3, 4, 0}, RotationZ(90));
  ASSERT_NE(m, nullptr);
  auto* link = m->GetComponent<Linker>();
  ASSERT_NE(link, nullptr);
  // glow stays null when the child came out active, which lets the one assertion below check that
  // state.
  GameObject* glow = m->transform().Find("Glow")->gameObject().activeSelf()
                         ? nullptr
                         : &m->transform().Find("Glow")->gameObject();
  ASSERT_NE(glow, nullptr);  // inactive in the template, and so in the instance
  EXPECT_EQ(link->target, glow);
  EXPECT_EQ(link->targetTransform, &glow->transform());
  EXPECT_EQ(link->partner, glow->GetComponent<Linker>());
  EXPECT_FLOAT_EQ(link->speed, 1.3f);
  EXPECT_EQ(link->colour, Color::Bytes(255, 128, 0));
  ASSERT_EQ(link->points.size(), 2u);
  EXPECT_EQ(link->points[1], Vec3(1, 2, 3));
  EXPECT_EQ(m->tag(), "Marbles");
  EXPECT_EQ(m->layer(), Layers::NameToLayer("Game"));
  EXPECT_NEAR(m->transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(m->transform().localScale().x, 0.55f, 1e-6f);
  // Only the active object woke; the glow waits for its activation.
  EXPECT_EQ(g_awake, std::vector<std::string>{"marble"});
  // Waking happens inside SetActive, with no frame stepped in between.
  glow->SetActive(true);
  EXPECT_EQ(g_awake, (std::vector<std::string>{"marble", "glow"}));

  // A second instance is independent of the first.
  GameObject* m2 = engine_.Instantiate(*t);
  ASSERT_NE(m2, nullptr);
  EXPECT_NE(m2->GetComponent<Linker>()->target, glow);
}

TEST_F(SceneTest, SceneActivationWaitsUntilAllowedAndReplacesTheOldScene) {
  ASSERT_TRUE(engine_.scenes().LoadSceneNow("TestOther"));
  GameObject& survivor = engine_.CreateObject("Survivor");
  engine_.DontDestroyOnLoad(survivor);

  auto op = engine_.scenes().LoadSceneAsync("TestSmall");
  // Set before the first frame is stepped, so the load has no chance to activate on its own.
  // Progress then climbs to 0.9 and holds there until the flag is raised.
  op->allowSceneActivation = false;
  EXPECT_LT(op->progress(), 0.9f);
  frames_.Step(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(engine_.Find("Other"), nullptr);  // still the old scene
  EXPECT_EQ(engine_.Find("Holder"), nullptr);

  op->allowSceneActivation = true;
  frames_.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->error().empty()) << op->error();
  EXPECT_EQ(engine_.scenes().activeSceneName(), "TestSmall");
  EXPECT_EQ(engine_.Find("Other"), nullptr);
  EXPECT_EQ(engine_.Find("Survivor"), &survivor);

  GameObject* holder = engine_.Find("Holder");
  GameObject* ball = engine_.Find("Holder/Ball");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(ball, nullptr);
  auto* hl = holder->GetComponent<Linker>();
  auto* bl = ball->GetComponent<Linker>();
  EXPECT_EQ(hl->target, ball);
  ASSERT_NE(hl->spawn, nullptr);
  EXPECT_EQ(hl->spawn->name(), "TestMarble");
  // The scene's override set the label and the partner; the template's own fields remain.
  EXPECT_EQ(bl->label, "ball-override");
  EXPECT_EQ(bl->partner, hl);
  EXPECT_FLOAT_EQ(bl->speed, 1.3f);
  // partner is hl, not null, so the flag proves that the holder's label was filled before the ball
  // woke.
  EXPECT_TRUE(bl->partnerBoundBeforeAwake);
  EXPECT_NEAR(ball->transform().position().x, 2.0f, 1e-5f);

  auto* track = engine_.FindObjectOfType<BezierPath>();
  ASSERT_NE(track, nullptr);
  const auto& pts = track->VertexPoints();
  ASSERT_GT(pts.size(), 10u);
  EXPECT_NEAR(pts.front().x, -4.0f, 1e-4f);
  EXPECT_NEAR(pts.front().y, -2.0f, 1e-4f);  // world space: the object sits at y = -2
  EXPECT_NEAR(pts.back().x, 4.0f, 1e-4f);
  EXPECT_FALSE(track->Road().empty());
  EXPECT_NEAR(track->WorldBounds().max.y, 1.0f, 0.3f);
}

TEST_F(SceneTest, LoadErrorsNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* scene;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"TestBadField", {"TestBadField", "Broken/Leaf", "Linker", "speed", "number"}},
      {"TestBadRef", {"TestBadRef", "Broken", "target", "nowhere"}},
      {"TestBadType", {"TestBadType", "NoSuchThing"}},
      {"TestTypo", {"TestTypo", "sped"}},
      {"NoSuchScene", {"NoSuchScene"}},
  };
  // One engine serves every case, so a failed load must leave it fit for the next one. err is
  // declared inside the loop so that an earlier message cannot satisfy a later case.
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(engine_.scenes().LoadSceneNow(c.scene, &err)) << c.scene;
    for (const auto& m : c.mentions) {
      EXPECT_NE(err.find(m), std::string::npos) << c.scene << ": '" << m << "' not in: " << err;
    }
    EXPECT_EQ(engine_.Find("Broken"), nullptr) << c.scene << " left objects behind";
  }
  EXPECT_TRUE(g_awake.empty());
}

TEST_F(SceneTest, DumpWritesFieldsBackWithReferencesAsIds) {
  GameObject* m = engine_.Instantiate(*engine_.assets().LoadTemplate("TestMarble"));
  ASSERT_NE(m, nullptr);
  BindContext ctx;
  // A dump writes an object reference as the id found in this map, so mapping the first child to
  // "glow" is what makes doc["target"] come out as that text.
  ctx.idsByObject[m->transform().GetChild(0) ? &m->transform().GetChild(0)->gameObject()
                                             : nullptr] = "glow";
  nlohmann::json doc = nlohmann::json::object();
  Fields dump(Fields::Mode::Dump, doc, ctx);
  m->GetComponent<Linker>()->Bind(dump);
  EXPECT_EQ(doc["label"], "marble");
  EXPECT_EQ(doc["target"], "glow");
  EXPECT_EQ(doc["spawn"], nullptr);
  EXPECT_EQ(doc["points"].size(), 2u);
}

}  // namespace
}  // namespace engine
