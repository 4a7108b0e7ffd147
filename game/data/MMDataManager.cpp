/*
 * Holds the player's progress, possessions, settings and timers in one shared instance and keeps
 * them in step with the store. Construction loads most fields through IOManager and needs a
 * current engine. Setters change the field and then IOManager's cache; some flush at once, the
 * others wait for a later flush or for the application to pause, lose focus or quit. Lives and
 * their refill start bypass IOManager and are read on first use. These two depend on each other: a
 * start of 0 means no refill is running, and UpdateLiveCountRealtime turns elapsed time into
 * lives.
 */
#include "game/data/MMDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataKeys.h"
#include "game/data/MMListDataSaveGame.h"
#include "game/data/MMStoredText.h"

namespace ZOLT::MARBLE {
namespace {

using ZOLT::CORE::IOManager;
namespace Keys = MMDataKeys;
using StoredText::DecodeDict;
using StoredText::EncodeDict;
using StoredText::ParseTicks;
using StoredText::TicksText;

// A function-local static is built on first use, and it gives Instance() and the test reset the
// same pointer to work on.
std::unique_ptr<MMDataManager>& InstanceSlot() {
  static std::unique_ptr<MMDataManager> instance;
  return instance;
}

IOManager& IO() {
  return IOManager::Instance();
}
engine::SettingsStore& Settings() {
  return engine::Engine::Current().settings();
}

// Callers pass an increment above 0. The room left is computed first because the plain sum could
// overflow: with total 2147483640 and increment 10 only 7 are left, so the result is 2147483647.
int AddSaturated(int total, int increment) {
  if (increment > std::numeric_limits<int>::max() - total) return std::numeric_limits<int>::max();
  return total + increment;
}

// The list for a new player, and also the replacement when the stored list cannot be parsed as a
// whole.
std::vector<MMDataSaveGame> DefaultSaveGame() {
  return std::vector<MMDataSaveGame>(MMDataManager::kSaveGameCount);
}

}  // namespace

MMDataManager& MMDataManager::Instance() {
  auto& slot = InstanceSlot();
  // The slot is filled only after the constructor returns. Code run from the constructor must not
  // call Instance(), which would find the slot still empty and construct again.
  if (!slot) slot.reset(new MMDataManager());
  return *slot;
}

// Both singletons go together, so that the next Instance() loads from the store and not from a
// cache left by the previous test. The manager does not flush its values here.
void MMDataManager::ResetInstanceForTests() {
  InstanceSlot().reset();
  IOManager::ResetInstanceForTests();
}

MMDataManager::MMDataManager() : _listenerToken(std::make_shared<MMDataManager*>(this)) {
  _LoadData();
  // Gold, items and other no-flush values would otherwise die with the process: keep them
  // whenever the application may be ended without further notice.
  std::weak_ptr<MMDataManager*> token = _listenerToken;
  // The listener is not removed when the manager is destroyed. It holds only a weak reference to
  // the token, which expires with the manager, so a later event finds lock() empty and does not
  // touch a dead object.
  engine::Engine::Current().AddAppEventListener([token](engine::Engine::AppEvent event) {
    using E = engine::Engine::AppEvent;
    if (event != E::Pause && event != E::FocusLost && event != E::Quit) return;
    if (const auto alive = token.lock()) (*alive)->_FlushAll();
  });
}

MMDataManager::~MMDataManager() = default;

std::int64_t MMDataManager::_NowTicks() const {
  return engine::Engine::Current().localClock().NowTicks();
}

// IOManager goes first because its values end up in the settings store, which the second call then
// saves together with the direct keys.
void MMDataManager::_FlushAll() {
  IO().SaveAll();
  Settings().Save();
}

// Replaces an unreadable value by a usable one and keeps the old text, for example under
// "SAVEGAME_BACKUP". There is one backup per key, so a later unreadable text overwrites the
// earlier backup.
void MMDataManager::_KeepBadText(const char* key, const std::string& badText,
                                 const std::string& replacement, const char* operation) {
  const std::string backupKey = std::string(key) + Keys::BACKUP_SUFFIX;
  // Both go to the cache: the next flush writes the backup in the same save that replaces
  // the original, so the unreadable text is never dropped on its own.
  IO().Set(backupKey, badText, false);
  IO().Set(std::string(key), replacement, false);
  engine::log::Warn("[MMDataManager] - [{}] - unreadable \"{}\" kept under \"{}\", default used",
                    operation, key, backupKey);
}

// ---- loading

void MMDataManager::_LoadData() {
  IOManager& io = IO();
  _LoadSaveGame();
  _levelMain = io.GetInt(Keys::LEVEL, 0);
  // Without a stored value the current time is used, so the interval since the last notification
  // starts at zero.
  _lastOpenNotify = _LoadTicks(Keys::LAST_OPEN_NOTIFY, _NowTicks(), "LoadData");
  ratingTimeOpen = io.GetInt(Keys::RATING, 0);
  _timesBoom = io.GetInt(Keys::TIMES_BOOM, 5);
  _timesDestroy = io.GetInt(Keys::TIMES_DESTROY, 5);
  // -1 marks lives and refill start as not read yet. Their getters load them on first use, and
  // neither can hold -1 after that load.
  _live = -1;
  _timeRecruitTicks = -1;
  // The defaults here are the starting stock of a new player: 1000 gold, and 5 each for the two
  // item counts above.
  _gold = io.GetInt(Keys::GOLD, 1000);
  if (_gold < 0) {
    engine::log::Warn("[MMDataManager] - [LoadData] - stored gold {} below 0, held as 0", _gold);
    // Only the held value is corrected; nothing is written to the store at this point.
    _gold = 0;
  }
  _timePlay = io.GetFloat(Keys::TIME_PLAY, 0.f);
  _timePlayLose = io.GetFloat(Keys::TIME_PLAY_LOSE, 0.f);
  _timePlayWin = io.GetFloat(Keys::TIME_PLAY_WIN, 0.f);
  _totalScore = io.GetInt(Keys::TOTALSCORE, 0);
  _totalMap = io.GetInt(Keys::TOTALMAP, 0);
  _flagCanSpin = io.GetInt(Keys::FLAG_CAN_SPIN, 1);
  _isRemoveAds = io.GetBool(Keys::KEY_REMOVE_ADS, false);
  _totalTimesUseItem = io.GetInt(Keys::TOTAL_TIMES_USE_ITEM, 0);
  _totalTimesUseItemBoom = io.GetInt(Keys::TOTAL_TIMES_USE_ITEM_BOOM, 0);
  _totalTimesUseItemDestroy = io.GetInt(Keys::TOTAL_TIME_USE_ITEM_DESTROY, 0);
  _totalMapUseItemClassicWin = io.GetInt(Keys::TOTAL_MAP_USE_ITEM_WIN, 0);
  _totalMapUseItemClassicLose = io.GetInt(Keys::TOTAL_MAP_USE_ITEM_LOSE, 0);
  _totalTimesBeginAllMap = io.GetInt(Keys::TOTAL_TIMES_BEGIN_ALL_MAP, 0);
  _totalTimesWinAllMap = io.GetInt(Keys::TOTAL_TIMES_WIN_ALL_MAP, 0);
  _totalTimesLoseAllMap = io.GetInt(Keys::TOTAL_TIME_LOSE_ALL_MAP, 0);
  _isOneSpecialOffer = io.GetBool(Keys::KEY_SPECIAL_OFFER, false);
  _timePlayRating = _LoadTicks(Keys::TIME_PLAY_RATING, 0, "LoadData");
  _hightMapClassic = io.GetInt(Keys::HIGHT_MAP, 0);
  _isPlayAdventure = io.GetBool(Keys::IS_PLAY_ADVENTURE, false);
  _winNumber = io.GetInt(Keys::MAP_RATING, 0);
  _currentVersion = io.GetInt(Keys::KEY_CURRENT_VERSION, 1);
  _isEndMap = io.GetBool(Keys::IS_END_MAP, false);
  _versionAsset = io.GetString(Keys::VERSION_ASSET, std::string("0"));
  _dictAssetBundles = _LoadDict(Keys::RESOURCE_ASSETBUNDLES);
  _dictMapKinds = _LoadDict(Keys::RESOURCE_MAPKIND);
  _dictBackGrounds = _LoadDict(Keys::RESOURCE_BACKGROUND);
  _identifierDaily = io.GetInt(Keys::KEY_IDENTIFIER_DAILY, -1);
  _identifierFullLife = io.GetInt(Keys::KEY_IDENTIFIER_FULL_LIFE, -1);
  _notifyAllLife = io.GetBool(Keys::KEY_SAVE_NOTIFY_FULL_LIVE, false);
  _dailyReward = io.GetInt(Keys::DAILY_REWARD, -1);
}

void MMDataManager::_LoadSaveGame() {
  // Absent: hold the default list without caching it, so that the first SaveGameClassic()
  // still sees the key missing and stores the list.
  if (!IO().HasKey(Keys::SAVEGAME)) {
    _saveGameClassic = DefaultSaveGame();
    return;
  }
  const std::string text = IO().GetString(Keys::SAVEGAME, std::string());
  const auto list = MMListDataSaveGame::FromJson(text);
  if (!list) {
    _saveGameClassic = DefaultSaveGame();
    _KeepBadText(Keys::SAVEGAME, text, MMListDataSaveGame::FromRecords(_saveGameClassic).ToJson(),
                 "LoadSaveGame");
    return;
  }
  // One unreadable record must not cost the others: it becomes a zero record in its place.
  _saveGameClassic.clear();
  _saveGameClassic.reserve(list->ListData.size());
  bool anyBad = false;
  // The list is JSON whose entries are themselves JSON texts, so each one is parsed separately.
  // The position in the list is the level index, which is why a bad entry is replaced and not
  // skipped.
  for (const std::string& recordText : list->ListData) {
    const auto record = MMDataSaveGame::FromJson(recordText);
    anyBad = anyBad || !record;
    _saveGameClassic.push_back(record.value_or(MMDataSaveGame{}));
  }
  const std::string repaired = _RepairSaveGame(_saveGameClassic);
  const std::string listText = MMListDataSaveGame::FromRecords(_saveGameClassic).ToJson();
  // listText already contains both the zero records and the repairs, so one write covers both
  // cases. Only a lost record needs the original text kept as a backup.
  if (anyBad) {
    _KeepBadText(Keys::SAVEGAME, text, listText, "LoadSaveGame");
  } else if (!repaired.empty()) {
    // To the cache only: the next flush stores the repaired list.
    IO().Set(std::string(Keys::SAVEGAME), listText, false);
  }
  if (!repaired.empty()) {
    engine::log::Warn("[MMDataManager] - [LoadSaveGame] - stored level list repaired: {}",
                      repaired);
  }
}

// Corrects the list in place and returns a description of what changed. An empty result means that
// nothing did, and the caller uses it as that signal.
std::string MMDataManager::_RepairSaveGame(std::vector<MMDataSaveGame>& list) {
  // A short list would refuse every win on the missing levels (and so pay a first win's gold
  // on each replay); stars outside 0..3 would break the star rewards.
  std::string what;
  const auto add = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
  const auto count = static_cast<std::size_t>(kSaveGameCount);
  // Only short lists are changed. A list longer than kSaveGameCount keeps its extra records, and
  // existing records keep their index when zero records are appended.
  if (list.size() < count) {
    add("extended from " + std::to_string(list.size()) + " to " + std::to_string(count) +
        " levels");
    list.resize(count);
  }
  int stars = 0;
  int scores = 0;
  // Changes are counted and not listed one by one, so a badly damaged list still gives a single
  // short log line.
  for (MMDataSaveGame& record : list) {
    if (record.Star < 0 || record.Star > 3) {
      record.Star = std::clamp(record.Star, 0, 3);
      ++stars;
    }
    if (record.Score < 0) {
      record.Score = 0;
      ++scores;
    }
  }
  if (stars > 0) add(std::to_string(stars) + " star count(s) brought within 0..3");
  if (scores > 0) add(std::to_string(scores) + " negative score(s) set to 0");
  return what;
}

// The default is passed as text, so an absent key parses straight back to defaultTicks without a
// backup or a write. Only a stored text that fails to parse reaches _KeepBadText.
std::int64_t MMDataManager::_LoadTicks(const char* key, std::int64_t defaultTicks,
                                       const char* operation) {
  const std::string defaultText = TicksText(defaultTicks);
  const std::string text = IO().GetString(key, defaultText);
  if (const auto ticks = ParseTicks(text)) return *ticks;
  _KeepBadText(key, text, defaultText, operation);
  return defaultTicks;
}

// An absent key gives an empty map and writes nothing; an unreadable text is backed up and
// replaced by an encoded empty map.
MMDataManager::StringMap MMDataManager::_LoadDict(const char* key) {
  if (!IO().HasKey(key)) return {};
  const std::string text = IO().GetString(key, std::string());
  if (auto map = DecodeDict(text)) return std::move(*map);
  _KeepBadText(key, text, EncodeDict({}), "LoadDict");
  return {};
}

void MMDataManager::_SaveDict(const char* key, const StringMap& map) {
  IO().Set(std::string(key), EncodeDict(map), true);
}

// ---- saved levels

const std::vector<MMDataSaveGame>& MMDataManager::SaveGameClassic() {
  // This getter can write: on a first run the default list is stored here, and later calls find
  // the key present.
  if (!IO().HasKey(Keys::SAVEGAME)) setSaveGame(_saveGameClassic);
  return _saveGameClassic;
}

void MMDataManager::SaveGameClassic(std::vector<MMDataSaveGame> list) {
  _saveGameClassic = std::move(list);
  setSaveGame(_saveGameClassic);
}

// Score and stars are improved separately, so a record can combine two plays: 500 points with 2
// stars followed by 400 points with 3 stars leaves 500 and 3. Returns false, with nothing stored,
// for a level outside the list.
bool MMDataManager::SaveGameLevel(int level, int score, int star) {
  if (level < 0 || static_cast<std::size_t>(level) >= _saveGameClassic.size()) return false;
  MMDataSaveGame& record = _saveGameClassic[static_cast<std::size_t>(level)];
  record.Score = std::max(record.Score, score);
  record.Star = std::max(record.Star, star);
  setSaveGame(_saveGameClassic);
  return true;
}

// A level outside the list gives a zero record, the same as a level that has not been played.
MMDataSaveGame MMDataManager::getSaveGameLevel(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= _saveGameClassic.size()) return {};
  return _saveGameClassic[static_cast<std::size_t>(level)];
}

// Writes the whole list even when one level changed. SaveAll then flushes it together with other
// values still waiting in the cache, such as gold.
void MMDataManager::setSaveGame(const std::vector<MMDataSaveGame>& list) {
  IO().Set(std::string(Keys::SAVEGAME), MMListDataSaveGame::FromRecords(list).ToJson(), false);
  IO().SaveAll();
}

// ---- progress and counters

void MMDataManager::LevelMain(int value) {
  _levelMain = value;
  IO().Set(Keys::LEVEL, value, true);
}

void MMDataManager::LastOpenNotify(std::int64_t ticks) {
  _lastOpenNotify = ticks;
  IO().Set(std::string(Keys::LAST_OPEN_NOTIFY), TicksText(ticks), false);
}

// The comparison avoids a flush when nothing changed.
void MMDataManager::RatingTimeOpen(int value) {
  if (value == ratingTimeOpen) return;
  ratingTimeOpen = value;
  IO().Set(Keys::RATING, value, false);
  IO().SaveAll();
}

void MMDataManager::ClampLevelIndexes(int levelCount) {
  // With no levels there is no valid range, and std::clamp needs its lower bound not to exceed the
  // upper one.
  if (levelCount < 1) return;
  // Returns the value brought into 0..highest and logs a change. Storing is left to the caller,
  // because the two indexes are stored differently.
  const auto clamp = [&](const char* name, int value, int highest) {
    const int held = std::clamp(value, 0, highest);
    if (held != value) {
      engine::log::Warn(
          "[MMDataManager] - [ClampLevelIndexes] - stored {} {} is outside the {} "
          "levels, held as {}",
          name, value, levelCount, held);
    }
    return held;
  };
  // With 50 levels, a stored 73 becomes 49 here, the last valid index, while HightMapClassic below
  // becomes 50.
  if (const int held = clamp("LevelMain", _levelMain, levelCount - 1); held != _levelMain) {
    LevelMain(held);
  }
  // One past the last level is where a player who has won them all stands.
  if (const int held = clamp("HightMapClassic", _hightMapClassic, levelCount);
      held != _hightMapClassic) {
    // Written directly because the HightMapClassic setter ignores a lower value and would drop
    // this correction.
    _hightMapClassic = held;
    IO().Set(Keys::HIGHT_MAP, held, true);
  }
}

// Progress only moves forward here: a lower value, as when an earlier level is replayed, is
// ignored.
void MMDataManager::HightMapClassic(int value) {
  if (value < _hightMapClassic) return;
  _hightMapClassic = value;
  IO().Set(Keys::HIGHT_MAP, value, true);
}

void MMDataManager::IsPlayAdventure(bool value) {
  _isPlayAdventure = value;
  IO().Set(Keys::IS_PLAY_ADVENTURE, value, false);
}

// Negative values are ignored. The count is stored under MAP_RATING and flushed at once.
void MMDataManager::WinNumber(int value) {
  if (value < 0) return;
  _winNumber = value;
  IO().Set(Keys::MAP_RATING, value, false);
  IO().SaveAll();
}

void MMDataManager::ISENDMAP(bool value) {
  _isEndMap = value;
  IO().Set(Keys::IS_END_MAP, value, false);
}

// Keeps the highest value seen, so callers may pass any result without comparing first.
void MMDataManager::TotalScore(int value) {
  if (value <= _totalScore) return;
  _totalScore = value;
  IO().Set(Keys::TOTALSCORE, value, false);
}

void MMDataManager::TotalMap(int value) {
  if (value <= _totalMap) return;
  _totalMap = value;
  IO().Set(Keys::TOTALMAP, value, false);
}

// A lower count is ignored; an equal one passes the test and is written again.
void MMDataManager::TotalTimesBeginAllMap(int value) {
  if (value < _totalTimesBeginAllMap) return;
  _totalTimesBeginAllMap = value;
  IO().Set(Keys::TOTAL_TIMES_BEGIN_ALL_MAP, value, false);
}

// Adds to the running total and does not replace it: 120 held plus 30 gives 150. The negated test
// also rejects NaN, and isfinite rejects infinity; either one would spoil the stored total for
// good.
void MMDataManager::TimePlayClassic(float seconds) {
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  _timePlay += seconds;
  IO().Set(Keys::TIME_PLAY, _timePlay, false);
}

void MMDataManager::TimePlayLose(float seconds) {
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  _timePlayLose += seconds;
  IO().Set(Keys::TIME_PLAY_LOSE, _timePlayLose, false);
}

void MMDataManager::TimePlayWin(float seconds) {
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  _timePlayWin += seconds;
  IO().Set(Keys::TIME_PLAY_WIN, _timePlayWin, false);
}

// `count` is the number of items just used, not a new total. The sum stops at the largest int,
// where a wrapped counter would turn negative.
void MMDataManager::TotalTimesUseItem(int count) {
  if (count <= 0) return;
  _totalTimesUseItem = AddSaturated(_totalTimesUseItem, count);
  IO().Set(Keys::TOTAL_TIMES_USE_ITEM, _totalTimesUseItem, false);
}

void MMDataManager::TotalTimesUseItemBoom(int count) {
  if (count <= 0) return;
  _totalTimesUseItemBoom = AddSaturated(_totalTimesUseItemBoom, count);
  IO().Set(Keys::TOTAL_TIMES_USE_ITEM_BOOM, _totalTimesUseItemBoom, false);
}

void MMDataManager::TotalTimesUseItemDestroy(int count) {
  if (count <= 0) return;
  _totalTimesUseItemDestroy = AddSaturated(_totalTimesUseItemDestroy, count);
  IO().Set(Keys::TOTAL_TIME_USE_ITEM_DESTROY, _totalTimesUseItemDestroy, false);
}

// ---- possessions

void MMDataManager::Gold(int value) {
  // Clamping comes before the comparison, so a negative value while gold is already 0 changes
  // nothing and writes nothing.
  value = std::max(value, 0);
  if (value == _gold) return;
  _gold = value;
  IO().Set(Keys::GOLD, value, false);
}

// Adds with the result held within 0..INT_MAX: 100 gold and -250 give 0, while 2147483000 and 1000
// give 2147483647.
int MMDataManager::SaturatedGold(std::int64_t gold, std::int64_t amount) {
  // Both fit an int in every caller, so the 64-bit sum cannot overflow.
  const std::int64_t sum = std::clamp<std::int64_t>(gold, INT_MIN, INT_MAX) +
                           std::clamp<std::int64_t>(amount, INT_MIN, INT_MAX);
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
}

// A negative amount spends gold. Spending more than is held ends at 0 and is not reported, so a
// caller that needs the full price must compare with the held gold first.
void MMDataManager::AddGold(std::int64_t amount) {
  Gold(SaturatedGold(_gold, amount));
}

void MMDataManager::TimesBoom(int value) {
  if (value == _timesBoom) return;
  _timesBoom = value;
  IO().Set(Keys::TIMES_BOOM, value, false);
}

void MMDataManager::TimesDestroy(int value) {
  if (value == _timesDestroy) return;
  _timesDestroy = value;
  IO().Set(Keys::TIMES_DESTROY, value, false);
}

// Flushed at once, so the flag does not depend on a later pause or quit event to be stored.
void MMDataManager::IsRemoveAds(bool value) {
  _isRemoveAds = value;
  engine::log::Info("[Shop Product]: {}", value ? "True" : "False");
  IO().Set(Keys::KEY_REMOVE_ADS, value, false);
  IO().SaveAll();
}

void MMDataManager::IsOneSpecialOffer(bool value) {
  _isOneSpecialOffer = value;
  IO().Set(Keys::KEY_SPECIAL_OFFER, value, false);
}

// ---- timers, ratings, rewards

void MMDataManager::FlagCanSpin(int value) {
  if (value == _flagCanSpin) return;
  _flagCanSpin = value;
  IO().Set(Keys::FLAG_CAN_SPIN, value, true);
}

// Reads the store at each call. While no time is stored the result is the current time, so it
// moves on from call to call until setTimeSpin stores one.
std::int64_t MMDataManager::getTimeSpin() {
  return _LoadTicks(Keys::KEY_TIME_OPEN_SPIN, _NowTicks(), "getTimeSpin");
}

void MMDataManager::setTimeSpin(std::int64_t ticks) {
  IO().Set(std::string(Keys::KEY_TIME_OPEN_SPIN), TicksText(ticks), false);
  IO().SaveAll();
}

void MMDataManager::TimePlayRating(std::int64_t ticks) {
  _timePlayRating = ticks;
  IO().Set(std::string(Keys::TIME_PLAY_RATING), TicksText(ticks), false);
  IO().SaveAll();
}

// The stored default is -1, so a first reward value of 0 still counts as a change and is saved.
void MMDataManager::DailyReward(int value) {
  if (value == _dailyReward) return;
  _dailyReward = value;
  IO().Set(Keys::DAILY_REWARD, value, false);
  IO().SaveAll();
}

void MMDataManager::IdentifierDaily(int value) {
  _identifierDaily = value;
  IO().Set(Keys::KEY_IDENTIFIER_DAILY, value, true);
}

void MMDataManager::IdentifierFullLife(int value) {
  _identifierFullLife = value;
  IO().Set(Keys::KEY_IDENTIFIER_FULL_LIFE, value, true);
}

void MMDataManager::NotifyAllLife(bool value) {
  _notifyAllLife = value;
  IO().Set(Keys::KEY_SAVE_NOTIFY_FULL_LIVE, value, false);
}

// ---- content versions

void MMDataManager::CurrentVersion(int value) {
  if (value == _currentVersion) return;
  _currentVersion = value;
  IO().Set(Keys::KEY_CURRENT_VERSION, value, false);
}

void MMDataManager::VersionAsset(std::string value) {
  if (value == _versionAsset) return;
  // `value` is moved from here, so the write below has to read the member.
  _versionAsset = std::move(value);
  IO().Set(std::string(Keys::VERSION_ASSET), _versionAsset, false);
  IO().SaveAll();
}

// Replaces the whole map; a caller that wants to add an entry must pass the existing entries along
// with it.
void MMDataManager::DictAssetBundles(StringMap value) {
  _dictAssetBundles = std::move(value);
  _SaveDict(Keys::RESOURCE_ASSETBUNDLES, _dictAssetBundles);
}

void MMDataManager::DictMapKinds(StringMap value) {
  _dictMapKinds = std::move(value);
  _SaveDict(Keys::RESOURCE_MAPKIND, _dictMapKinds);
}

void MMDataManager::DictBackGrounds(StringMap value) {
  _dictBackGrounds = std::move(value);
  _SaveDict(Keys::RESOURCE_BACKGROUND, _dictBackGrounds);
}

// ---- sound flags

bool MMDataManager::getAudio() {
  // The first read stores true and returns it through setAudio, so from then on the key exists.
  // getMusic works the same way.
  if (!IO().HasKey(Keys::AUDIO)) return setAudio(true);
  return IO().GetBool(Keys::AUDIO, true);
}

bool MMDataManager::setAudio(bool value) {
  IO().Set(Keys::AUDIO, value, true);
  return value;
}

bool MMDataManager::getMusic() {
  if (!IO().HasKey(Keys::MUSIC)) return setMusic(true);
  return IO().GetBool(Keys::MUSIC, true);
}

bool MMDataManager::setMusic(bool value) {
  IO().Set(Keys::MUSIC, value, true);
  return value;
}

// Reads through IOManager with no field of its own, so a value set by setMarbleSymbols is what the
// next call sees. The aim guide flag follows the same pattern.
bool MMDataManager::getMarbleSymbols() {
  return IO().GetBool(Keys::MARBLE_SYMBOLS, false);
}

void MMDataManager::setMarbleSymbols(bool value) {
  IO().Set(Keys::MARBLE_SYMBOLS, value, true);
}

bool MMDataManager::getAimGuide() {
  return IO().GetBool(Keys::AIM_GUIDE, false);
}

void MMDataManager::setAimGuide(bool value) {
  IO().Set(Keys::AIM_GUIDE, value, true);
}

// ---- lives

int MMDataManager::Live() {
  if (_live == -1) {
    // A missing value counts as full lives. The clamp also keeps a stored -1 from being taken for
    // the "not read yet" mark.
    const int stored = Settings().GetInt(Keys::LIVE, kMaxLive);
    _live = std::clamp(stored, 0, kMaxLive);
    if (_live != stored) {
      engine::log::Warn("[MMDataManager] - [Live] - stored lives {} out of range, held as {}",
                        stored, _live);
    }
    // Restores the link between the two values on loading: full lives have no refill start, and
    // fewer lives need one.
    if (_live == kMaxLive) {
      TimeRecruitTicks(0);
    } else if (TimeRecruitTicks() == 0) {
      // Lives below the maximum with no refill start (an unreadable "LIVE_RECUIT") would never
      // refill: begin the period now.
      TimeRecruitTicks(_NowTicks());
    }
  }
  return _live;
}

// Sets the lives and adjusts the refill start and the full-life notification flag to match. Values
// outside 0..kMaxLive are clamped, so -2 is held as 0.
void MMDataManager::Live(int value) {
  if (value == Live()) return;
  _live = std::clamp(value, 0, kMaxLive);
  if (value < kMaxLive) {
    NotifyAllLife(true);
    // A start that is already running is kept, so losing a second life does not throw away the
    // time gained towards the first.
    if (TimeRecruitTicks() == 0) TimeRecruitTicks(_NowTicks());
  } else {
    // Full lives end the refill. The 0 also lets the next lost life begin a fresh period.
    TimeRecruitTicks(0);
    NotifyAllLife(false);
  }
  Settings().SetInt(Keys::LIVE, _live);
  Settings().Save();
}

// Loads the start on first use and then answers from the field. Unreadable or negative texts count
// as 0, which also keeps -1 free as the "not read yet" mark.
std::int64_t MMDataManager::TimeRecruitTicks() {
  if (_timeRecruitTicks == -1) {
    const std::string text = Settings().GetString(Keys::LIVE_RECUIT, "0");
    const auto ticks = ParseTicks(text);
    if (!ticks || *ticks < 0) {
      engine::log::Warn("[MMDataManager] - [TimeRecruitTicks] - unreadable \"{}\" \"{}\", 0 used",
                        Keys::LIVE_RECUIT, text);
      _timeRecruitTicks = 0;
    } else {
      _timeRecruitTicks = *ticks;
    }
  }
  return _timeRecruitTicks;
}

// Comparing through the getter loads the stored start first, so setting the same value again costs
// no save.
void MMDataManager::TimeRecruitTicks(std::int64_t ticks) {
  if (ticks == TimeRecruitTicks()) return;
  _timeRecruitTicks = ticks;
  Settings().SetString(Keys::LIVE_RECUIT, TicksText(ticks));
  Settings().Save();
}

std::int64_t MMDataManager::TimeRecruitDurationInTicks() {
  const std::int64_t start = TimeRecruitTicks();
  const std::int64_t now = _NowTicks();
  // With no refill running there is no elapsed time; subtracting 0 would give the whole clock
  // value.
  if (start == 0) return 0;
  if (now < start) {
    // A start in the future (the clock set back, or a damaged value) would hold the lives for
    // as long: the refill period begins now instead.
    engine::log::Warn("[MMDataManager] - [TimeRecruit] - refill start {} is after now {}, now used",
                      start, now);
    TimeRecruitTicks(now);
    return 0;
  }
  return now - start;
}

// Integer division drops the fraction, so 1.9 seconds count as 1.
std::int64_t MMDataManager::TimeRecruitDurationInSeconds() {
  return TimeRecruitDurationInTicks() / kTicksPerSecond;
}

// Ticks until all lives are back: one period for each missing life, less the time already run.
// With two lives missing and half a period gone, one and a half periods remain.
std::int64_t MMDataManager::TimeRecruitAllLifeTickNotify() {
  return (kMaxLive - Live()) * kRecruitSeconds * kTicksPerSecond - TimeRecruitDurationInTicks();
}

// Credits the lives gained since the refill start, including several at once after a long absence.
// With no refill running the elapsed time is 0 and nothing happens.
void MMDataManager::UpdateLiveCountRealtime() {
  const std::int64_t elapsed = TimeRecruitDurationInSeconds();
  // The comparison includes equality, so a life is credited only once the whole seconds exceed one
  // period.
  if (elapsed <= kRecruitSeconds) return;
  // With a period of 600 seconds, for example, 1500 elapsed seconds give 2 periods. The start
  // moves on by 1200 seconds, and the other 300 keep counting towards the next life.
  const std::int64_t periods = elapsed / kRecruitSeconds;
  // The start must move before Live() is set. Reaching the maximum clears the start to 0, and
  // adding the periods after that would leave a false start near zero.
  TimeRecruitTicks(TimeRecruitTicks() + periods * kRecruitSeconds * kTicksPerSecond);
  // Periods past a full count add nothing: the clamp caps lives at the maximum.
  const std::int64_t lives = std::min<std::int64_t>(Live() + periods, kMaxLive);
  Live(static_cast<int>(lives));
}

}  // namespace ZOLT::MARBLE
