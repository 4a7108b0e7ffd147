/*
 * Tests the Animator component through a real engine: each test describes an animator in JSON, has
 * the fixture instantiate it on a small popup tree, and steps the engine at 60 frames a second.
 * The results are read from the animated transforms, colours and active flags, and from the
 * animator's state name and normalized time. Make has to come before Play, because Play gives the
 * engine its first, timeless frame. Clip and Track are helpers that build the JSON, and most tests
 * share one scale ramp whose value equals the clip time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimatableColor.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine {
namespace {

using nlohmann::json;

// A coloured component as sprite renderers and images are, for colour tracks.
class Tint final : public Component, public AnimatableColor {
 public:
  // Starts white, so a black or darker value seen in a test must have come from a colour track.
  Color color = Color::White();
  Color animColor() const override { return color; }
  void SetAnimColor(Color c) override { color = c; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // The type has to be known to the registry before Make instantiates a template that names
  // "Tint".
  AnimatorTest() { engine_.registry().Register<Tint>("Tint"); }

  // An object named "Popup" with an Animator of `animator` fields and children "Panel"
  // (with a Tint) and "Panel/Glow" (inactive at first).
  GameObject* Make(json animator) {
    // Filled in here so that tests list only the fields they are about. The result is null when
    // the animator's content is refused, which the last test relies on.
    animator["type"] = "Animator";
    json doc = {{"objects",
                 {{{"name", "Popup"},
                   {"components", {animator}},
                   {"children",
                    {{{"name", "Panel"},
                      {"components", {{{"type", "Tint"}}}},
                      {"children", {{{"name", "Glow"}, {"active", false}}}}}}}}}}};
    return engine_.Instantiate(Template("AnimatorTest", doc));
  }
  // Runs frames worth `seconds` of play for an object just made (the engine's very first
  // frame has no time).
  void Play(double seconds) {
    // Later popups in the same engine skip this step, so a second round in a test gets the same
    // play time as the first.
    if (engine_.clock().frameCount() == 0) frames_.Step();
    Step(seconds);
  }
  // Adding a half rounds to the nearest frame: 0.2 s gives 12 frames and 1.0 / 60 gives 1. Plain
  // truncation could lose a frame when the product falls just under a whole number.
  void Step(double seconds) { frames_.Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  // Must be declared before frames_, which keeps a reference to it.
  Engine engine_{Engine::Options{3, TEST_CONTENT_DIR, ""}};
  test::FrameDriver frames_{engine_};
};

// Tracks as a vector: a json parameter given {oneTrack} is that track itself to clang but a
// list of it to gcc.
json Clip(std::string name, std::vector<json> tracks, json events = json::array(),
          float length = -1.0f) {
  json c = {{"name", name}, {"tracks", tracks}, {"events", events}};
  // A negative length leaves the field out. The tests then expect a clip with keys at 0 and 1 to
  // last 1 s.
  if (length >= 0.0f) c["length"] = length;
  return c;
}
// The path is relative to the animator's own object, and an empty path means that object. Each key
// is a pair of time and value.
json Track(std::string path, std::string property, json keys) {
  return {{"path", path}, {"property", property}, {"keys", keys}};
}
// The scale equals the time in seconds up to 1, so reading Panel's scale tells where in the clip
// the pose was taken.
const json kPanelScale = Track("Panel", "scale", json::array({{0, 0.0}, {1, 1.0}}));

// Walks through Idle, Closing, Hidden and back to Idle, covering a condition, an exit time and a
// transition from "Any". The close clip is given a length of 0.5 s although its keys run to 1.
TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
  GameObject* popup = Make({
      {"defaultState", "Idle"},
      {"parameters",
       {{{"name", "Close"}, {"value", false}}, {{"name", "Reset"}, {"value", false}}}},
      {"clips", {Clip("idle", {kPanelScale}), Clip("close", {kPanelScale}, json::array(), 0.5f)}},
      {"states",
       {{{"name", "Idle"}, {"clip", "idle"}},
        {{"name", "Closing"}, {"clip", "close"}, {"loop", false}},
        {{"name", "Hidden"}}}},
      {"transitions",
       {{{"from", "Idle"},
         {"to", "Closing"},
         {"conditions", {{{"parameter", "Close"}, {"value", true}}}}},
        {{"from", "Closing"}, {"to", "Hidden"}, {"hasExitTime", true}, {"exitTime", 1.0}},
        {{"from", "Any"},
         {"to", "Idle"},
         {"conditions", {{{"parameter", "Reset"}, {"value", true}}}}}}},
  });
  ASSERT_NE(popup, nullptr);
  auto& anim = *popup->GetComponent<Animator>();
  Play(0.2);
  EXPECT_TRUE(anim.IsInState("Idle"));

  anim.SetBool("Close", false);
  Step(0.2);
  EXPECT_TRUE(anim.IsInState("Idle")) << "a false condition keeps the state";

  // The parameter reads back at once, but the state changes on the next frame. That frame starts
  // Closing at time 0 and carries no time over.
  anim.SetBool("Close", true);
  EXPECT_TRUE(anim.GetBool("Close"));
  Step(1.0 / 60);
  EXPECT_TRUE(anim.IsInState("Closing"));
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);

  // The exit time ends the one-shot state after its 0.5 s clip.
  Step(0.4);
  EXPECT_TRUE(anim.IsInState("Closing"));
  // The 24 frames before this reach 0.4 / 0.5 = 0.8 of the clip, short of the exit time. Nine more
  // make 0.55 s, which is past it.
  Step(0.15);
  EXPECT_TRUE(anim.IsInState("Hidden"));

  // "Any" reaches Idle from anywhere, and does not keep restarting it while it holds.
  anim.SetBool("Close", false);
  // Close was cleared first, since a Close that is still true would send Idle straight on to
  // Closing.
  anim.SetBool("Reset", true);
  Step(1.0 / 60);
  EXPECT_TRUE(anim.IsInState("Idle"));
  Step(0.5);
  EXPECT_TRUE(anim.IsInState("Idle"));
  // Half a second into the 1 s idle clip. If "Any" restarted Idle on every frame while Reset
  // holds, this would stay near 0.
  EXPECT_NEAR(anim.normalizedTime(), 0.5f, 0.02f);
  EXPECT_EQ(anim.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TracksInterpolateTargetsByChildPath) {
  GameObject* popup =
      Make({{"states", {{{"name", "Show"}, {"clip", "show"}}}},
            {"clips",
             {Clip("show", {
                               Track("", "position", {{0, {0, 0}}, {1, {2, 4}}}),
                               Track("Panel", "scale", {{0, {1, 1}}, {1, {3, 2}}}),
                               Track("Panel", "rotation", {{0, 0}, {1, 90}}),
                               Track("Panel", "color", {{0, "#000000"}, {1, "#FFFFFF"}}),
                               Track("Panel", "alpha", {{0, 1}, {0.5, 0}}),
                           })}}});
  ASSERT_NE(popup, nullptr);
  Transform& panel = *popup->transform().Find("Panel");
  // Read before any frame has run: the tint was white, so black shows that instantiating the popup
  // already applied the keys at time 0.
  const Color first = panel.gameObject().GetComponent<Tint>()->color;
  EXPECT_FLOAT_EQ(first.r, 0.0f) << "the first pose is written on enable";

  // A quarter of the way between the keys: position x is 2 * 0.25 = 0.5, scale x is 1 + 2 * 0.25 =
  // 1.5 and rotation is 90 * 0.25 = 22.5 degrees. The alpha track reaches 0 at 0.5 s, so it is
  // halfway, at 0.5.
  Play(0.25);
  EXPECT_NEAR(popup->transform().localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(popup->transform().localPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(panel.localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(panel.localScale().y, 1.25f, 1e-4f);
  EXPECT_FLOAT_EQ(panel.localScale().z, 1.0f);
  EXPECT_NEAR(panel.localAngleZ(), 22.5f, 1e-3f);
  const Color c = panel.gameObject().GetComponent<Tint>()->color;
  EXPECT_NEAR(c.r, 0.25f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f) << "the alpha track overrides the colour track's alpha";
}

TEST_F(AnimatorTest, LoopingWrapsAndOneShotHoldsItsLastKey) {
  struct Case {
    bool loop;
    float scale;
    float normalized;
  };
  // Both modes report a normalized time of 1.25 after 1.25 s of a 1 s clip, as the count runs on
  // past 1. The pose differs: looping shows the clip at 0.25, while one-shot stays on the last
  // key.
  for (const Case& c : {Case{true, 0.25f, 1.25f}, Case{false, 1.0f, 1.25f}}) {
    SCOPED_TRACE(c.loop ? "looping" : "one-shot");
    GameObject* popup = Make({{"states", {{{"name", "S"}, {"clip", "grow"}, {"loop", c.loop}}}},
                              {"clips", {Clip("grow", {kPanelScale})}}});
    ASSERT_NE(popup, nullptr);
    Play(1.25);
    EXPECT_NEAR(popup->transform().Find("Panel")->localScale().x, c.scale, 1e-3f);
    EXPECT_NEAR(popup->GetComponent<Animator>()->normalizedTime(), c.normalized, 1e-3f);
    engine_.DestroyImmediate(*popup);
  }
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezes) {
  GameObject* popup = Make({{"speed", 2.0},
                            {"states", {{{"name", "S"}, {"clip", "grow"}, {"speed", 0.5}}}},
                            {"clips", {Clip("grow", {kPanelScale}, json::array(), 4.0f)}}});
  ASSERT_NE(popup, nullptr);
  auto& anim = *popup->GetComponent<Animator>();
  Transform& panel = *popup->transform().Find("Panel");
  // The animator and state speeds multiply, 2.0 * 0.5 = 1, so half a second of play moves the clip
  // by 0.5 s. Against the set length of 4 s that is a normalized time of 0.125.
  Play(0.5);
  EXPECT_NEAR(panel.localScale().x, 0.5f, 1e-3f);

  anim.SetSpeed(0.0f);
  // The version serves as a write detector: an equal value afterwards means the frozen animator
  // did not touch the transform, even with the same numbers.
  const std::uint32_t version = panel.version();
  Step(1.0);
  EXPECT_NEAR(panel.localScale().x, 0.5f, 1e-3f);
  EXPECT_NEAR(anim.normalizedTime(), 0.125f, 1e-3f);
  EXPECT_EQ(panel.version(), version) << "a frozen pose writes nothing";

  // Now 4.0 * 0.5 = 2, so 0.25 s adds 0.5 s of clip time to the 0.5 s held through the freeze, and
  // the scale reaches 1.
  anim.SetSpeed(4.0f);
  Step(0.25);
  EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, UnscaledTimeKeepsPlayingWhilePaused) {
  const json states = {{{"name", "S"}, {"clip", "grow"}}};
  const json clips = json::array({Clip("grow", {kPanelScale}, json::array(), 2.0f)});
  GameObject* ui = Make({{"unscaledTime", true}, {"states", states}, {"clips", clips}});
  GameObject* world = Make({{"states", states}, {"clips", clips}});
  ASSERT_TRUE(ui && world);
  // With the scale at 0, game time stands still while frames keep coming. The animator on unscaled
  // time covers 0.5 s of its 2 s clip, which is 0.25; the other one stays at 0.
  engine_.clock().SetTimeScale(0.0f);
  Play(0.5);
  EXPECT_NEAR(ui->GetComponent<Animator>()->normalizedTime(), 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(world->GetComponent<Animator>()->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
  const json events = {{{"time", 0.0}, {"name", "Begin"}},
                       {{"time", 0.5}, {"name", "Middle"}},
                       {{"time", 1.0}, {"name", "End"}}};
  struct Case {
    bool loop;
    int begins, middles, ends;
  };
  // In 2.75 s a looping 1 s clip passes 0 three times (0, 1, 2), 0.5 three times (0.5, 1.5, 2.5)
  // and its end twice (1, 2). The one-shot passes each time once and then holds.
  for (const Case& c : {Case{true, 3, 3, 2}, Case{false, 1, 1, 1}}) {
    SCOPED_TRACE(c.loop ? "looping" : "one-shot");
    GameObject* popup = Make({{"states", {{{"name", "S"}, {"clip", "c"}, {"loop", c.loop}}}},
                              {"clips", {Clip("c", {kPanelScale}, events)}}});
    ASSERT_NE(popup, nullptr);
    auto& anim = *popup->GetComponent<Animator>();
    int begins = 0, middles = 0, ends = 0;
    // The handlers are added after the popup was made, so the event at time 0 has to fire with the
    // first frames of play, not while the object is instantiated, to be counted.
    anim.AddEventHandler("Begin", [&] { ++begins; });
    anim.AddEventHandler("Middle", [&] { ++middles; });
    anim.AddEventHandler("End", [&] { ++ends; });
    Play(2.75);
    EXPECT_EQ(begins, c.begins);
    EXPECT_EQ(middles, c.middles);
    EXPECT_EQ(ends, c.ends);
    engine_.DestroyImmediate(*popup);
  }
}

TEST_F(AnimatorTest, ClosingEventMayDeactivateThePopupAndReopeningRestarts) {
  GameObject* popup = Make({
      {"unscaledTime", true},
      {"parameters", {{{"name", "Close"}, {"value", false}}}},
      {"clips",
       {Clip("open", {kPanelScale}, json::array(), 0.25f),
        Clip("close", {Track("Panel", "scale", {{0, 1.0}, {0.25, 0.0}})},
             {{{"time", 0.25}, {"name", "Closed"}}, {{"time", 0.25}, {"name", "After"}}})}},
      {"states",
       {{{"name", "Open"}, {"clip", "open"}, {"loop", false}},
        {{"name", "Close"}, {"clip", "close"}, {"loop", false}}}},
      {"transitions",
       {{{"from", "Open"},
         {"to", "Close"},
         {"conditions", {{{"parameter", "Close"}, {"value", true}}}}}}},
  });
  ASSERT_NE(popup, nullptr);
  auto& anim = *popup->GetComponent<Animator>();
  int closed = 0, after = 0;
  // This handler switches off its own animator in the middle of event delivery. "After" has the
  // same time, so it would come next in the same pass.
  anim.AddEventHandler("Closed", [&] {
    ++closed;
    popup->SetActive(false);
  });
  anim.AddEventHandler("After", [&] { ++after; });
  engine_.clock().SetTimeScale(0.0f);
  // Longer than the 0.25 s open clip, so Open is holding its last key when Close is set. Time
  // scale is 0, which the animator ignores as it uses unscaled time.
  Play(0.3);
  anim.SetBool("Close", true);
  Step(0.5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(after, 0) << "events stop once a handler deactivates the animator";
  EXPECT_FALSE(popup->activeSelf());

  // No frame runs between this and the checks, so activation itself restarts the animator: back to
  // the first listed state, parameters back to their declared values, and the pose of time 0
  // written.
  popup->SetActive(true);
  EXPECT_TRUE(anim.IsInState("Open"));
  EXPECT_FALSE(anim.GetBool("Close"));
  EXPECT_NEAR(popup->transform().Find("Panel")->localScale().x, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, ActiveTrackStepsAChild) {
  GameObject* popup =
      Make({{"states", {{{"name", "S"}, {"clip", "blink"}, {"loop", false}}}},
            {"clips",
             {Clip("blink",
                   {Track("Panel/Glow", "active", {{0, false}, {0.5, true}, {0.75, false}})})}}});
  ASSERT_NE(popup, nullptr);
  GameObject& glow = popup->transform().Find("Panel/Glow")->gameObject();
  // An active track steps between keys instead of blending. The checks fall at 0.25, 0.6 and 0.9
  // s, one in each stretch set by the keys at 0, 0.5 and 0.75.
  Play(0.25);
  EXPECT_FALSE(glow.activeSelf());
  Step(0.35);
  EXPECT_TRUE(glow.activeSelf());
  Step(0.3);
  EXPECT_FALSE(glow.activeSelf());
}

TEST_F(AnimatorTest, PlayRestartsANamedState) {
  GameObject* popup =
      Make({{"states", {{{"name", "A"}, {"clip", "grow"}}, {{"name", "B"}, {"clip", "grow"}}}},
            {"clips", {Clip("grow", {kPanelScale})}}});
  ASSERT_NE(popup, nullptr);
  auto& anim = *popup->GetComponent<Animator>();
  Play(0.5);
  // Play takes effect without a frame: the state, its time and the pose change at once, the scale
  // going from 0.5 to 0. An unknown name leaves the current state as it was.
  anim.Play("B");
  EXPECT_TRUE(anim.IsInState("B"));
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
  EXPECT_NEAR(popup->transform().Find("Panel")->localScale().x, 0.0f, 1e-5f);
  anim.Play("Nowhere");
  EXPECT_TRUE(anim.IsInState("B"));
}

TEST_F(AnimatorTest, ContentErrorsFailTheLoad) {
  const json grow = Clip("grow", {kPanelScale});
  const json state = {{"name", "S"}, {"clip", "grow"}};
  // Each entry breaks one rule of the animator's content. The clip faults are listed without any
  // state, so clips must be checked even when no state uses them. A transition with neither a
  // condition nor an exit time is refused because nothing would hold it back.
  const std::vector<std::pair<const char*, json>> cases = {
      {"unknown clip", {{"states", {{{"name", "S"}, {"clip", "nope"}}}}}},
      {"unknown default", {{"defaultState", "X"}, {"states", {state}}, {"clips", {grow}}}},
      {"unknown target state",
       {{"states", {state}},
        {"clips", {grow}},
        {"transitions", {{{"to", "X"}, {"hasExitTime", true}}}}}},
      {"undeclared parameter",
       {{"states", {state}},
        {"clips", {grow}},
        {"transitions", {{{"to", "S"}, {"conditions", {{{"parameter", "p"}}}}}}}}},
      {"transition that always holds",
       {{"states", {state}}, {"clips", {grow}}, {"transitions", {{{"from", "S"}, {"to", "S"}}}}}},
      {"unknown property", {{"clips", {Clip("c", {Track("", "size", {{0, 1}})})}}}},
      {"mixed scale keys", {{"clips", {Clip("c", {Track("", "scale", {{0, 1}, {1, {1, 2}}})})}}}},
      {"colour key of the wrong type", {{"clips", {Clip("c", {Track("", "color", {{0, 1}})})}}}},
      {"key without a time", {{"clips", {Clip("c", {Track("", "alpha", {{0.5}})})}}}},
      {"typo in a state", {{"states", {{{"name", "S"}, {"lop", true}}}}}},
  };
  for (const auto& [what, fields] : cases) {
    EXPECT_EQ(Make(fields), nullptr) << what;
  }
  // The control case: the state and clip shared by the entries above load when nothing else is
  // wrong, so the refusals come from the added faults.
  EXPECT_NE(Make({{"states", {state}}, {"clips", {grow}}}), nullptr);
}

}  // namespace
}  // namespace engine
