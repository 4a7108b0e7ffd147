// The map as the build draws it: every row-list button of the menu stands on the path of the
// background strip picture behind it, and none in the pond.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/map/MMMapPath.h"

namespace ZOLT::MARBLE {
namespace {

// A file that cannot be opened gives an empty string, so the failure shows up in the caller's
// ASSERTs on what was parsed.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Strip {
  std::vector<engine::Vec2> path;  // the centre line, as drawn
  struct Pond {
    float cx, cy, rx, ry;
  };
  std::vector<Pond> ponds;  // the picture's top-level ellipses
};

Strip LoadStrip(int picture) {
  const std::string svg =
      Read(std::string(ARTGEN_SVG_DIR) + "/map_strip_" + std::to_string(picture) + ".svg");
  Strip out;
  std::smatch m;
  // Takes the first path element whose data starts with M, so the centre line must come before
  // other paths in the picture.
  if (std::regex_search(svg, m, std::regex(R"re(<path d="(M[^"]*)")re"))) {
    const std::string d = m[1];
    const std::regex point(R"([ML](-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), point); it != std::sregex_iterator();
         ++it) {
      out.path.push_back({std::stof((*it)[1]), std::stof((*it)[2])});
    }
  }
  // An ellipse counts only at the very start of a line, which leaves indented ones inside groups
  // out. That line start is capture group 1, so the four numbers are groups 2 to 5.
  const std::regex ellipse(
      R"re((^|\n)<ellipse cx="([0-9.]+)" cy="([0-9.]+)" rx="([0-9.]+)" ry="([0-9.]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ellipse);
       it != std::sregex_iterator(); ++it) {
    out.ponds.push_back(
        {std::stof((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4]), std::stof((*it)[5])});
  }
  return out;
}

// Measures to the nearest point of each segment, with t clamped so the point stays between the
// ends. For a segment from (0,0) to (10,0) and p at (13,4), t is 1.3, clamped to 1, and the
// distance is 5. Neighbouring points must differ, and fewer than two points give the largest
// float.
float DistanceToPath(const std::vector<engine::Vec2>& path, engine::Vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i < path.size(); ++i) {
    const engine::Vec2 a = path[i - 1], ab = path[i] - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + ab * t)));
  }
  return best;
}

TEST(MapPathContentTest, EveryButtonStandsOnTheDrawnPathAndNoneInAPond) {
  const std::string scene =
      Read(std::string(GAME_CONTENT_SOURCE_DIR) + "/scenes/menuscene/MenuScene.json");
  std::smatch size, div;
  ASSERT_TRUE(std::regex_search(scene, size, std::regex(R"("_sizeChild": ([0-9.]+))")));
  ASSERT_TRUE(std::regex_search(scene, div, std::regex(R"("_div": ([0-9]+))")));
  // Row height and levels per row come from the real menu scene, so a layout change there is
  // tested against the pictures.
  const float perStrip = std::stof(div[1]) * MMMapPath::kStripHeight / std::stof(size[1]);

  const Strip strips[] = {LoadStrip(0), LoadStrip(1)};
  ASSERT_GT(strips[0].path.size(), 10u);
  ASSERT_GT(strips[1].path.size(), 10u);
  ASSERT_FALSE(strips[1].ponds.empty());  // the pond the buttons once stood in
  constexpr float kFace = 105.0f;         // half a button face

  // Four strips' worth: both pictures, and both again after the first repeat.
  for (int level = 0; level < static_cast<int>(4 * perStrip); ++level) {
    SCOPED_TRACE(level);
    const engine::Vec2 spot = MMMapPath::Spot(level, perStrip);
    // Even pages show picture 0 and odd ones picture 1. With strips of 1280, a depth of 3000 is
    // page 2, picture 0, at 440 from its top.
    const int page = static_cast<int>(std::floor(spot.y / MMMapPath::kStripHeight));
    const Strip& strip = strips[page % 2];
    const engine::Vec2 local{spot.x, spot.y - MMMapPath::kStripHeight * static_cast<float>(page)};
    EXPECT_LT(DistanceToPath(strip.path, local), 3.0f);
    for (const Strip::Pond& pond : strip.ponds) {
      // The pond is widened by half a button face on each side, so a result above 1 keeps the face
      // clear of the water, not just its centre.
      const float dx = (local.x - pond.cx) / (pond.rx + kFace);
      const float dy = (local.y - pond.cy) / (pond.ry + kFace);
      EXPECT_GT(dx * dx + dy * dy, 1.0f) << "in the pond at " << pond.cx << "," << pond.cy;
    }
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
