#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LocalClock.h"
#include "game/data/MMDataSaveGame.h"

namespace ZOLT::MARBLE {

/// The player's progress, possessions, counters and settings between runs (stored keys:
/// game/data/MMDataKeys.h).
///
/// Made on first use, which reads every value at once through IOManager; afterwards getters
/// answer from memory and setters write through to IOManager under their key. Setters follow
/// one of four write rules: always; when changed (equal values do nothing); only when larger /
/// only when not smaller (other values are ignored); adding (the argument is an increment,
/// ignored unless above 0). Some setters end with a flush (IOManager::SaveAll, which also saves
/// the settings store); the others only update IOManager's cache and reach disk at the next
/// flush. Lives ("LIVE") and the refill start ("LIVE_RECUIT") bypass IOManager and are saved
/// to the engine settings store at once.
///
/// The store also flushes when the application is paused, loses focus or quits, so values
/// without a flush of their own (gold, items) are not lost when the process ends.
///
/// Stored texts that cannot be read are kept under "<key>_BACKUP", logged once, and replaced
/// by the default. Main thread only; needs a current engine::Engine.
class MMDataManager final {
 public:
  using StringMap = std::map<std::string, std::string>;

  static constexpr int kMaxLive = 5;
  static constexpr std::int64_t kRecruitSeconds = 900;  // one life back per period
  static constexpr std::int64_t kTicksPerSecond = engine::LocalClock::kTicksPerSecond;
  static constexpr int kSaveGameCount = 4000;  // records of a new level list

  static MMDataManager& Instance();
  /// Forgets the instance and IOManager's, as a new process would; the next Instance() loads
  /// again from the current engine's settings store.
  static void ResetInstanceForTests();

  ~MMDataManager();
  MMDataManager(const MMDataManager&) = delete;
  MMDataManager& operator=(const MMDataManager&) = delete;

  // ---- saved levels ("SAVEGAME"), indexed by 0-based level
  /// The held list; when "SAVEGAME" is not stored yet, the held (default) list is stored first
  /// with a flush.
  const std::vector<MMDataSaveGame>& SaveGameClassic();
  /// Replaces the list and stores it with a flush.
  void SaveGameClassic(std::vector<MMDataSaveGame> list);
  /// Raises the record's Score and Star, each on its own, to the given values where larger,
  /// then stores the whole list with a flush. False (nothing stored) for a level outside the
  /// list, negative levels included.
  bool SaveGameLevel(int level, int score, int star);
  /// The record at `level`; a fresh zero record (not stored) outside the list.
  MMDataSaveGame getSaveGameLevel(int level) const;
  /// Stores `list` under "SAVEGAME" as MMListDataSaveGame JSON, with a flush.
  void setSaveGame(const std::vector<MMDataSaveGame>& list);

  // ---- progress and counters
  int LevelMain() const { return _levelMain; }
  void LevelMain(int value);  // always; flush
  /// Local-clock ticks when the game was last opened or resumed.
  std::int64_t LastOpenNotify() const { return _lastOpenNotify; }
  void LastOpenNotify(std::int64_t ticks);  // always; no flush
  /// Launches since the rating prompt; -1 once the player rated.
  int RatingTimeOpen() const { return ratingTimeOpen; }
  void RatingTimeOpen(int value);  // when changed; flush
  /// Holds the stored LevelMain within the catalogue's `levelCount` levels (0 to levelCount - 1)
  /// and HightMapClassic within 0 to levelCount (every level won), storing and logging what it
  /// repaired: a damaged value or a `--level` past the end would otherwise overflow the map's
  /// arithmetic or open no level. Called once the level catalogue is loaded; nothing for a
  /// count below 1.
  void ClampLevelIndexes(int levelCount);
  int HightMapClassic() const { return _hightMapClassic; }
  void HightMapClassic(int value);  // only when not smaller (equal is stored again); flush
  bool IsPlayAdventure() const { return _isPlayAdventure; }
  void IsPlayAdventure(bool value);  // always; no flush
  /// Wins since the rating prompt was last considered.
  int WinNumber() const { return _winNumber; }
  void WinNumber(int value);  // only when 0 or more; flush
  /// True while a game's result screen is up (write only).
  void ISENDMAP(bool value);  // always; no flush
  /// Which tutorial the tutorial scene plays (0 basic, 1 Destroy, 2 Boom); never stored.
  int _FlagTutorial() const { return _flagTutorial; }
  void _FlagTutorial(int value) { _flagTutorial = value; }

  int TotalScore() const { return _totalScore; }
  void TotalScore(int value);  // only when larger; no flush
  int TotalMap() const { return _totalMap; }
  void TotalMap(int value);  // only when larger; no flush
  /// Games started. Only when not smaller: callers pass the held total plus one.
  int TotalTimesBeginAllMap() const { return _totalTimesBeginAllMap; }
  void TotalTimesBeginAllMap(int value);  // no flush
  int TotalTimesWinAllMap() const { return _totalTimesWinAllMap; }
  int TotalTimesLoseAllMap() const { return _totalTimesLoseAllMap; }
  int TotalMapUseItemClassicWin() const { return _totalMapUseItemClassicWin; }
  int TotalMapUseItemClassicLose() const { return _totalMapUseItemClassicLose; }

  /// Seconds played in all, lost and won games. The setters ADD: pass the seconds of this
  /// game, not a new total; values not above 0 (and non-finite ones) are ignored. No flush.
  float TimePlayClassic() const { return _timePlay; }
  void TimePlayClassic(float seconds);
  float TimePlayLose() const { return _timePlayLose; }
  void TimePlayLose(float seconds);
  float TimePlayWin() const { return _timePlayWin; }
  void TimePlayWin(float seconds);

  /// Items used in all games / Boom / Destroy. The setters ADD: pass the number just used,
  /// not a new total; values not above 0 are ignored. No flush.
  int TotalTimesUseItem() const { return _totalTimesUseItem; }
  void TotalTimesUseItem(int count);
  int TotalTimesUseItemBoom() const { return _totalTimesUseItemBoom; }
  void TotalTimesUseItemBoom(int count);
  int TotalTimesUseItemDestroy() const { return _totalTimesUseItemDestroy; }
  void TotalTimesUseItemDestroy(int count);

  // ---- possessions
  int Gold() const { return _gold; }
  void Gold(int value);  // when changed; no flush; held within 0..INT_MAX
  /// Adds `amount` (negative to take), saturating at 0 and at the largest int: every gain and
  /// cost goes through here so that no sum of gold can wrap. No flush.
  void AddGold(std::int64_t amount);
  /// `gold + amount` held within 0..INT_MAX.
  static int SaturatedGold(std::int64_t gold, std::int64_t amount);
  int TimesBoom() const { return _timesBoom; }
  void TimesBoom(int value);  // when changed; no flush
  int TimesDestroy() const { return _timesDestroy; }
  void TimesDestroy(int value);  // when changed; no flush
  bool IsRemoveAds() const { return _isRemoveAds; }
  void IsRemoveAds(bool value);  // always; flush; logs "[Shop Product]: True|False"
  bool IsOneSpecialOffer() const { return _isOneSpecialOffer; }
  void IsOneSpecialOffer(bool value);  // always; no flush

  // ---- timers, ratings, rewards
  /// 1 = the free lucky spin is available.
  int FlagCanSpin() const { return _flagCanSpin; }
  void FlagCanSpin(int value);  // when changed; flush
  /// Local-clock ticks of the last free spin; the current time when never stored.
  std::int64_t getTimeSpin();
  void setTimeSpin(std::int64_t ticks);  // always; flush
  /// Local-clock ticks when the rating prompt was last answered; 0 = never.
  std::int64_t TimePlayRating() const { return _timePlayRating; }
  void TimePlayRating(std::int64_t ticks);  // always; flush
  /// Day of the week (0 = Sunday) the daily reward was last taken; -1 = never.
  int DailyReward() const { return _dailyReward; }
  void DailyReward(int value);  // when changed; flush
  int IdentifierDaily() const { return _identifierDaily; }
  void IdentifierDaily(int value);  // always; flush
  int IdentifierFullLife() const { return _identifierFullLife; }
  void IdentifierFullLife(int value);  // always; flush
  /// A lives-full notification is due (lives below 5).
  bool NotifyAllLife() const { return _notifyAllLife; }
  void NotifyAllLife(bool value);  // always; no flush

  // ---- content versions
  int CurrentVersion() const { return _currentVersion; }
  void CurrentVersion(int value);  // when changed; no flush
  const std::string& VersionAsset() const { return _versionAsset; }
  void VersionAsset(std::string value);  // when different; flush
  /// Downloaded file name to its local stamp. Setters replace the map; always; flush.
  const StringMap& DictAssetBundles() const { return _dictAssetBundles; }
  void DictAssetBundles(StringMap value);
  const StringMap& DictMapKinds() const { return _dictMapKinds; }
  void DictMapKinds(StringMap value);
  const StringMap& DictBackGrounds() const { return _dictBackGrounds; }
  void DictBackGrounds(StringMap value);

  // ---- sound flags: on when never stored (then stored at once)
  bool getAudio();
  bool setAudio(bool value);  // flush; returns value
  bool getMusic();
  bool setMusic(bool value);  // flush; returns value

  // ---- play aids of the settings popup: off when never stored
  /// Each marble colour carries its own symbol.
  bool getMarbleSymbols();
  void setMarbleSymbols(bool value);  // flush
  /// While aiming, the game shows where the loaded marble would enter and what would burst.
  bool getAimGuide();
  void setAimGuide(bool value);  // flush

  // ---- lives (direct keys "LIVE", "LIVE_RECUIT")
  /// 0 to 5, read from the settings store on first use (5 when absent; a full count ends any
  /// refill; a count below 5 with no refill start begins one now).
  int Live();
  /// Nothing when equal to the held value; else holds it clamped to 0..5. Below 5 the refill
  /// runs (started now when none was) and NotifyAllLife is set; at 5 both end. Saved at once.
  void Live(int value);
  /// Local-clock ticks at which the running refill period began; 0 = no refill.
  std::int64_t TimeRecruitTicks();
  void TimeRecruitTicks(std::int64_t ticks);  // when changed; saved at once
  /// Whole seconds / ticks since the refill start; 0 with no refill or a clock set back.
  std::int64_t TimeRecruitDurationInSeconds();
  std::int64_t TimeRecruitDurationInTicks();
  /// Ticks left until all 5 lives are back (schedules the lives-full notification).
  std::int64_t TimeRecruitAllLifeTickNotify();
  /// Adds one life per whole 900 seconds elapsed once more than 900 have passed, moving the
  /// refill start on by exactly those periods so the remainder counts towards the next life.
  void UpdateLiveCountRealtime();

  /// Writes every held change to disk now (IOManager's cache and the settings store).
  void Flush() { _FlushAll(); }

 private:
  MMDataManager();

  void _LoadData();
  void _LoadSaveGame();
  /// Brings a loaded level list to kSaveGameCount records (zero records appended), stars
  /// within 0..3 and scores not negative; what was changed, or empty when nothing was.
  static std::string _RepairSaveGame(std::vector<MMDataSaveGame>& list);
  std::int64_t _LoadTicks(const char* key, std::int64_t defaultTicks, const char* operation);
  StringMap _LoadDict(const char* key);
  void _SaveDict(const char* key, const StringMap& map);
  /// Keeps `badText` under the backup key, puts `replacement` in its place, logs one line.
  void _KeepBadText(const char* key, const std::string& badText, const std::string& replacement,
                    const char* operation);
  /// IOManager::SaveAll plus the settings store's save.
  void _FlushAll();
  std::int64_t _NowTicks() const;

  std::vector<MMDataSaveGame> _saveGameClassic;
  int _levelMain = 0;
  std::int64_t _lastOpenNotify = 0;
  int ratingTimeOpen = 0;
  int _timesBoom = 5;
  int _timesDestroy = 5;
  int _live = -1;                       // -1 = not yet read
  std::int64_t _timeRecruitTicks = -1;  // -1 = not yet read
  int _gold = 1000;
  float _timePlay = 0.f;
  float _timePlayLose = 0.f;
  float _timePlayWin = 0.f;
  int _totalScore = 0;
  int _totalMap = 0;
  int _flagTutorial = 0;
  int _flagCanSpin = 1;
  bool _isRemoveAds = false;
  int _totalTimesUseItem = 0;
  int _totalTimesUseItemBoom = 0;
  int _totalTimesUseItemDestroy = 0;
  int _totalMapUseItemClassicWin = 0;
  int _totalMapUseItemClassicLose = 0;
  int _totalTimesBeginAllMap = 0;
  int _totalTimesWinAllMap = 0;
  int _totalTimesLoseAllMap = 0;
  bool _isOneSpecialOffer = false;
  std::int64_t _timePlayRating = 0;
  int _hightMapClassic = 0;
  bool _isPlayAdventure = false;
  int _winNumber = 0;
  int _currentVersion = 1;
  bool _isEndMap = false;
  std::string _versionAsset = "0";
  StringMap _dictAssetBundles;
  StringMap _dictMapKinds;
  StringMap _dictBackGrounds;
  int _identifierDaily = -1;
  int _identifierFullLife = -1;
  bool _notifyAllLife = false;
  int _dailyReward = -1;

  // The application-event listener holds a weak copy: once this instance is gone (tests
  // reset it) the listener left on the engine does nothing.
  std::shared_ptr<MMDataManager*> _listenerToken;
};

}  // namespace ZOLT::MARBLE
