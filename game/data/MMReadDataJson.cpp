/*
 * Holds the level catalogue: levels, map kinds and marble collections, read from three JSON files
 * and linked by ids. InitDataMarble replaces each map whose file parses, then checks the links
 * between them. A lookup turns an index into a level entry, which leads to a collection with
 * marbles and rules and to a map kind naming a track template. GetMainLevels and
 * GetAdventureLevels join both halves in an MMLevel on a kept copy of the template. Levels that
 * share a template share that record, so each request overwrites the one before.
 */
#include "game/data/MMReadDataJson.h"

#include <limits>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/RunLongInstance.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMLevel.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMReadDataJson> MMReadDataJson::_instance;

namespace {

// Characters per marble in a collection's chain: 24 characters make 3 marbles.
constexpr std::size_t kCodeLength = 8;
// Limits only the message given back to the caller; the log still gets every problem.
constexpr std::size_t kMaxReportedProblems = 20;

const char* kMapKindMember = "mapkind";
const char* kCollectionMember = "collection";
const char* kTemplateNameMember = "mk_name";

std::string Member(const std::string& name) {
  return "member '" + name + "'";
}

// The string members of a levels or map-kinds entry; the members the catalogue reads must be
// texts, others of any type are skipped.
bool ReadStringMap(const nlohmann::json& value, const std::vector<const char*>& required,
                   MMReadDataJson::StringMap& out, std::string& problem) {
  if (!value.is_object()) {
    problem = "value is not an object";
    return false;
  }
  for (const char* name : required) {
    const auto it = value.find(name);
    // A required member that is absent passes here; _CheckReferences reports it once all the files
    // are read.
    if (it != value.end() && !it->is_string()) {
      problem = std::string("\"") + name + "\" is not a text";
      return false;
    }
  }
  for (const auto& [key, member] : value.items()) {
    if (member.is_string()) out[key] = member.get<std::string>();
  }
  return true;
}

// The result points into `map` and lasts only as long as that entry. Null means the member is
// absent, which callers tell apart from an empty text.
const std::string* Find(const MMReadDataJson::StringMap& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// ---- instance

MMReadDataJson* MMReadDataJson::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  // A live instance of another engine is passed over, and the search below replaces the reference.
  if (MMReadDataJson* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (MMReadDataJson* found = eng.FindObjectOfType<MMReadDataJson>(true)) {
    _instance = found;
    return found;
  }
  engine::GameObject& obj = eng.CreateObject("MMReadDataJson");
  MMReadDataJson& made = obj.AddComponent<MMReadDataJson>();
  _instance = &made;
  return &made;
}

void MMReadDataJson::ResetInstanceForTests() {
  _instance = nullptr;
}

void MMReadDataJson::Awake() {
  ClaimRunLongInstance(*this, _instance, "MMReadDataJson");
}

void MMReadDataJson::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

// ---- parsing

std::string_view MMReadDataJson::_FileName(FileLoadData file) {
  switch (file) {
    case FileLoadData::COLLETION_MARBLES:
      return kCollectionMarblesFile;
    case FileLoadData::MAP_KINDS:
      return kMapKindsFile;
    case FileLoadData::lEVELS:
      return kLevelsFile;
  }
  return "?";
}

// Reads from the bundle in _assetsData. With none, or one already unloaded, the maps keep what
// they held and the result is false.
bool MMReadDataJson::InitDataMarble(std::string* error) {
  if (!_assetsData || _assetsData->isUnloaded()) {
    const std::string problem = "no data bundle is loaded";
    engine::log::Warn("[MMReadDataJson] - [InitDataMarble] - {}", problem);
    if (error) *error = problem;
    return false;
  }
  return InitDataMarble(*_assetsData, error);
}

bool MMReadDataJson::InitDataMarble(const engine::AssetBundle& bundle, std::string* error) {
  const auto text = [&](std::string_view name) {
    return bundle.LoadText(name, engine::AssetKind::Text);
  };
  return InitDataMarble(text(kCollectionMarblesFile), text(kMapKindsFile), text(kLevelsFile),
                        error);
}

// True only when no file failed to parse and no link is broken. False does not mean nothing
// changed: maps whose files parsed have already been replaced.
bool MMReadDataJson::InitDataMarble(const std::optional<std::string>& collectionMarbles,
                                    const std::optional<std::string>& mapKinds,
                                    const std::optional<std::string>& levels, std::string* error) {
  std::vector<std::string> problems;
  const std::pair<FileLoadData, const std::optional<std::string>*> files[] = {
      {FileLoadData::COLLETION_MARBLES, &collectionMarbles},
      {FileLoadData::MAP_KINDS, &mapKinds},
      {FileLoadData::lEVELS, &levels}};
  for (const auto& [file, text] : files) {
    // An absent text is not a problem in itself; the map from an earlier load stays, so one file
    // can be renewed alone.
    if (*text) _ParseFile(file, **text, problems);
  }
  // Runs after parse failures too, because new maps may now stand beside older ones and their ids
  // must still match.
  _CheckReferences(problems);

  std::string message;
  for (std::size_t i = 0; i < problems.size(); ++i) {
    engine::log::Warn("[MMReadDataJson] - [InitDataMarble] - {}", problems[i]);
    if (i < kMaxReportedProblems) {
      if (!message.empty()) message += '\n';
      message += problems[i];
    }
  }
  // With 23 problems the message lists 20 and ends with "... and 3 more".
  if (problems.size() > kMaxReportedProblems) {
    message += "\n... and " + std::to_string(problems.size() - kMaxReportedProblems) + " more";
  }
  // Written on success as well, which clears any earlier text to empty.
  if (error) *error = message;
  engine::log::Info("[MMReadDataJson] - [InitDataMarble] - {} levels, {} map kinds, {} collections",
                    _levels.size(), _mapKindJson.size(), _collectionMarblesJson.size());
  return problems.empty();
}

// Builds a separate map and moves it into place only after the last member was read. The first bad
// member ends the work, so a failing file leaves the earlier map whole.
bool MMReadDataJson::_ParseFile(FileLoadData file, const std::string& text,
                                std::vector<std::string>& problems) {
  const std::string fileName(_FileName(file));
  nlohmann::json doc;
  try {
    // The throwing form of parse is used for its message, which goes into the problem line.
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    problems.push_back(fileName + ": not valid JSON (" + e.what() + ")");
    return false;
  }
  if (!doc.is_object()) {
    problems.push_back(fileName + ": not a JSON object");
    return false;
  }

  std::string problem;
  if (file == FileLoadData::COLLETION_MARBLES) {
    std::map<std::string, MMDataJson> parsed;
    for (const auto& [key, value] : doc.items()) {
      MMDataJson data;
      if (!MMDataJson::FromJson(value, data, problem)) {
        problems.push_back(fileName + ": " + Member(key) + ": " + problem);
        return false;
      }
      parsed.emplace(key, std::move(data));
    }
    _collectionMarblesJson = std::move(parsed);
    return true;
  }

  // A vector, not an initializer_list: the list's array would die with the expression.
  const std::vector<const char*> required =
      file == FileLoadData::MAP_KINDS ? std::vector<const char*>{kTemplateNameMember}
                                      : std::vector<const char*>{kMapKindMember, kCollectionMember};
  std::map<std::string, StringMap> parsed;
  for (const auto& [key, value] : doc.items()) {
    StringMap entry;
    if (!ReadStringMap(value, required, entry, problem)) {
      problems.push_back(fileName + ": " + Member(key) + ": " + problem);
      return false;
    }
    parsed.emplace(key, std::move(entry));
  }
  (file == FileLoadData::MAP_KINDS ? _mapKindJson : _levels) = std::move(parsed);
  return true;
}

// Adds one line per broken rule and changes nothing: entries with problems stay in the maps, and
// the lookups deal with what is missing.
void MMReadDataJson::_CheckReferences(std::vector<std::string>& problems) const {
  const std::string levelsFile(kLevelsFile);
  const std::string mapKindsFile(kMapKindsFile);
  const std::string collectionsFile(kCollectionMarblesFile);

  // Levels are asked for by consecutive index, so a gap in the keys hides a level. With a count of
  // 3 and the members map_0, map_1 and map_5, this reports map_2.
  for (int i = 0; i < MainLevelsCount(); ++i) {
    if (!_levels.contains(LevelKey(i))) {
      problems.push_back(levelsFile + ": " + Member(LevelKey(i)) + " is missing (" +
                         std::to_string(MainLevelsCount()) + " members must be map_0 to map_" +
                         std::to_string(MainLevelsCount() - 1) + ")");
    }
  }
  if (_levels.empty()) problems.push_back(levelsFile + ": holds no level to play");
  for (const auto& [key, entry] : _levels) {
    const std::string* kind = Find(entry, kMapKindMember);
    if (!kind) {
      problems.push_back(levelsFile + ": " + Member(key) + " has no \"mapkind\"");
    } else if (!_mapKindJson.contains(*kind)) {
      problems.push_back(levelsFile + ": " + Member(key) + ": mapkind '" + *kind +
                         "' is not a member of " + mapKindsFile);
    }
    const std::string* collection = Find(entry, kCollectionMember);
    if (!collection) {
      problems.push_back(levelsFile + ": " + Member(key) + " has no \"collection\"");
    } else if (const auto it = _collectionMarblesJson.find(*collection);
               it == _collectionMarblesJson.end()) {
      problems.push_back(levelsFile + ": " + Member(key) + ": collection '" + *collection +
                         "' is not a member of " + collectionsFile);
    } else if (it->second.CollectionMarbleOne.size() < kCodeLength &&
               it->second.CollectionMarbleTwo.size() < kCodeLength) {
      // Reached only when both chains are shorter than one code; a single chain with one whole
      // code is enough to pass.
      problems.push_back(levelsFile + ": " + Member(key) + ": collection '" + *collection +
                         "' has no marble: nothing to play");
    }
  }
  for (const auto& [key, entry] : _mapKindJson) {
    const std::string* name = Find(entry, kTemplateNameMember);
    // An empty name counts as absent, since no template could be found by it.
    if (!name || name->empty()) {
      problems.push_back(mapKindsFile + ": " + Member(key) + " has no \"mk_name\"");
    }
  }
  for (const auto& [key, data] : _collectionMarblesJson) {
    const std::pair<const char*, const std::string*> chains[] = {
        {"CollectionMarbleOne", &data.CollectionMarbleOne},
        {"CollectionMarbleTwo", &data.CollectionMarbleTwo}};
    for (const auto& [name, codes] : chains) {
      // Counts whole codes only, the same way ParseUIColors reserves its space.
      if (codes->size() / kCodeLength > kMaxMarblesPerTrack) {
        problems.push_back(collectionsFile + ": " + Member(key) + ": \"" + name + "\" has " +
                           std::to_string(codes->size() / kCodeLength) + " marbles, more than " +
                           std::to_string(kMaxMarblesPerTrack) + " a track");
      }
      // A chain of 20 characters gives 2 marbles and a tail of 4 characters that ParseUIColors
      // never reads.
      if (codes->size() % kCodeLength != 0) {
        problems.push_back(collectionsFile + ": " + Member(key) + ": \"" + name + "\" has " +
                           std::to_string(codes->size()) +
                           " characters, not a multiple of 8 (the tail is skipped)");
      }
    }
  }
}

// ---- lookups

std::string MMReadDataJson::LevelKey(int index) {
  return "map_" + std::to_string(index);
}

const std::map<std::string, UIColor>& MMReadDataJson::_DicParseUIColor() {
  // Built on the first call and shared by later ones.
  static const std::map<std::string, UIColor> table = {
      {"00000000", UIColor::RED},     {"01000000", UIColor::ORANGE},
      {"02000000", UIColor::YELLOW},  {"03000000", UIColor::GREEN},
      {"04000000", UIColor::BLUE},    {"05000000", UIColor::INDIGO},
      {"06000000", UIColor::VIOLET},  {"07000000", UIColor::BOOM},
      {"08000000", UIColor::DESTROY}, {"09000000", UIColor::UNICOLOR},
      {"10000000", UIColor::UNKNOWN}};
  return table;
}

// Cuts the chain into pieces of 8 characters and looks each one up. A piece not in the table is
// dropped without a gap, so "000000009900000003000000" gives RED, GREEN and the result can be
// shorter than the number of codes.
std::vector<UIColor> MMReadDataJson::ParseUIColors(std::string_view codes) {
  std::vector<UIColor> out;
  out.reserve(codes.size() / kCodeLength);
  const auto& table = _DicParseUIColor();
  // The condition stops before a partial piece: with 20 characters it runs at 0 and 8, then ends
  // because 16 + 8 is past the end.
  for (std::size_t i = 0; i + kCodeLength <= codes.size(); i += kCodeLength) {
    const auto it = table.find(std::string(codes.substr(i, kCodeLength)));
    if (it != table.end()) out.push_back(it->second);
  }
  return out;
}

// Joins all the digits of the id into one number and skips other characters: "a12" gives 12, and
// so does "a1b2". An id without digits gives -1.
int MMReadDataJson::MapKindNumber(std::string_view mapKindId) {
  long long value = 0;
  bool any = false;
  for (char c : mapKindId) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + (c - '0');
    // Tested after each digit, so `value` is still small enough for the next multiplication and
    // cannot overflow long long. "2147483648" gives -1.
    if (value > std::numeric_limits<int>::max()) return -1;
  }
  return any ? static_cast<int>(value) : -1;
}

const MMReadDataJson::StringMap* MMReadDataJson::_LevelEntry(int index) const {
  const auto it = _levels.find(LevelKey(index));
  return it == _levels.end() ? nullptr : &it->second;
}

std::string MMReadDataJson::GetMapKindId(int index) const {
  const StringMap* entry = _LevelEntry(index);
  const std::string* kind = entry ? Find(*entry, kMapKindMember) : nullptr;
  return kind ? *kind : std::string();
}

int MMReadDataJson::GetMapKindNumber(int index) const {
  const std::string kind = GetMapKindId(index);
  // An unknown level and an id without digits both end as -1, a number for which
  // MMListAllMapKind::GetMapKind gives null.
  return kind.empty() ? -1 : MapKindNumber(kind);
}

// The pointer leads into the held map, so it must not be kept across an InitDataMarble call that
// replaces the collections.
const MMDataJson* MMReadDataJson::CollectionMarbles(int index) const {
  const StringMap* entry = _LevelEntry(index);
  const std::string* id = entry ? Find(*entry, kCollectionMember) : nullptr;
  if (!id) return nullptr;
  const auto it = _collectionMarblesJson.find(*id);
  return it == _collectionMarblesJson.end() ? nullptr : &it->second;
}

// Follows the level entry to its map kind and on to "mk_name". On null, `problem` says which step
// failed; on success it is left as it was.
const std::string* MMReadDataJson::_TemplateName(int index, std::string& problem) const {
  const StringMap* entry = _LevelEntry(index);
  if (!entry) {
    problem = "no level '" + LevelKey(index) + "'";
    return nullptr;
  }
  const std::string* kind = Find(*entry, kMapKindMember);
  // The end iterator stands for both no kind and an unknown kind; the tests below separate them
  // for the message.
  const auto kindIt = kind ? _mapKindJson.find(*kind) : _mapKindJson.end();
  const std::string* name =
      kindIt == _mapKindJson.end() ? nullptr : Find(kindIt->second, kTemplateNameMember);
  if (!kind) {
    problem = "level '" + LevelKey(index) + "' has no map kind";
  } else if (!name) {
    problem = "the map kind '" + *kind + "' of level '" + LevelKey(index) + "' is not known";
  }
  return name;
}

const engine::Template* MMReadDataJson::GetMapTemplate(int index, std::string* error) const {
  std::string problem;
  const engine::Template* tmpl = nullptr;
  if (const std::string* name = _TemplateName(index, problem)) {
    // When set, this lookup takes the place of the engine's assets entirely; a null from it is
    // final and is not retried there.
    if (_mapTemplateLookup) {
      tmpl = _mapTemplateLookup(*name);
      if (!tmpl) problem = "no track template named '" + *name + "'";
    } else {
      tmpl = engine().assets().LoadTemplate(*name, &problem);
    }
  }
  // Unlike InitDataMarble, this leaves `error` untouched on success.
  if (!tmpl && error) *error = problem;
  return tmpl;
}

// Writes over a record that may still hold another level's values, so a collection field added
// later must be copied here too or the old value carries over.
void MMReadDataJson::FillLevel(const MMDataJson& data, MMLevel& level) {
  level.MarblesNumber = ParseUIColors(data.CollectionMarbleOne);
  level.MarblesNumber2 = ParseUIColors(data.CollectionMarbleTwo);
  level.ApplyGameLaw(data.GameLaw);
  level._intNumberTwoMarble = data.NumberTwoMarble;
  level._fltimeLaw = static_cast<float>(data.FItimeLaw);
  level._intScoreLaw = data.ScoreLaw;
  level._bonusGold = data.BounsGold;
}

bool MMReadDataJson::FillLevel(int index, MMLevel& level) const {
  const MMDataJson* data = CollectionMarbles(index);
  // The record stays unchanged when the level or its collection is unknown.
  if (!data) return false;
  FillLevel(*data, level);
  return true;
}

// Keeps one copy per template name and reuses it while it exists, comes from the same document and
// has an MMLevel. Otherwise the old copy is destroyed and a new one made.
MMLevel* MMReadDataJson::_MapTemplateRecord(const std::string& name, const engine::Template& tmpl) {
  auto it = _mapTemplates.find(name);
  if (it != _mapTemplates.end()) {
    engine::GameObject* obj = it->second.object.get();
    if (obj && it->second.document == tmpl.document()) {
      if (MMLevel* level = obj->GetComponentInChildren<MMLevel>(true)) return level;
    }
    // The template changed (a content update) or its copy is gone: build it again.
    if (obj) engine().Destroy(*obj);
    // Erased before the rebuild, so a failed instantiation leaves no entry for a destroyed object.
    _mapTemplates.erase(it);
  }
  if (!_templateHolder) {
    engine::GameObject& holder = engine().CreateObject("MapTemplates", &transform());
    // Switched off before the first copy goes under it, as the copies are kept for their level
    // data and not for play.
    holder.SetActive(false);
    _templateHolder = &holder;
  }
  engine::GameObject* obj = engine().Instantiate(tmpl, &_templateHolder->transform());
  if (!obj) return nullptr;  // the engine has logged why
  MMLevel* level = obj->GetComponentInChildren<MMLevel>(true);
  if (!level) {
    engine::log::Warn("[MMReadDataJson] - [GetMainLevels] - template '{}' has no MMLevel", name);
    // The unusable copy is not remembered, so the next request for this template instantiates it
    // and warns again.
    engine().Destroy(*obj);
    return nullptr;
  }
  _mapTemplates[name] = MapTemplateCopy{obj, tmpl.document()};
  return level;
}

// Needs both the collection and the template; a copy is made or refilled only once both are found.
MMLevel* MMReadDataJson::_GetLevels(int index, LawMarbles law) {
  (void)law;  // both kinds of level are looked up the same way
  std::string problem;
  const MMDataJson* data = CollectionMarbles(index);
  const std::string* name = _TemplateName(index, problem);
  const engine::Template* tmpl = name ? GetMapTemplate(index, &problem) : nullptr;
  // Reported only when the template was found; otherwise the reason set by the earlier steps is
  // the one logged.
  if (!data && tmpl) problem = "the collection of level '" + LevelKey(index) + "' is not known";
  // `tmpl` is non-null only if `name` is, so testing `tmpl` also covers *name.
  MMLevel* level = data && tmpl ? _MapTemplateRecord(*name, *tmpl) : nullptr;
  if (!level) {
    // Empty when _MapTemplateRecord failed, as that failure has already been logged.
    if (!problem.empty()) engine::log::Warn("[MMReadDataJson] - [GetMainLevels] - {}", problem);
    return nullptr;
  }
  // Done on every call, even for a reused copy: two levels with the same template take turns in
  // one record.
  FillLevel(*data, *level);
  return level;
}

MMLevel* MMReadDataJson::GetMainLevels(int index) {
  return _GetLevels(index, LawMarbles::level);
}

MMLevel* MMReadDataJson::GetAdventureLevels(int index) {
  return _GetLevels(index, LawMarbles::adventure);
}

// Sets the play-adventure flag from the collection's GameLaw: 0 turns it off and any other value
// turns it on. A level past the end or without a known collection also turns it off.
void MMReadDataJson::UpdateRulesMarbles(int level) {
  const MMDataJson* data = level < MainLevelsCount() ? CollectionMarbles(level) : nullptr;
  MMDataManager::Instance().IsPlayAdventure(data && data->GameLaw != 0);
}

}  // namespace ZOLT::MARBLE
