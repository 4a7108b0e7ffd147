/*
 * Finds or makes the one level manager of the current engine and passes level queries on to
 * MMReadDataJson after checking the index range.
 */
#include "game/data/MMLevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/RunLongInstance.h"
#include "game/data/MMReadDataJson.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMLevelManager> MMLevelManager::_instance;
bool MMLevelManager::_applicationIsQuitting = false;
const void* MMLevelManager::_quittingEngine = nullptr;

MMLevelManager* MMLevelManager::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  // The quit mark counts only for the engine it was set on, so a later engine at another address
  // can still get a manager while the flag stays true.
  if (eng.quitRequested() || (_applicationIsQuitting && _quittingEngine == &eng)) return nullptr;
  if (MMLevelManager* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (MMLevelManager* found = eng.FindObjectOfType<MMLevelManager>(true)) {
    _instance = found;
    return found;
  }
  engine::GameObject& obj = eng.CreateObject("MMLevelManager");
  MMLevelManager& made = obj.AddComponent<MMLevelManager>();
  _instance = &made;
  return &made;
}

void MMLevelManager::ResetInstanceForTests() {
  _instance = nullptr;
  _applicationIsQuitting = false;
  _quittingEngine = nullptr;
}

void MMLevelManager::Awake() {
  ClaimRunLongInstance(*this, _instance, "MMLevelManager");
}

void MMLevelManager::OnDestroy() {
  // Only the held instance clears the reference; a duplicate being destroyed must not make the
  // live one unreachable.
  if (_instance.get() == this) _instance = nullptr;
}

void MMLevelManager::OnApplicationQuit() {
  _applicationIsQuitting = true;
  _quittingEngine = &engine();
}

int MMLevelManager::MainLevelsCount() const {
  const MMReadDataJson* data = MMReadDataJson::Instance();
  return data ? data->MainLevelsCount() : 0;
}

int MMLevelManager::AdventureLevelsCount() const {
  return MainLevelsCount();
}

MMLevel* MMLevelManager::GetMainLevelData(int index) const {
  if (index < 0 || index >= MainLevelsCount()) return nullptr;
  // Instance() needs no null test here: without a catalogue the count is 0, so the range check
  // above has already turned away every index.
  return MMReadDataJson::Instance()->GetMainLevels(index);
}

MMLevel* MMLevelManager::GetAdventureLevelData(int index) const {
  if (index < 0 || index >= AdventureLevelsCount()) return nullptr;
  return MMReadDataJson::Instance()->GetAdventureLevels(index);
}

}  // namespace ZOLT::MARBLE
