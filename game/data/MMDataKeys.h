/*
 * Names the entries under which the player data is stored, so that loading and saving use the same
 * text. MMDataManager passes these constants to IOManager, or for the direct keys to the engine
 * settings. A changed text would make an existing value look absent, and the default would be used
 * in its place.
 */
#pragma once

// Stored key texts of the player data store. These texts are what the settings store holds
// (scrambled by IOManager, except the two direct keys), so they must never change.
namespace ZOLT::MARBLE::MMDataKeys {

// Holds the whole level list as one JSON text. Whether this key exists also decides if the default
// list still has to be stored.
inline constexpr const char* SAVEGAME = "SAVEGAME";
inline constexpr const char* LEVEL = "LEVEL";
// Ticks are kept as decimal text and parsed on loading, as they are for the spin, rating and
// refill times.
inline constexpr const char* LAST_OPEN_NOTIFY = "LAST_OPEN_NOTIFY";
inline constexpr const char* RATING = "RATING";
inline constexpr const char* TIMES_BOOM = "TIMES_BOOM";
inline constexpr const char* TIMES_DESTROY = "TIMES_DESTROY";
inline constexpr const char* GOLD = "GOLD";
inline constexpr const char* TIME_PLAY = "TIME_PLAY";
inline constexpr const char* TIME_PLAY_LOSE = "TIME_PLAY_LOSE";
inline constexpr const char* TIME_PLAY_WIN = "TIME_PLAY_WIN";
inline constexpr const char* TOTALSCORE = "TOTALSCORE";
inline constexpr const char* TOTALMAP = "TOTALMAP";
inline constexpr const char* FLAG_CAN_SPIN = "FLAG_CAN_SPIN";
inline constexpr const char* KEY_REMOVE_ADS = "KEY_REMOVE_ADS";
// Read from the store at each request; the manager holds no field for it.
inline constexpr const char* KEY_TIME_OPEN_SPIN = "KEY_TIME_OPEN_SPIN";
inline constexpr const char* TOTAL_TIMES_USE_ITEM = "TOTAL_TIMES_USE_ITEM";
inline constexpr const char* TOTAL_TIMES_USE_ITEM_BOOM = "TOTAL_TIMES_USE_ITEM_BOOM";
// Says TIME where its two siblings say TIMES. The spelling is part of the stored key, so it has to
// stay.
inline constexpr const char* TOTAL_TIME_USE_ITEM_DESTROY = "TOTAL_TIME_USE_ITEM_DESTROY";
inline constexpr const char* TOTAL_MAP_USE_ITEM_WIN = "TOTAL_MAP_USE_ITEM_WIN";
inline constexpr const char* TOTAL_MAP_USE_ITEM_LOSE = "TOTAL_MAP_USE_ITEM_LOSE";
inline constexpr const char* TOTAL_TIMES_BEGIN_ALL_MAP = "TOTAL_TIMES_BEGIN_ALL_MAP";
inline constexpr const char* TOTAL_TIMES_WIN_ALL_MAP = "TOTAL_TIMES_WIN_ALL_MAP";
inline constexpr const char* TOTAL_TIME_LOSE_ALL_MAP = "TOTAL_TIME_LOSE_ALL_MAP";
inline constexpr const char* KEY_SPECIAL_OFFER = "KEY_SPECIAL_OFFER";
inline constexpr const char* TIME_PLAY_RATING = "TIME_PLAY_RATING";
inline constexpr const char* HIGHT_MAP = "HIGHT_MAP";
inline constexpr const char* IS_PLAY_ADVENTURE = "IS_PLAY_ADVENTURE";
// Holds the manager's WinNumber, despite the different name.
inline constexpr const char* MAP_RATING = "MAP_RATING";
inline constexpr const char* KEY_CURRENT_VERSION = "KEY_CURRENT_VERSION";
inline constexpr const char* IS_END_MAP = "IS_END_MAP";
inline constexpr const char* VERSION_ASSET = "VERSION_ASSET";
// This key and the next two each hold a text-to-text map encoded as a single text.
inline constexpr const char* RESOURCE_ASSETBUNDLES = "RESOURCE_ASSETBUNDLES";
inline constexpr const char* RESOURCE_MAPKIND = "RESOURCE_MAPKIND";
inline constexpr const char* RESOURCE_BACKGROUND = "RESOURCE_BACKGROUND";
inline constexpr const char* KEY_IDENTIFIER_DAILY = "KEY_IDENTIFIER_DAILY";
inline constexpr const char* KEY_IDENTIFIER_FULL_LIFE = "KEY_IDENTIFIER_FULL_LIFE";
inline constexpr const char* KEY_SAVE_NOTIFY_FULL_LIVE = "KEY_SAVE_NOTIFY_FULL_LIVE";
inline constexpr const char* DAILY_REWARD = "DAILY_REWARD";
// AUDIO and MUSIC are written as true the first time they are read while absent.
inline constexpr const char* AUDIO = "AUDIO";
inline constexpr const char* MUSIC = "MUSIC";
// MARBLE_SYMBOLS and AIM_GUIDE read as false while absent, and reading them writes nothing.
inline constexpr const char* MARBLE_SYMBOLS = "MARBLE_SYMBOLS";
inline constexpr const char* AIM_GUIDE = "AIM_GUIDE";

// Direct keys: plain names in the engine settings store, bypassing IOManager.
inline constexpr const char* LIVE = "LIVE";
// Start of the running life refill in ticks, as text; "0" means that no refill is running.
inline constexpr const char* LIVE_RECUIT = "LIVE_RECUIT";

/// A stored text that could not be read is kept under its key followed by this suffix.
inline constexpr const char* BACKUP_SUFFIX = "_BACKUP";

}  // namespace ZOLT::MARBLE::MMDataKeys
