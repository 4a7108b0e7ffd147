/*
 * Checks a content folder by loading it with the game's own classes and returns the faults found
 * as lines of text. Run reads the cipher keys and project settings, then adds the bundles to a
 * headless engine. Level data, scene documents and template documents are checked against those
 * bundles before the scenes are loaded and the templates built. The steps share the engine, the
 * bundle map and one growing problem list. A fault is recorded and the later steps go on with what
 * is left; only a failure to load the keys ends the run early.
 */
#include "tools/contentlib/ContentCheck.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/services/Application.h"
#include "game/adventure/MMLawRules.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/UIConvert.h"
#include "game/register_game_components.h"
#include "tools/contentlib/ContentPacker.h"

namespace ZOLT::CORE {

namespace fs = std::filesystem;
using MARBLE::MMReadDataJson;

namespace {

// A marble chain is one string of colour codes of this length with nothing between them.
constexpr std::size_t kCodeLength = 8;

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

/// Holds log output back while the check loads everything (the problems say what matters).
class QuietLog {
 public:
  // The old level is saved in the initialiser, before the body turns logging off, so the
  // destructor can put it back however Run returns.
  QuietLog() : level_(spdlog::get_level()) { spdlog::set_level(spdlog::level::off); }
  ~QuietLog() { spdlog::set_level(level_); }
  // A copy would restore the level a second time, at its own destruction.
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  spdlog::level::level_enum level_;
};

/// Keeps the process-wide sorting layers of the caller.
class KeepSortingLayers {
 public:
  // Takes a copy of the list, because CheckProjectSettings replaces the process-wide one with the
  // project's layers.
  KeepSortingLayers() : layers_(engine::SortingLayers::layers()) {}
  ~KeepSortingLayers() { engine::SortingLayers::SetLayers(layers_); }
  KeepSortingLayers(const KeepSortingLayers&) = delete;
  KeepSortingLayers& operator=(const KeepSortingLayers&) = delete;

 private:
  std::vector<std::string> layers_;
};

/// A scene or template document and where it came from, for the messages.
struct Document {
  engine::AssetKind kind;
  std::string name;
  std::string where;  // "bundle \"menuscene\"" or "resources/scenes/X.json"
  // Always a JSON object: ReadDocuments drops anything else, so the checks can call find and value
  // on it without testing its type.
  nlohmann::json doc;
};

std::string Describe(const Document& d) {
  return std::string(engine::ToString(d.kind)) + " " + Quoted(d.name) + " (" + d.where + ")";
}

// Walks the object tree depth first and looks up each "template" name in the whole asset database,
// so a bundle's document may name a built-in template. Lists that are not arrays and entries that
// are not objects are passed over without a problem.
void CheckTemplateRefs(const nlohmann::json& objects, const Document& d,
                       const engine::AssetDatabase& assets, std::vector<std::string>& problems) {
  if (!objects.is_array()) return;
  for (const auto& object : objects) {
    if (!object.is_object()) continue;
    if (const auto it = object.find("template"); it != object.end()) {
      // The label is the id, else the name, else "?". The contains test has to come first because
      // indexing a const JSON object with a missing key is undefined, and is_string has to come
      // before get, which throws on another type.
      const std::string label = object.contains("id") && object["id"].is_string()
                                    ? object["id"].get<std::string>()
                                : object.contains("name") && object["name"].is_string()
                                    ? object["name"].get<std::string>()
                                    : std::string("?");
      if (!it->is_string()) {
        problems.push_back(Describe(d) + ": object " + Quoted(label) +
                           ": \"template\" is not a name");
      } else if (!assets.Exists(it->get<std::string>(), engine::AssetKind::Template)) {
        problems.push_back(Describe(d) + ": object " + Quoted(label) + " names the template " +
                           Quoted(it->get<std::string>()) +
                           ", which no bundle or built-in resource holds");
      }
    }
    if (const auto it = object.find("children"); it != object.end()) {
      CheckTemplateRefs(*it, d, assets, problems);
    }
  }
}

// Cuts each chain into single codes and gives them to the game's parser one at a time, so the
// message can name the code and its place. A bad code at offset 16 is reported as marble 3.
void CheckColourCodes(const MMReadDataJson& catalogue, std::vector<std::string>& problems) {
  const std::string file(MMReadDataJson::kCollectionMarblesFile);
  for (const auto& [id, data] : catalogue.CollectionMarblesJson()) {
    const std::pair<const char*, const std::string*> chains[] = {
        {"CollectionMarbleOne", &data.CollectionMarbleOne},
        {"CollectionMarbleTwo", &data.CollectionMarbleTwo}};
    for (const auto& [member, codes] : chains) {
      // The bound admits whole codes only: a chain of 20 characters is read at offsets 0 and 8.
      for (std::size_t i = 0; i + kCodeLength <= codes->size(); i += kCodeLength) {
        const std::string code = codes->substr(i, kCodeLength);
        if (MMReadDataJson::ParseUIColors(code).empty()) {
          problems.push_back("bundle \"data\": " + file + ": member " + Quoted(id) + ": " +
                             Quoted(member) + " marble " + std::to_string(i / kCodeLength + 1) +
                             " has the unknown colour code " + Quoted(code));
          break;  // one per chain is enough to find it
        }
      }
    }
  }
}

/// True when a track template's MMLevel names a second track ("Paths2").
bool HasSecondTrack(const nlohmann::json& objects) {
  if (!objects.is_array()) return false;
  for (const auto& object : objects) {
    if (!object.is_object()) continue;
    if (const auto it = object.find("components"); it != object.end() && it->is_array()) {
      for (const auto& component : *it) {
        // With a JSON default, value returns the member as it is, so a "type" that is missing or
        // not a string simply compares unequal instead of throwing.
        if (!component.is_object() || component.value("type", nlohmann::json()) != "MMLevel") {
          continue;
        }
        const auto paths = component.find("Paths2");
        // The comparison with "" is needed besides empty(), which is false for any JSON string,
        // even one without characters.
        if (paths != component.end() && !paths->is_null() && !paths->empty() && *paths != "") {
          return true;
        }
      }
    }
    // The level component may sit on any descendant, so the search goes down through the children
    // and stops at the first match.
    if (const auto it = object.find("children"); it != object.end() && HasSecondTrack(*it)) {
      return true;
    }
  }
  return false;
}

/// Adventure levels whose law is settled before a shot is fired, so the game would end on its
/// first frame: a time law without time, a boss score of nothing, a one-colour law whose colour
/// is not on the tracks, a two-colour law with nothing to count; and law values no game knows.
void CheckAdventureLaws(const MMReadDataJson& catalogue, const engine::AssetBundle* map,
                        std::vector<std::string>& problems) {
  using MARBLE::MARMarbleColor;
  using MARBLE::MMLawRules;
  using GAMELAW = MMLawRules::GAMELAW;
  // GameLaw is a plain number in the data and can hold values the enum lacks, so laws are compared
  // as integers.
  constexpr auto kTime = static_cast<std::int32_t>(GAMELAW::TIME_LAW);
  constexpr auto kBoss = static_cast<std::int32_t>(GAMELAW::SCORE_BOSS_LAW);
  const std::string file(MMReadDataJson::kCollectionMarblesFile);

  for (int index = 0; index < catalogue.MainLevelsCount(); ++index) {
    const MARBLE::MMDataJson* data = catalogue.CollectionMarbles(index);
    if (!data || data->GameLaw == 0) continue;  // a missing collection is reported already
    const std::string key = MMReadDataJson::LevelKey(index);
    const auto& entry = catalogue.Levels().at(key);
    const auto collection = entry.find("collection");
    // Built before the tests because every fault message ends with it: it names the collection
    // whose values have to be changed.
    const std::string where =
        " (" + file + ", member " +
        Quoted(collection != entry.end() ? collection->second : std::string("?")) + ")";
    const std::int32_t law = data->GameLaw;
    const std::string name = MMLawRules::Name(law);

    // The marbles a game puts on the tracks: the second chain only on a map with a second
    // track (a map kind without its template counts both; that template is reported anyway).
    bool secondTrack = true;
    // Goes from the level to its map kind, from there to the template name in mk_name, and then to
    // that template's bytes in the bundle. If a link is absent, secondTrack stays true. Once bytes
    // are found the template decides, and one that is not a JSON object counts as having no second
    // track.
    if (const auto kind = catalogue.MapKindJson().find(catalogue.GetMapKindId(index));
        map && kind != catalogue.MapKindJson().end()) {
      const auto mkName = kind->second.find("mk_name");
      const auto bytes = mkName != kind->second.end()
                             ? map->LoadAsset(mkName->second, engine::AssetKind::Template)
                             : std::nullopt;
      if (bytes) {
        // The last argument turns exceptions off: malformed text gives a discarded value, for
        // which is_object is false.
        const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        secondTrack = doc.is_object() && HasSecondTrack(doc.value("objects", nlohmann::json()));
      }
    }
    // Marbles for each gameplay colour. Indexing with a colour the chains lack inserts it with 0,
    // so the tests below need no find.
    std::map<MARMarbleColor, int> counts;
    for (const std::string* chain : {&data->CollectionMarbleOne, &data->CollectionMarbleTwo}) {
      // The chains are told apart by address, not text, so two chains with equal content are still
      // treated as first and second.
      if (chain == &data->CollectionMarbleTwo && !secondTrack) break;
      for (const MARBLE::UIColor colour : MMReadDataJson::ParseUIColors(*chain)) {
        // The data and the laws use different colour types, so every parsed colour is converted
        // before it is counted.
        ++counts[MARBLE::UIConvert::ConvertDataColor(colour)];
      }
    }

    // Holds at most one fault for each level, from the first branch that matches, so the order
    // matters. The range test on the law comes before the tests that interpret it, and the one on
    // NumberTwoMarble comes before TwoColourTarget, which therefore gets only 0 to 3.
    std::string fault;
    // The boss law serves as the upper limit, so a law numbered above it would be rejected here
    // until this bound is changed.
    if (law < 0 || law > kBoss) {
      fault = "\"GameLaw\" " + std::to_string(law) + " is not a law (0 to " +
              std::to_string(kBoss) + ")";
    } else if (law == kTime && data->FItimeLaw <= 0) {
      fault = name + " with a time limit of " + std::to_string(data->FItimeLaw) +
              " would lose on its first frame";
    } else if (law == kBoss && data->ScoreLaw <= 0) {
      fault = name + " with a target score of " + std::to_string(data->ScoreLaw) +
              " would be won on its first frame";
    } else if (MMLawRules::IsOneColourLaw(law) && counts[MMLawRules::OneColour(law)] == 0) {
      fault = name + " clears the " +
              MARBLE::UIConvert::ConvertColorString(MMLawRules::OneColour(law)) +
              " marbles, but its tracks hold none: it would be won on its first frame";
    } else if (MMLawRules::IsTwoColourLaw(law) &&
               (data->NumberTwoMarble < 0 || data->NumberTwoMarble > 3)) {
      fault = name + " has \"NumberTwoMarble\" " + std::to_string(data->NumberTwoMarble) +
              ", which sets no target share (0 to 3 do)";
    } else if (MMLawRules::IsTwoColourLaw(law)) {
      const auto pair = MMLawRules::TwoColours(law);
      // The target is worked out from both colours together: 6 marbles of one and 4 of the other
      // give a total of 10.
      const int total = counts[pair[0]] + counts[pair[1]];
      if (MMLawRules::TwoColourTarget(total, data->NumberTwoMarble) == 0) {
        fault = name + " has the target 0 (" + std::to_string(total) + " " +
                MARBLE::UIConvert::ConvertColorString(pair[0]) + " or " +
                MARBLE::UIConvert::ConvertColorString(pair[1]) +
                " marbles on its tracks, \"NumberTwoMarble\" " +
                std::to_string(data->NumberTwoMarble) + "): it would be won on its first frame";
      }
    }
    if (!fault.empty()) {
      // The index counts from 0 but the message counts from 1, so index 0 is reported as level 1,
      // with its key beside it.
      problems.push_back("bundle \"data\": level " + std::to_string(index + 1) + " (" + key +
                         "): " + fault + where);
    }
  }
}

// Turns a report of several lines into one problem for each line, every one with the prefix. Empty
// lines are dropped, so a trailing line break adds nothing.
void SplitLines(const std::string& text, const std::string& prefix, std::vector<std::string>& out) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(prefix + line);
  }
}

/// Reads resources/project.json: the start scene it names (which must be a built-in scene)
/// and the sorting layers, which it sets for the scenes and templates to come.
void CheckProjectSettings(const fs::path& contentDir, std::vector<std::string>& problems) {
  // This name stays in force when project.json is missing, is not an object or has no string
  // "startScene". The scene file is looked for in those cases too, so one missing project file can
  // lead to two problems.
  std::string startScene = "SceneFlash";
  const fs::path projectFile = contentDir / "resources" / "project.json";
  if (std::ifstream in(projectFile); !in) {
    problems.push_back(projectFile.string() + " is missing");
  } else {
    // The stream belongs to the if statement's scope, which includes this else branch, so the file
    // is not opened again.
    const auto project = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!project.is_object()) {
      problems.push_back(projectFile.string() + " is not a JSON object");
    } else {
      if (auto it = project.find("startScene"); it != project.end() && it->is_string()) {
        startScene = it->get<std::string>();
      }
      std::vector<std::string> layers;
      if (auto it = project.find("sortingLayers"); it != project.end() && it->is_array()) {
        for (const auto& name : *it) {
          if (name.is_string()) layers.push_back(name.get<std::string>());
        }
      }
      // Called even when the project lists no layers: the list is then set empty, and the caller's
      // layers do not influence the check.
      engine::SortingLayers::SetLayers(std::move(layers));
    }
  }
  std::error_code ec;
  const fs::path startFile = contentDir / "resources" / "scenes" / (startScene + ".json");
  // With an error code the test returns false on a file-system error instead of throwing, so an
  // unreachable folder also ends up as a problem.
  if (!fs::is_regular_file(startFile, ec)) {
    problems.push_back("the start scene " + Quoted(startScene) + " is not a built-in resource (" +
                       startFile.string() + " is missing)");
  }
}

using Bundles = std::map<std::string, engine::AssetBundle*>;

/// Deciphers and adds each of the nine bundles that is there and sound; every fault of one
/// (missing, damaged, misnamed, a scene bundle without exactly one scene) is a problem.
Bundles AddBundles(engine::Engine& eng, const fs::path& bundlesDir, const CipherSettings& keys,
                   std::set<std::string>& expectedFiles, std::vector<std::string>& problems) {
  const std::vector<uint8_t> key = ContentPacker::FileKeyBytes(keys.fileKey);
  Bundles bundles;
  for (const std::string& name : ContentPacker::BundleNames()) {
    const std::string fileName = ContentPacker::BundleFileName(keys.nameKey, name);
    // Noted before the file is read, so a bundle that turns out damaged or misnamed is not
    // reported again as a stray file.
    expectedFiles.insert(fileName);
    const fs::path file = bundlesDir / fileName;
    const std::string which = "bundle " + Quoted(name) + " (" + file.string() + ")";
    auto bytes = engine::ReadFileBytes(file);
    if (!bytes) {
      problems.push_back(which + " is missing");
      continue;
    }
    // Works in place on the buffer, so it has to run exactly once and before LoadFromMemory reads
    // the same bytes.
    UTILS::Encrypt::DecryptBytes(*bytes, key);
    std::string why;
    auto bundle = engine::AssetBundle::LoadFromMemory(*bytes, &why);
    if (!bundle) {
      problems.push_back(which + " is damaged: " + why);
      continue;
    }
    // A bundle saved under another bundle's file name can decipher and load without error; only
    // the name stored inside gives the mix-up away.
    if (bundle->name() != name) {
      problems.push_back(which + " holds the bundle " + Quoted(bundle->name()) + " instead");
      continue;
    }
    if (ContentPacker::IsSceneBundle(name)) {
      const auto scenes = bundle->GetAllScenePaths();
      // Unlike the faults above, this one does not skip the bundle: it is still added, and its
      // contents go through the later checks.
      if (scenes.size() != 1) {
        problems.push_back(which + " holds " + std::to_string(scenes.size()) +
                           " scenes; a scene bundle holds exactly one");
      }
    }
    // The engine's asset database takes over the bundle, and the map keeps a plain pointer to it.
    // The map therefore must not be used after the engine is gone. Bundles that failed above have
    // no entry.
    bundles[name] = &eng.assets().AddBundle(std::move(bundle));
  }
  return bundles;
}

/// Any file in bundles/ that is not one of the nine bundles, in name order.
void CheckNoStrayBundleFiles(const fs::path& bundlesDir, const std::set<std::string>& expectedFiles,
                             std::vector<std::string>& problems) {
  std::error_code ec;
  // Without the folder there is nothing to list, and AddBundles has already reported each bundle
  // as missing.
  if (!fs::is_directory(bundlesDir, ec)) return;
  std::vector<std::string> extra;
  for (fs::directory_iterator it(bundlesDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    // Every directory entry is compared, so a subfolder counts as a stray too.
    if (!expectedFiles.contains(fileName)) extra.push_back(fileName);
  }
  // Directory iteration has no fixed order; sorting gives the same messages in the same order on
  // each run.
  std::sort(extra.begin(), extra.end());
  for (const std::string& fileName : extra) {
    problems.push_back((bundlesDir / fileName).string() + " is not one of the nine bundles");
  }
}

/// The data bundle's level files, read by the game's own catalogue, and what they name.
/// The map kinds of the level files, for the map screen's picture list.
struct CatalogueKinds {
  std::vector<int> levelKinds;  // the map-kind number of every level, in level order
  std::set<int> kinds;          // the numbers of map_kinds.json
};

// Loads the level files into the game's catalogue component on a temporary object, runs the checks
// that need the catalogue, and returns only the map-kind numbers. These are copies, so they
// outlast the catalogue. Without the data bundle both lists come back empty.
CatalogueKinds CheckLevelData(engine::Engine& eng, Bundles& bundles,
                              std::vector<std::string>& problems) {
  CatalogueKinds out;
  // The contains test keeps operator[] from inserting a null pointer for a missing bundle, which
  // ReadDocuments would later find and dereference.
  engine::AssetBundle* data = bundles.contains("data") ? bundles["data"] : nullptr;
  if (!data) return out;
  for (std::string_view text : {MMReadDataJson::kCollectionMarblesFile,
                                MMReadDataJson::kMapKindsFile, MMReadDataJson::kLevelsFile}) {
    if (!data->Contains(text, engine::AssetKind::Text)) {
      problems.push_back("bundle \"data\" lacks the level file " + Quoted(text));
    }
  }
  engine::GameObject& holder = eng.CreateObject("ContentCheck.Catalogue");
  auto& catalogue = holder.AddComponent<MMReadDataJson>();
  std::string dataProblems;
  // A failure does not end the function: the checks below still run on whatever the catalogue
  // holds.
  if (!catalogue.InitDataMarble(*data, &dataProblems)) {
    SplitLines(dataProblems, "bundle \"data\": ", problems);
  }
  CheckColourCodes(catalogue, problems);
  // May be null. CheckAdventureLaws then counts both chains, and the template names below are not
  // checked, since the missing bundle is a problem of its own.
  engine::AssetBundle* map = bundles.contains("resourcemap") ? bundles["resourcemap"] : nullptr;
  CheckAdventureLaws(catalogue, map, problems);
  for (const auto& [kind, entry] : catalogue.MapKindJson()) {
    const auto it = entry.find("mk_name");
    if (it == entry.end() || !map) continue;
    if (!map->Contains(it->second, engine::AssetKind::Template)) {
      problems.push_back("bundle \"data\": " + std::string(MMReadDataJson::kMapKindsFile) +
                         ": map kind " + Quoted(kind) + " names the track template " +
                         Quoted(it->second) + ", which bundle \"resourcemap\" does not hold");
    }
  }
  for (int i = 0; i < catalogue.MainLevelsCount(); ++i) {
    // One entry for every level, in order, because CheckMapKindPictures uses the position to name
    // the level.
    out.levelKinds.push_back(catalogue.GetMapKindNumber(i));
  }
  for (const auto& [kind, entry] : catalogue.MapKindJson()) {
    out.kinds.insert(MMReadDataJson::MapKindNumber(kind));
  }
  // Ends the catalogue as well, so no reference into it may be kept beyond this point.
  eng.DestroyImmediate(holder);
  return out;
}

/// The map-kind picture lists (MMListAllMapKind, indexed by map-kind number) of the scenes:
/// each picture is of a map kind of the level files, and every level's map kind has its picture,
/// so every level button shows one. (A picture no resource holds fails the scene's load.)
void CheckMapKindPictures(const std::vector<Document>& documents, const CatalogueKinds& catalogue,
                          std::vector<std::string>& problems) {
  // A lambda cannot refer to itself by name, so it is held in a std::function and captures that by
  // reference in order to recurse into children.
  std::function<void(const nlohmann::json&, const Document&)> walk =
      [&](const nlohmann::json& objects, const Document& d) {
        if (!objects.is_array()) return;
        for (const auto& object : objects) {
          if (!object.is_object()) continue;
          for (const auto& c : object.value("components", nlohmann::json::array())) {
            if (!c.is_object() || c.value("type", "") != "MMListAllMapKind") continue;
            // A missing list reads as an empty one, so every map kind the levels use is then
            // reported as having no picture.
            const nlohmann::json list = c.value("_allMapKind", nlohmann::json::array());
            const std::string where = Describe(d) + ": the map-kind pictures (_allMapKind)";
            for (std::size_t n = 0; n < list.size(); ++n) {
              // A null entry is a number without a picture; the second loop reports it if a level
              // uses that number.
              if (list[n].is_null()) continue;
              const std::string picture = list[n].is_string() ? list[n].get<std::string>() : "";
              const std::string entry = where + " entry " + std::to_string(n);
              // The position in the list is itself the map-kind number. With kinds 0 to 3 in the
              // level files, a picture at entry 4 is a problem.
              if (!catalogue.kinds.contains(static_cast<int>(n))) {
                problems.push_back(entry + " shows " + Quoted(picture) + ", but " +
                                   std::string(MMReadDataJson::kMapKindsFile) +
                                   " has no map kind " + std::to_string(n));
              }
            }
            // Limits the report to one problem for each map kind, at the first level that uses it.
            // If the levels have kinds 2, 5 and 5 and only 5 lacks a picture, level 2 is named and
            // level 3 adds nothing. Each list found starts with a fresh set.
            std::set<int> reported;
            for (std::size_t level = 0; level < catalogue.levelKinds.size(); ++level) {
              const int n = catalogue.levelKinds[level];
              // A negative number has no place in the list, and the cast to size_t below would
              // turn it into a huge index.
              if (n < 0 || reported.contains(n)) continue;
              // The size test has to come first, because indexing a const JSON array past its end
              // is undefined.
              if (static_cast<std::size_t>(n) < list.size() && !list[n].is_null()) continue;
              reported.insert(n);
              problems.push_back(where + " have none for map kind " + std::to_string(n) +
                                 " (first played at level " + std::to_string(level + 1) +
                                 "): its level buttons would show no picture");
            }
          }
          walk(object.value("children", nlohmann::json::array()), d);
        }
      };
  for (const Document& d : documents) {
    if (d.kind == engine::AssetKind::Scene) walk(d.doc.value("objects", nlohmann::json()), d);
  }
}

/// Every scene and template document: those of the bundles (in bundle order), then the
/// built-in ones in resources/ (in file name order). One that is not a JSON object is a
/// problem and left out.
std::vector<Document> ReadDocuments(const fs::path& contentDir, const Bundles& bundles,
                                    std::vector<std::string>& problems) {
  std::vector<Document> documents;
  // Shared by both sources, so bundle entries and loose files pass the same test. The bytes are
  // parsed at once and the span is not kept, so the caller's buffer need only last for the call.
  const auto addDocument = [&](engine::AssetKind kind, const std::string& name,
                               const std::string& where, std::span<const uint8_t> bytes) {
    auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      problems.push_back(std::string(engine::ToString(kind)) + " " + Quoted(name) + " (" + where +
                         ") is not a JSON object");
      return;
    }
    documents.push_back({kind, name, where, std::move(doc)});
  };
  for (const std::string& name : ContentPacker::BundleNames()) {
    // Bundles that AddBundles rejected are not in the map and have been reported there.
    const auto it = bundles.find(name);
    if (it == bundles.end()) continue;
    for (engine::AssetKind kind : {engine::AssetKind::Scene, engine::AssetKind::Template}) {
      for (const std::string& entry : it->second->GetAllAssetNames(kind)) {
        // The name comes from the bundle's own listing, so the result is dereferenced without a
        // test.
        addDocument(kind, entry, "bundle " + Quoted(name), *it->second->LoadAsset(entry, kind));
      }
    }
  }
  std::error_code ec;
  for (const auto& [folder, kind] : {std::pair{"scenes", engine::AssetKind::Scene},
                                     std::pair{"templates", engine::AssetKind::Template}}) {
    const fs::path dir = contentDir / "resources" / folder;
    // Either folder may be absent without this being a problem.
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".json") files.push_back(it->path());
    }
    // Puts documents, and with them the messages of all later checks, in the same order on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const auto bytes = engine::ReadFileBytes(file);
      if (!bytes) {
        problems.push_back(file.string() + " cannot be read");
        continue;
      }
      // The file name without its extension is the asset name: resources/scenes/X.json is the
      // scene X.
      addDocument(kind, file.stem().string(),
                  "resources/" + std::string(folder) + "/" + file.filename().string(), *bytes);
    }
  }
  return documents;
}

/// The templates each document's objects name exist, and no document is left unmerged.
void CheckDocumentRefs(const std::vector<Document>& documents, const engine::AssetDatabase& assets,
                       std::vector<std::string>& problems) {
  for (const Document& d : documents) {
    if (const auto it = d.doc.find("objects"); it != d.doc.end()) {
      // Given the raw member, whatever its type, because CheckTemplateRefs ignores anything but an
      // array.
      CheckTemplateRefs(*it, d, assets, problems);
    }
    if (d.doc.contains("extends")) {
      problems.push_back(Describe(d) + " still holds \"extends\": only the sources of scene " +
                         "bundles (scenes/<bundle>/) are merged with the scene they extend");
    }
  }
}

// Loads the scenes one after another through the scene manager, to find faults that reading the
// JSON does not show. A scene is asked for by name and not taken from its document, so the bundles
// must already be in the engine's asset database. After a failure the next scene is still tried.
void CheckScenesLoad(engine::Engine& eng, const std::vector<Document>& documents,
                     std::vector<std::string>& problems) {
  for (const Document& d : documents) {
    if (d.kind != engine::AssetKind::Scene) continue;
    std::string why;
    if (!eng.scenes().LoadSceneNow(d.name, &why)) problems.push_back(Describe(d) + ": " + why);
  }
}

/// Every template builds (under an inactive holder, so nothing wakes), and each track
/// template has its level component.
void CheckTemplatesBuild(engine::Engine& eng, const std::vector<Document>& documents,
                         Bundles& bundles, std::vector<std::string>& problems) {
  // Names of the templates in the map bundle, all of which are taken to be tracks. It stays empty
  // when that bundle is missing, and no template is then held to the track rule.
  std::set<std::string> trackNames;
  if (bundles.contains("resourcemap")) {
    for (const std::string& name :
         bundles["resourcemap"]->GetAllAssetNames(engine::AssetKind::Template)) {
      trackNames.insert(name);
    }
  }
  engine::GameObject& holder = eng.CreateObject("ContentCheck.Templates");
  eng.DontDestroyOnLoad(holder);
  // Has to happen before the first build, since the templates are built directly under this
  // object.
  holder.SetActive(false);
  for (const Document& d : documents) {
    if (d.kind != engine::AssetKind::Template) continue;
    const engine::Template tmpl(d.name, d.doc);
    engine::SceneBuilder builder(eng, eng.activeSceneHandle());
    std::string why;
    engine::GameObject* root = builder.BuildTemplate(tmpl, &holder.transform(), &why, nullptr);
    if (!root) {
      problems.push_back(Describe(d) + ": " + why);
      continue;
    }
    // The name alone is not enough: a built-in template may share its name with a track and needs
    // no level component. The text compared here is the one ReadDocuments composes for the bundle,
    // so the two must be changed together.
    const bool isTrack = d.where == "bundle \"resourcemap\"" && trackNames.contains(d.name);
    if (isTrack && !root->GetComponentInChildren<MARBLE::MMLevel>(true)) {
      problems.push_back(Describe(d) + " is a track template without an MMLevel component");
    }
    // Removes each template before the next is built, so the objects of all templates never exist
    // side by side.
    eng.DestroyImmediate(*root);
  }
  eng.DestroyImmediate(holder);
}

}  // namespace

// Problems are returned in the order in which the steps find them; an empty list means that no
// step found a fault.
std::vector<std::string> ContentCheck::Run(const fs::path& contentDir) {
  std::vector<std::string> problems;
  // Locals are destroyed in reverse order, so declaring these two guards ahead of the engine keeps
  // logging off, and the project's layers in place, until the engine has been torn down.
  const QuietLog quiet;
  const KeepSortingLayers keepLayers;

  std::string error;
  const fs::path keysFile = contentDir / "config" / "cipher.json";
  const auto keys = CipherSettings::Load(keysFile, &error);
  if (!keys) {
    problems.push_back(error);
    // Without the keys neither the file names of the bundles nor their contents can be worked out,
    // so nothing after this could run.
    return problems;
  }
  // Comes after the guard that saved the caller's layers and before any scene or template is
  // loaded, since those use the layers set here.
  CheckProjectSettings(contentDir, problems);

  // A headless engine like the program's, with the game's components and the asset loaders.
  engine::Engine eng(engine::Engine::Options{1, contentDir.string(), ""});
  // Scenes and templates name their components by type, as with "MMLevel", so the types must be
  // registered before any of them is built.
  MARBLE::RegisterGameComponents(eng.registry());
  engine::RegisterSdlAssetFactories(eng.assets());
  engine::RegisterSdlAudioFactories(eng.assets());
  engine::RenderSystem render(eng);
  // The engine is given the address of a local, so the systems must be declared in this function
  // and not in a helper that returns before the checks run.
  eng.AddSystem(&render);
  engine::PhysicsWorld2D physics(eng);
  eng.AddSystem(&physics);
  engine::RecordingAudioDevice audioDevice;
  engine::AudioSystem audio(eng, &audioDevice);
  eng.AddSystem(&audio);
  engine::Application application(eng);
  // Reports success without starting anything, so content that asks for a launch while it loads
  // opens no program during the check.
  application.SetLauncher([](const std::vector<std::string>&) { return true; });

  const fs::path bundlesDir = contentDir / ContentPacker::kBundlesFolder;
  std::set<std::string> expectedFiles;
  // Everything below depends on this step: it fills the asset database that template names are
  // looked up in, the map the documents are read from, and the expected names that the stray-file
  // check needs.
  Bundles bundles = AddBundles(eng, bundlesDir, *keys, expectedFiles, problems);
  CheckNoStrayBundleFiles(bundlesDir, expectedFiles, problems);
  const CatalogueKinds kinds = CheckLevelData(eng, bundles, problems);

  const std::vector<Document> documents = ReadDocuments(contentDir, bundles, problems);
  CheckDocumentRefs(documents, eng.assets(), problems);
  CheckMapKindPictures(documents, kinds, problems);
  // The document checks come first, so a missing template is listed by object before the load that
  // needs it is tried.
  CheckScenesLoad(eng, documents, problems);
  CheckTemplatesBuild(eng, documents, bundles, problems);
  return problems;
}

}  // namespace ZOLT::CORE
