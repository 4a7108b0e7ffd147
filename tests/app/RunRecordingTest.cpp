/*
 * Checks that a recorded run survives its JSON form and that damaged recordings are refused. One
 * helper builds a recording with every kind of content the tests need. The first test sends it
 * through ToJson and Parse, compares the result field by field, then carries the stored settings
 * into a SettingsStore and back out. The second parses that same JSON into a document, spoils one
 * thing per case and expects Parse to return false with a message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/RunRecording.h"
#include "engine/core/SettingsStore.h"

namespace app {
namespace {

// The values are picked to show loss. The tick count is above 2^53 and is not a multiple of 128,
// so a trip through a double would change it. The touch coordinates are exact in binary, so they
// can be compared with plain equality later.
RunRecording WindowLikeRecording() {
  RunRecording r;
  r.programVersion = "0.1.0";
  r.contentVersion = "abc";
  r.seed = 7;
  r.clockTicks = 638712345678901234;
  r.level = 4;
  r.ads = "skip";
  r.width = 720;
  r.height = 1280;
  // A window's frames: mostly even, with a stall and a long run of equal deltas.
  r.times = {16'700'000, 33'300'000, 50'000'000, 150'000'000, 166'700'000};
  // Then the headless backend's own frames, 1/60 s rounded down from the start.
  for (std::int64_t k = 1; k <= 300; ++k) r.times.push_back(166'700'000 + k * 1'000'000'000 / 60);
  engine::InputEvent down;
  down.type = engine::InputEvent::Type::TouchDown;
  down.position = {123.25f, 987.5f};
  engine::InputEvent key;
  key.type = engine::InputEvent::Type::KeyUp;
  key.key = engine::Key::Escape;
  // Two events share frame 2, so their order within a frame has to survive as well. Frame 300 lies
  // inside the 305 recorded frames.
  r.events = {{2, down}, {2, key}, {300, down}};
  // One setting of each kind, with the unused value slots left at zero or empty. The string holds
  // a non-ASCII letter and quotes, which JSON has to escape or carry as UTF-8.
  r.settings = {{"GOLD", RunRecording::Setting::Kind::Int, 350, 0, {}},
                {"VOLUME", RunRecording::Setting::Kind::Float, 0, 0.3f, {}},
                {"NAME", RunRecording::Setting::Kind::String, 0, 0, "é \"q\""}};
  return r;
}

TEST(RunRecordingTest, KeepsEveryFrameTimeEventAndStoredValueThroughItsFile) {
  const RunRecording r = WindowLikeRecording();
  // The truncated 1/60 s tail has deltas that cycle through 16,666,666, 16,666,667 and 16,666,667
  // ns. The five uneven frames at the start leave little room under the bound of eight entries for
  // those 300 frames.
  const std::string text = r.ToJson();
  // Equal deltas are kept as runs, so 305 frames take a handful of entries.
  EXPECT_LT(nlohmann::json::parse(text)["frameTimes"].size(), 8u);

  RunRecording back;
  std::string error;
  ASSERT_TRUE(back.Parse(text, &error)) << error;
  EXPECT_EQ(back.times, r.times);
  ASSERT_EQ(back.events.size(), r.events.size());
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(back.events[i].frame, r.events[i].frame);
    EXPECT_EQ(back.events[i].event.type, r.events[i].event.type);
    EXPECT_EQ(back.events[i].event.position, r.events[i].event.position);
    EXPECT_EQ(back.events[i].event.key, r.events[i].event.key);
  }
  EXPECT_EQ(back.seed, 7u);
  EXPECT_EQ(back.clockTicks, r.clockTicks);
  EXPECT_EQ(back.level, std::optional<int>(4));
  EXPECT_EQ(back.ads, "skip");
  EXPECT_EQ(back.width, 720);

  engine::SettingsStore store;
  ASSERT_TRUE(back.PutSettings(store));
  EXPECT_EQ(store.GetInt("GOLD"), 350);
  EXPECT_FLOAT_EQ(store.GetFloat("VOLUME"), 0.3f);
  EXPECT_EQ(store.GetString("NAME"), "é \"q\"");
  // Reading the store into an empty recording closes the circle: the three settings went from JSON
  // to the store and must come out again as three.
  RunRecording again;
  again.TakeSettings(store);
  EXPECT_EQ(again.settings.size(), 3u);
}

TEST(RunRecordingTest, RefusesFilesThatDoNotDescribeARun) {
  const nlohmann::json good = nlohmann::json::parse(WindowLikeRecording().ToJson());
  struct Case {
    const char* what;
    nlohmann::json doc;
  };
  // Copies the good document and replaces one key, so a refusal can be put down to that key alone.
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json d = good;
    d[key] = std::move(value);
    return d;
  };
  const Case cases[] = {
      {"another format", with("format", 2)},
      {"more frames than times", with("frames", 306)},
      {"a negative delta", with("frameTimes", nlohmann::json::parse("[[305, -5]]"))},
      {"an empty block", with("frameTimes", nlohmann::json::parse("[[305]]"))},
      {"events out of order",
       with("events", nlohmann::json::parse(R"([[9,"down",0,1,1],[3,"up",0,1,1]])"))},
      {"an event past the end", with("events", nlohmann::json::parse(R"([[999,"down",0,1,1]])"))},
      {"an unknown key", with("events", nlohmann::json::parse(R"([[2,"keydown","f13"]])"))},
      {"a stored value of no type", with("stored", nlohmann::json::parse(R"([["GOLD","x",1]])"))},
      {"no seed",
       [&] {
         nlohmann::json d = good;
         d.erase("seed");
         return d;
       }()},
  };
  // Case values stay plausible apart from the named fault: [[305, -5]] still covers 305 frames,
  // and only its delta is wrong.
  for (const Case& c : cases) {
    RunRecording r;
    std::string error;
    EXPECT_FALSE(r.Parse(c.doc.dump(), &error)) << c.what;
    EXPECT_NE(error.find("not a run recording"), std::string::npos) << c.what << ": " << error;
  }
  // Text cut off before its closing brace is a JSON syntax error rather than a wrong document, and
  // Parse must report that as false too.
  RunRecording r;
  std::string error;
  EXPECT_FALSE(r.Parse("{\"format\": 1", &error));
}

}  // namespace
}  // namespace app
