// Writes level_fuzz seeds from the packaged level files: all of them as they are, and a small
// catalogue of the first three levels with only the map kinds and collections they name (short
// inputs mutate faster than the whole catalogue). Usage: make_level_corpus CONTENT_DATA OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The three texts in their parse order, NUL between them (level_fuzz.cpp).
void Write(const std::filesystem::path& path, const std::string& collections,
           const std::string& mapKinds, const std::string& levels) {
  std::ofstream out(path, std::ios::binary);
  out << collections << '\0' << mapKinds << '\0' << levels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_level_corpus CONTENT_DATA OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path in = argv[1];
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  const std::string collections = Read(in / "collection_marbles.json");
  const std::string mapKinds = Read(in / "map_kinds.json");
  const std::string levels = Read(in / "levels.json");
  Write(out / "content.levels", collections, mapKinds, levels);

  const auto allCollections = nlohmann::json::parse(collections);
  const auto allMapKinds = nlohmann::json::parse(mapKinds);
  const auto allLevels = nlohmann::json::parse(levels);
  nlohmann::json someCollections = nlohmann::json::object();
  nlohmann::json someMapKinds = nlohmann::json::object();
  nlohmann::json someLevels = nlohmann::json::object();
  for (int i = 0; i < 3; ++i) {
    const std::string key = "map_" + std::to_string(i);
    const auto& level = allLevels.at(key);
    someLevels[key] = level;
    const std::string kind = level.at("mapkind");
    const std::string collection = level.at("collection");
    someMapKinds[kind] = allMapKinds.at(kind);
    someCollections[collection] = allCollections.at(collection);
  }
  Write(out / "first3.levels", someCollections.dump(), someMapKinds.dump(), someLevels.dump());
  return 0;
}
