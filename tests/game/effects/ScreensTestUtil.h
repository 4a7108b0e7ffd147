#pragma once

// Helpers for the result, pause and background screen tests: a level catalogue of any size
// and a content folder holding the two scenes the screens open ("LoadScene", "MenuScene").

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/data/MMReadDataJson.h"

namespace screens_test {

/// A catalogue of `count` levels on one map kind; levels in `adventure` get a game law.
inline void InitCatalogue(int count, const std::set<int>& adventure = {}) {
  std::string levels = "{";
  for (int i = 0; i < count; ++i) {
    if (i) levels += ", ";
    levels += "\"map_" + std::to_string(i) + "\": { \"mapkind\": \"mk_57\", \"collection\": \"" +
              (adventure.contains(i) ? "law" : "plain") + "\" }";
  }
  levels += "}";
  std::string error;
  EXPECT_TRUE(ZOLT::MARBLE::MMReadDataJson::Instance()->InitDataMarble(
      R"({ "plain": { "CollectionMarbleOne": "00000000" },
           "law": { "CollectionMarbleOne": "00000000", "GameLaw": 1 } })",
      R"({ "mk_57": { "mk_name": "ScreensMap" } })", levels, &error))
      << error;
}

/// Writes `<dir>/resources/scenes/{LoadScene,MenuScene}.json`, each holding one object named
/// after its scene, and returns `dir`.
inline std::string WriteScenes(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "resources" / "scenes");
  for (const char* name : {"LoadScene", "MenuScene"}) {
    std::ofstream(dir / "resources" / "scenes" / (std::string(name) + ".json"))
        << R"({ "objects": [ { "name": "In)" << name << R"(" } ] })";
  }
  return dir.string();
}

}  // namespace screens_test
