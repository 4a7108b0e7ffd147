#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/content/IOPlayer.h"
#include "game/content/IORobot.h"

namespace ZOLT::CORE {

/// The game's key-value store: typed values cached in memory and kept in the engine's settings
/// store (Engine::Current().settings()) under scrambled key names. Setters change only the
/// cache unless asked to save; SaveAll() writes what differs from the settings store and saves
/// it. Getters answer from the cache, else from the settings store, else with the default, and
/// cache the answer (a default reaches the settings store at the next SaveAll()). Nothing here
/// fails: a missing or differently typed stored value gives the default.
///
/// One instance, made on first use; it needs a current engine. Main thread only.
class IOManager final {
 public:
  static IOManager& Instance();
  /// Drops the instance and its caches, so the next Instance() starts from the settings store
  /// of the current engine (tests).
  static void ResetInstanceForTests();

  /// The stored name of `plainKey`: EncryptName of the plain key with its decimal length as the
  /// key ("GOLD" -> "737b7870"). Pure; ParseKey() caches it.
  static std::string ScrambleKey(std::string_view plainKey);
  /// ScrambleKey(key), computed once per key for the life of the process.
  const std::string& ParseKey(std::string_view key);

  /// Caches the value under the scrambled key (replacing the value of that type), then runs
  /// SaveAll() when `save` is true. Always true. A bool is kept as the int 1 or 0.
  bool Set(std::string_view key, int value, bool save);
  bool Set(std::string_view key, bool value, bool save);
  bool Set(std::string_view key, float value, bool save);
  bool Set(std::string_view key, std::string_view value, bool save);
  /// Keeps a string literal from choosing the bool overload.
  bool Set(std::string_view key, const char* value, bool save);

  int GetInt(std::string_view key, int defaultValue);
  float GetFloat(std::string_view key, float defaultValue);
  std::string GetString(std::string_view key, std::string_view defaultValue);
  /// GetInt(key, defaultValue ? 1 : 0) != 0.
  bool GetBool(std::string_view key, bool defaultValue);

  /// True when a cache or the settings store holds the key.
  bool HasKey(std::string_view key);

  /// Writes every cached int, then float, then string whose key the settings store does not
  /// hold with an equal value of the same type, then saves the settings store. Returns the
  /// result of that save.
  bool SaveAll();

  const IOPlayer& Player() const { return *_PLAYER; }
  /// The robot profile with `index` 1 to 8.
  const IORobot& Robot(int index) const;

 private:
  IOManager() = default;
  /// Makes the player profile and the eight robot profiles, which read their keys at once.
  void Initialize();

  template <typename T>
  using Cache = std::map<std::string, T, std::less<>>;

  static std::unique_ptr<IOManager> _instance;
  std::unique_ptr<IOPlayer> _PLAYER;
  std::unique_ptr<IORobot> _ROBOT01;
  std::unique_ptr<IORobot> _ROBOT02;
  std::unique_ptr<IORobot> _ROBOT03;
  std::unique_ptr<IORobot> _ROBOT04;
  std::unique_ptr<IORobot> _ROBOT05;
  std::unique_ptr<IORobot> _ROBOT06;
  std::unique_ptr<IORobot> _ROBOT07;
  std::unique_ptr<IORobot> _ROBOT08;
  // Settings kept with the store's layout; nothing reads them.
  [[maybe_unused]] bool _SETTING_SOUND_ENABLE = true;
  [[maybe_unused]] bool _SETTING_MUSIC_ENABLE = true;
  [[maybe_unused]] std::string _SETTING_LANGUAGE;
  [[maybe_unused]] std::string _NUMBER_TICK;
  [[maybe_unused]] std::string _NUMBER_TICK_FISRT_TIME;
  Cache<int> _dicInt;
  Cache<float> _dicFloat;
  Cache<std::string> _dicString;
  Cache<std::string> _parseKeys;
};

}  // namespace ZOLT::CORE
