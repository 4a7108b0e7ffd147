#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/MMDataJson.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class AssetBundle;
class GameObject;
class Template;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMLevel;

/// The three level data files, in the order they are parsed.
enum class FileLoadData : int { COLLETION_MARBLES = 0, MAP_KINDS = 1, lEVELS = 2 };

/// Passed by the level lookups; classic and adventure levels are found the same way.
enum class LawMarbles : int { level = 0, adventure = 1 };

/// The level catalogue: the parsed "collection_marbles.json", "map_kinds.json" and
/// "levels.json" of the "data" bundle, and the lookup that turns a level index into its level
/// record (the map kind's track template with the level's colours and law filled in).
///
/// One instance per process, kept across scene loads. Classic and adventure levels are one
/// list: a level is an adventure level when its collection's `GameLaw` is not 0.
///
/// Content errors never crash: a file that is not valid JSON, or holds a member of the wrong
/// shape, is reported and leaves that file's map as it was; a level naming a map kind or a
/// collection that does not exist is reported and its lookup yields no record.
class MMReadDataJson final : public engine::Component {
 public:
  using StringMap = std::map<std::string, std::string>;
  /// Finds a track template by name (the "resourcemap" bundle's loader); null when missing.
  using MapTemplateLookup = std::function<const engine::Template*(const std::string& name)>;

  static constexpr std::string_view kCollectionMarblesFile = "collection_marbles.json";
  static constexpr std::string_view kMapKindsFile = "map_kinds.json";
  static constexpr std::string_view kLevelsFile = "levels.json";
  /// The longest chain a track may hold. Far beyond any real level, and low enough that the
  /// physics and the marble objects of a full chain stay small.
  static constexpr std::size_t kMaxMarblesPerTrack = 1000;

  /// The live instance: found among the loaded objects or made on a new object named
  /// "MMReadDataJson". Null without a current engine.
  static MMReadDataJson* Instance();
  /// Forgets the instance pointer (tests start clean).
  static void ResetInstanceForTests();

  void Awake() override;
  void OnDestroy() override;

  // ---- the data bundle and parsing

  /// The loaded "data" bundle, set by the bundle loader, which keeps it alive (and sets null
  /// before unloading it).
  engine::AssetBundle* AssetData() const { return _assetsData; }
  void AssetData(engine::AssetBundle* bundle) { _assetsData = bundle; }

  /// Parses the three files from `AssetData`. False with `error` set when there is no bundle
  /// or a file or reference is bad (see the texts overload).
  bool InitDataMarble(std::string* error = nullptr);
  /// Parses the three text entries of `bundle`; a file missing from the bundle leaves its map
  /// as it was.
  bool InitDataMarble(const engine::AssetBundle& bundle, std::string* error = nullptr);
  /// Parses the three file texts, in the order collection marbles, map kinds, levels; an absent
  /// text leaves its map as it was. A text that is not a JSON object of well-formed members
  /// leaves its map as it was too. Afterwards the references are checked: every level "map_i"
  /// for i below the count exists and names an existing "mapkind" and "collection", every map
  /// kind has an "mk_name", every colour string has a length that is a multiple of 8. False
  /// when anything was wrong, with `error` holding one line per problem, each naming the file
  /// and the member.
  bool InitDataMarble(const std::optional<std::string>& collectionMarbles,
                      const std::optional<std::string>& mapKinds,
                      const std::optional<std::string>& levels, std::string* error = nullptr);

  // ---- the catalogue

  /// Number of members of the levels file.
  int MainLevelsCount() const { return static_cast<int>(_levels.size()); }
  const std::map<std::string, StringMap>& Levels() const { return _levels; }
  const std::map<std::string, StringMap>& MapKindJson() const { return _mapKindJson; }
  const std::map<std::string, MMDataJson>& CollectionMarblesJson() const {
    return _collectionMarblesJson;
  }

  /// The collection of level `index`; null when the level or its collection is missing.
  const MMDataJson* CollectionMarbles(int index) const;
  /// The level record of level `index`: the `MMLevel` of the map kind's track template, filled
  /// in place from the level's collection (each lookup overwrites what an earlier lookup of a
  /// level on the same map kind wrote). Null when the level, its map kind, its collection or
  /// its template is missing. The record's object is an inactive copy of the template kept
  /// with the catalogue; games build their own copy (GetMapTemplate) and fill it (FillLevel).
  MMLevel* GetMainLevels(int index);
  MMLevel* GetAdventureLevels(int index);

  /// Stores in the player data that the next game is an adventure game: true when `level` is
  /// below the level count and its collection's `GameLaw` is not 0, else false.
  void UpdateRulesMarbles(int level);

  // ---- helpers for the game and the map screens

  /// "map_{index}".
  static std::string LevelKey(int index);
  /// The marbles of a colour string: one `UIColor` per 8-character code of the table; codes
  /// not in the table and a short tail are skipped.
  static std::vector<UIColor> ParseUIColors(std::string_view codes);
  /// The map-kind number of a map-kind id: its decimal digits in order ("mk_07" gives 7);
  /// -1 when it has no digits or the number does not fit an int.
  static int MapKindNumber(std::string_view mapKindId);
  /// The "mapkind" of level `index`; empty when the level or the member is missing.
  std::string GetMapKindId(int index) const;
  /// MapKindNumber of level `index`'s map kind; -1 when missing.
  int GetMapKindNumber(int index) const;
  /// The track template of level `index`'s map kind; null (and `error`) when missing.
  const engine::Template* GetMapTemplate(int index, std::string* error = nullptr) const;
  /// Fills `level`'s colour lists and law fields from level `index`'s collection; false (and
  /// `level` untouched) when the level or its collection is missing.
  bool FillLevel(int index, MMLevel& level) const;
  /// Fills `level` from a collection record.
  static void FillLevel(const MMDataJson& data, MMLevel& level);

  /// Replaces where track templates come from; the default asks the engine's asset database
  /// (loaded bundles, then built-in resources). An empty function restores the default.
  void SetMapTemplateLookup(MapTemplateLookup lookup) { _mapTemplateLookup = std::move(lookup); }

 private:
  // NOLINTNEXTLINE(bugprone-exception-escape): its implicit members move a WeakRef and a json
  struct MapTemplateCopy {
    engine::WeakRef<engine::GameObject> object;
    nlohmann::json document;  // what it was built from, to notice a changed template
  };

  static const std::map<std::string, UIColor>& _DicParseUIColor();
  static std::string_view _FileName(FileLoadData file);
  bool _ParseFile(FileLoadData file, const std::string& text, std::vector<std::string>& problems);
  void _CheckReferences(std::vector<std::string>& problems) const;
  MMLevel* _GetLevels(int index, LawMarbles law);
  const StringMap* _LevelEntry(int index) const;
  const std::string* _TemplateName(int index, std::string& problem) const;
  MMLevel* _MapTemplateRecord(const std::string& name, const engine::Template& tmpl);

  std::map<std::string, MMDataJson> _collectionMarblesJson;
  std::map<std::string, StringMap> _mapKindJson;
  std::map<std::string, StringMap> _levels;
  engine::AssetBundle* _assetsData = nullptr;

  engine::WeakRef<engine::GameObject> _templateHolder;  // inactive parent of the copies
  std::map<std::string, MapTemplateCopy> _mapTemplates;
  MapTemplateLookup _mapTemplateLookup;

  static engine::WeakRef<MMReadDataJson> _instance;
};

}  // namespace ZOLT::MARBLE
