#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine {
namespace {

TEST(InputScriptTest, TapsAndKeysArriveOnTheirFramesWithYFlipped) {
  InputScript script;
  std::string err;
  ASSERT_TRUE(
      script.Parse("# a tap and a back press\n"
                   "2 tap 100 900\n"
                   "4 key escape\n",
                   &err))
      << err;
  Engine engine;
  Input& input = engine.input();
  std::vector<std::string> seen;
  for (std::uint64_t f = 1; f <= 6; ++f) {
    script.Feed(f, 960, input);
    engine.RunFrame(static_cast<GameClock::Nanos>(f) * GameClock::kSecond / 60);
    if (input.GetMouseButtonDown(0)) {
      seen.push_back("down@" + std::to_string(f) +
                     " y=" + std::to_string(static_cast<int>(input.mousePosition().y)));
    }
    if (input.GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(f));
    if (input.GetKeyDown(Key::Escape)) seen.push_back("esc@" + std::to_string(f));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down@2 y=60", "up@3", "esc@4"}));
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 down 5", "line 1"},       {"\n\nx tap 1 2", "line 3"},   {"3 jump 1 2", "unknown action"},
      {"3 key f13", "unknown key"}, {"3 tap 1 2 3", "unexpected"},
  };
  for (const auto& [text, expected] : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(s.Parse(text, &err)) << text;
    EXPECT_NE(err.find(expected), std::string::npos) << err;
  }
}

TEST(InputTest, MultiTouchOffSeesOnlyTheFirstFinger) {
  Engine engine;
  Input& in = engine.input();
  in.Push({InputEvent::Type::TouchDown, 1, {10, 10}, Key::Escape});
  in.Push({InputEvent::Type::TouchDown, 2, {50, 50}, Key::Escape});
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
  in.SetMultiTouchEnabled(true);
  in.Push({InputEvent::Type::TouchDown, 2, {50, 50}, Key::Escape});
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 2);
}

}  // namespace
}  // namespace engine
