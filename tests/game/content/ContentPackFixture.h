#pragma once

// The packer and loader tests' content: tests/content/game-fixture copied to a scratch folder
// with the game's keys and a stage of generated files, packed by the real packer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/content/ContentTestUtil.h"
#include "tools/contentlib/ContentPacker.h"

namespace content_test {

namespace fs = std::filesystem;

inline fs::path FixtureSource() {
  return (fs::path(GAME_CONTENT_SOURCE_DIR) / ".." / "tests" / "content" / "game-fixture")
      .lexically_normal();
}

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A scratch copy of the fixture: `source` (fixture + the game's keys), `stage` (what the
/// content build would make: a picture "logo" named by the start-up scene, an unnamed picture
/// "dot", a sound "ping", the font) and `out`, where Build() packs them.
class PackFixture {
 public:
  PackFixture() {
    fs::copy(FixtureSource(), source(), fs::copy_options::recursive);
    fs::create_directories(source() / "config");
    fs::copy_file(fs::path(GAME_CONTENT_SOURCE_DIR) / "config" / "cipher.json",
                  source() / "config" / "cipher.json");
    const fs::path testResources = fs::path(TEST_CONTENT_DIR) / "resources";
    fs::create_directories(stage() / "resources");
    fs::copy_file(testResources / "dot.png", stage() / "resources" / "logo.png");
    fs::copy_file(testResources / "dot.png", stage() / "resources" / "dot.png");
    fs::copy_file(testResources / "DejaVuSans.ttf", stage() / "resources" / "DejaVuSans.ttf");
    WriteBytes(stage() / "resources" / "ping.wav", RandomBytes(300, 7));  // never played
  }

  fs::path source() const { return root_.path() / "src"; }
  fs::path stage() const { return root_.path() / "stage"; }
  fs::path out() const { return root_.path() / "out"; }

  /// Packs into out(); fails the test on an error.
  std::vector<ZOLT::CORE::ContentPacker::BuiltBundle> Build() const {
    std::string error;
    auto built = ZOLT::CORE::ContentPacker::Build(source(), stage(), out(), error);
    EXPECT_TRUE(built) << error;
    return built ? *built : std::vector<ZOLT::CORE::ContentPacker::BuiltBundle>{};
  }

  /// The packed file of bundle `name` in out().
  fs::path BundleFile(const std::string& name) const {
    return out() / "bundles" / (ReferenceScramble(GameKeys().nameKey, name) + ".up");
  }

 private:
  TempDir root_;
};

}  // namespace content_test
