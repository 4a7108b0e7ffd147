#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Report.h"
#include "tests/engine/TempDir.h"

namespace engine {
namespace {

// Texts a report carries come from files and folder names, which may hold any bytes.
TEST(ReportTest, InvalidUtf8IsReplacedAndTheReportStillWritten) {
  test::TempDir dir;
  const std::string path = (dir.path() / "r.json").string();
  Report report;
  report.Set("startupError", "cannot read /data/content-\xff\xfe/levels.json");
  report.Section("game")["law"] = std::string("cut \xe2\x82");
  report.Set("fine", "ключ");
  ASSERT_TRUE(report.WriteTo(path));
  std::ifstream in(path);
  const auto doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["startupError"], "cannot read /data/content-\xef\xbf\xbd\xef\xbf\xbd/levels.json");
  EXPECT_EQ(doc["game"]["law"].get<std::string>().rfind("cut \xef\xbf\xbd", 0), 0u);
  EXPECT_EQ(doc["fine"], "ключ");
}

}  // namespace
}  // namespace engine
