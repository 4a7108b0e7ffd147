// A recorded run played again gives the same game, frame for frame; a recording made on other
// content is refused.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rollamarble-replay-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }

  /// Runs the program headless with `extra`; its exit code. The report goes to `report`.
  int Run(std::vector<std::string> extra, const std::string& report, const std::string& name) {
    std::vector<std::string> args = {ROLLAMARBLE_PATH, "--headless", "--content-dir",
                                     GAME_CONTENT_DIR, "--report",   report};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing::RunProgram(args, (dir_ / (name + ".log")).string());
  }

  static json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
  }
  /// A report without what differs between any two runs (wall-clock timing).
  static json Comparable(json report) {
    report.erase("timing");
    return report;
  }

  fs::path dir_;
};

// Level 11 after a won first level (so the player's stored gold, stars and progress matter),
// played by taps: shots at the chain, swaps on the shooter, the destroy item once its lock has
// passed and its marble fired, then the pause popup, left open.
TEST_F(ReplayTest, ARecordedRunPlaysAgainFrameForFrameFromItsStoredData) {
  const std::string data = (dir_ / "data").string();
  ASSERT_EQ(Run({"--level", "0", "--autoplay", "--frames", "20000", "--data-dir", data},
                (dir_ / "first.json").string(), "first"),
            0);
  ASSERT_EQ(Read(dir_ / "first.json")["game"].value("result", ""), "win");

  const fs::path script = dir_ / "touches.txt";
  std::ofstream(script) << "420 tap 300 140\n490 tap 250 525\n560 tap 200 250\n"
                           "630 tap 420 230\n700 tap 150 245\n770 tap 250 525\n"
                           "840 tap 350 140\n1000 tap 480 835\n1100 tap 120 245\n"
                           "1170 tap 300 140\n1250 key escape\n";
  const fs::path recording = dir_ / "run.json";
  ASSERT_EQ(Run({"--level", "10", "--seed", "5", "--input", script.string(), "--frames", "1400",
                 "--data-dir", data, "--record", recording.string()},
                (dir_ / "recorded.json").string(), "recorded"),
            0);
  const json recorded = Read(dir_ / "recorded.json");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_GE(recorded["game"].value("shots", 0), 3) << recorded["game"].dump();
  EXPECT_EQ(recorded["player"].value("TimesDestroy", 0), 4) << "the item was not used";

  ASSERT_EQ(Run({"--replay", recording.string()}, (dir_ / "replayed.json").string(), "replayed"),
            0);
  const json replayed = Read(dir_ / "replayed.json");
  EXPECT_EQ(Comparable(replayed), Comparable(recorded));
  EXPECT_EQ(replayed["game"], recorded["game"]);
}

TEST_F(ReplayTest, ARecordingOfOtherContentOrABrokenOneIsRefusedWithAReason) {
  const fs::path recording = dir_ / "run.json";
  ASSERT_EQ(Run({"--level", "0", "--frames", "30", "--data-dir", (dir_ / "data").string(),
                 "--record", recording.string()},
                (dir_ / "r.json").string(), "recorded"),
            0);
  json doc = Read(recording);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["frames"], 30);
  doc["content"] = "0000";
  std::ofstream(recording) << doc.dump();
  EXPECT_EQ(Run({"--replay", recording.string()}, (dir_ / "r2.json").string(), "other"), 2);
  std::ifstream log(dir_ / "other.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("recorded on other content"), std::string::npos) << text;

  std::ofstream(recording) << "{\"format\": 1}";
  EXPECT_EQ(Run({"--replay", recording.string()}, (dir_ / "r3.json").string(), "broken"), 2);
  EXPECT_EQ(Run({"--replay", recording.string(), "--data-dir", (dir_ / "data").string()},
                (dir_ / "r4.json").string(), "withdata"),
            2);
}

}  // namespace
}  // namespace app
