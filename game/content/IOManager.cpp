/*
 * Keeps typed values in one cache per type, in front of the engine's settings store. Each access
 * first turns the plain key into its scrambled name, which both the caches and the store use.
 * Reads fill the caches and writes change them, while the store changes only in SaveAll(). The
 * helpers at the top tell whether the store already holds a value with the same type, so that
 * SaveAll() can skip it.
 */
#include "game/content/IOManager.h"

#include <array>
#include <limits>

#include "engine/core/Encoding.h"
#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "game/content/Encrypt.h"

namespace ZOLT::CORE {
namespace {

engine::SettingsStore& Store() {
  return engine::Engine::Current().settings();
}

// The settings store answers a typed get with the default when the key holds another type, so
// asking with two different defaults tells whether a value of that type is there.
bool StoreHoldsInt(const engine::SettingsStore& store, const std::string& key, int value) {
  // One matching answer could be the default echoed back. Flipping the lowest bit gives a second
  // default: for 5 it is 4, and only a stored int 5 answers 5 both times.
  return store.HasKey(key) && store.GetInt(key, value) == value &&
         store.GetInt(key, value ^ 1) == value;
}

bool StoreHoldsFloat(const engine::SettingsStore& store, const std::string& key, float value) {
  if (!store.HasKey(key)) return false;
  // A stored int ignores the defaults, so both gets agree; another type answers 0 and then 1. This
  // keeps a stored int 3 from counting as the float 3.0.
  const bool holdsInt = store.GetInt(key, 0) == store.GetInt(key, 1);
  // NaN equals nothing, so an echoed default cannot match. A cached NaN never matches either and
  // is set again at each SaveAll().
  return !holdsInt && store.GetFloat(key, std::numeric_limits<float>::quiet_NaN()) == value;
}

bool StoreHoldsString(const engine::SettingsStore& store, const std::string& key,
                      const std::string& value) {
  if (!store.HasKey(key) || store.GetString(key, value) != value) return false;
  // The appended character makes the default differ from any value, even an empty one, so an echo
  // fails the comparison.
  return store.GetString(key, value + "?") == value;
}

}  // namespace

std::unique_ptr<IOManager> IOManager::_instance;

IOManager& IOManager::Instance() {
  if (!_instance) {
    // The pointer is set before Initialize() runs, so a call to Instance() from a profile's
    // constructor finds this object instead of making another.
    _instance.reset(new IOManager());
    _instance->Initialize();
  }
  return *_instance;
}

void IOManager::ResetInstanceForTests() {
  _instance.reset();
}

void IOManager::Initialize() {
  _PLAYER = std::make_unique<IOPlayer>(*this);
  const std::array robots = {&IOManager::_ROBOT01, &IOManager::_ROBOT02, &IOManager::_ROBOT03,
                             &IOManager::_ROBOT04, &IOManager::_ROBOT05, &IOManager::_ROBOT06,
                             &IOManager::_ROBOT07, &IOManager::_ROBOT08};
  for (size_t i = 0; i < robots.size(); ++i) {
    this->*robots[i] = std::make_unique<IORobot>(*this, static_cast<int>(i) + 1);
  }
}

const IORobot& IOManager::Robot(int index) const {
  const std::array robots = {&_ROBOT01, &_ROBOT02, &_ROBOT03, &_ROBOT04,
                             &_ROBOT05, &_ROBOT06, &_ROBOT07, &_ROBOT08};
  // Out-of-range numbers go to the nearest profile: 0 gives the first, 9 the eighth.
  const int clamped = index < 1 ? 1 : index > 8 ? 8 : index;
  return **robots[static_cast<size_t>(clamped - 1)];
}

std::string IOManager::ScrambleKey(std::string_view plainKey) {
  // The scrambling key is the plain key's decimal length and nothing else, for good: every
  // stored value is found under this name. (A prefix such as the application identifier would
  // only be known once the web service has started, and filling it in later would leave all
  // earlier values unreadable, so none is used.)
  const std::u16string units = engine::encoding::Utf8ToUtf16(plainKey);
  // The length counts UTF-16 units, as EncryptName does. A ten-unit key is scrambled with "10", so
  // its units are XORed with '1' and '0' in turn.
  return UTILS::Encrypt::EncryptName(std::to_string(units.size()), plainKey);
}

const std::string& IOManager::ParseKey(std::string_view key) {
  if (const auto it = _parseKeys.find(key); it != _parseKeys.end()) return it->second;
  // Map nodes stay in place when others are added, so the returned reference remains valid while
  // more keys are parsed.
  return _parseKeys.emplace(std::string(key), ScrambleKey(key)).first->second;
}

bool IOManager::Set(std::string_view key, int value, bool save) {
  _dicInt.insert_or_assign(ParseKey(key), value);
  if (save) SaveAll();
  return true;
}

bool IOManager::Set(std::string_view key, bool value, bool save) {
  // Shares the int cache, so true set here reads back as 1 through GetInt().
  return Set(key, value ? 1 : 0, save);
}

bool IOManager::Set(std::string_view key, float value, bool save) {
  _dicFloat.insert_or_assign(ParseKey(key), value);
  if (save) SaveAll();
  return true;
}

bool IOManager::Set(std::string_view key, std::string_view value, bool save) {
  _dicString.insert_or_assign(ParseKey(key), std::string(value));
  if (save) SaveAll();
  return true;
}

bool IOManager::Set(std::string_view key, const char* value, bool save) {
  return Set(key, std::string_view(value ? value : ""), save);
}

int IOManager::GetInt(std::string_view key, int defaultValue) {
  const std::string& name = ParseKey(key);
  if (const auto it = _dicInt.find(name); it != _dicInt.end()) return it->second;
  const engine::SettingsStore& store = Store();
  const int value = store.HasKey(name) ? store.GetInt(name, defaultValue) : defaultValue;
  // The default is cached like a stored value, so the first one wins: after GetInt with 5 on an
  // absent key, GetInt with 9 also returns 5.
  _dicInt.emplace(name, value);
  return value;
}

float IOManager::GetFloat(std::string_view key, float defaultValue) {
  const std::string& name = ParseKey(key);
  if (const auto it = _dicFloat.find(name); it != _dicFloat.end()) return it->second;
  const engine::SettingsStore& store = Store();
  const float value = store.HasKey(name) ? store.GetFloat(name, defaultValue) : defaultValue;
  _dicFloat.emplace(name, value);
  return value;
}

std::string IOManager::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string& name = ParseKey(key);
  if (const auto it = _dicString.find(name); it != _dicString.end()) return it->second;
  const engine::SettingsStore& store = Store();
  std::string value =
      store.HasKey(name) ? store.GetString(name, defaultValue) : std::string(defaultValue);
  _dicString.emplace(name, value);
  return value;
}

bool IOManager::GetBool(std::string_view key, bool defaultValue) {
  return GetInt(key, defaultValue ? 1 : 0) != 0;
}

bool IOManager::HasKey(std::string_view key) {
  const std::string& name = ParseKey(key);
  // A cached default counts as well, so a key that was absent is reported as present once a getter
  // has asked for it.
  if (_dicInt.contains(name) || _dicFloat.contains(name) || _dicString.contains(name)) {
    return true;
  }
  return Store().HasKey(name);
}

bool IOManager::SaveAll() {
  engine::SettingsStore& store = Store();
  for (const auto& [name, value] : _dicInt) {
    if (!StoreHoldsInt(store, name, value)) store.SetInt(name, value);
  }
  for (const auto& [name, value] : _dicFloat) {
    if (!StoreHoldsFloat(store, name, value)) store.SetFloat(name, value);
  }
  for (const auto& [name, value] : _dicString) {
    if (!StoreHoldsString(store, name, value)) store.SetString(name, value);
  }
  // Runs even when no value differed, so the result always reports an actual save.
  return store.Save();
}

}  // namespace ZOLT::CORE
