// Writes the seed bundles for bundle_fuzz into the folder given as the only argument, with the
// real writer so that the seeds follow the current format.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AssetBundleWriter.h"

namespace {

// Replaces a file of the same name. The folder must already exist, since opening the stream does
// not create it; a failed open makes the write do nothing and the result false.
bool Save(const std::string& dir, const std::string& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(dir + "/" + file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Exits with 2 on wrong usage, 1 when a seed could not be saved and 0 otherwise.
int main(int argc, char** argv) {
  using engine::AssetKind;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Save(dir, "empty.bundle", engine::AssetBundleWriter().Finish("empty"));

  engine::AssetBundleWriter kinds;
  kinds.AddText(AssetKind::Scene, "MenuScene", R"({"objects":[{"name":"Camera"}]})");
  kinds.AddText(AssetKind::Template, "ui/Button", R"({"name":"Button"})");
  kinds.Add(AssetKind::Sprite, "marble/red", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1});
  // Shares its name with the sprite above and has no bytes, so the seed covers one name under two
  // kinds as well as an empty entry.
  kinds.Add(AssetKind::Audio, "marble/red", {});
  kinds.Add(AssetKind::Font, "main", std::vector<std::uint8_t>{0, 1, 0, 0});
  kinds.AddText(AssetKind::Text, "levels/01.txt", "speed 3\n");
  // Save stands left of && so that this seed is still written after an earlier one failed, while
  // ok stays false.
  ok = Save(dir, "kinds.bundle", kinds.Finish("base")) && ok;

  engine::AssetBundleWriter names;
  // Names with two-byte and four-byte UTF-8 characters, then an empty text.
  names.AddText(AssetKind::Text, "caf\xC3\xA9", "a");
  names.AddText(AssetKind::Text, "\xF0\x9F\x98\x80", "b");
  names.AddText(AssetKind::Scene, "Level1", "");
  names.AddText(AssetKind::Scene, "Level2", "{}");
  ok = Save(dir, "names.bundle", names.Finish("levels/pack 1")) && ok;

  if (!ok) std::fprintf(stderr, "cannot write seeds into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
