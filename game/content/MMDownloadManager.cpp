/*
 * Owns the stamp fetchers and the picture pack fetchers and steers them from one component. Stamps
 * come first: DownloadCheckSum requests them, and the picture walks compare them to decide which
 * packs to fetch. DownloadTotalSpriteAsset asks the cloud for the picture counts, and its answer
 * starts one walk per picture folder. Finished pictures are read through the two sprite lists,
 * which the map buttons reach through a hook set in Awake and cleared in OnDestroy.
 */
#include "game/content/MMDownloadManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/services/CloudStorage.h"
#include "game/RunLongInstance.h"
#include "game/content/MMCSAssetBundles.h"
#include "game/content/MMCSBackGrounds.h"
#include "game/content/MMCSMapKinds.h"
#include "game/content/MMDownloadBackGround.h"
#include "game/content/MMDownloadMapKind.h"
#include "game/map/MMButtonMap.h"
#include "game/services/MMCloud.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMDownloadManager> MMDownloadManager::_instance;

namespace {

/// A downloaded map-kind picture when there is one, else the built-in "mapkind_<key>".
std::shared_ptr<engine::Sprite> MapKindSprite(int key) {
  // Instance may create a manager here, and the list getter may load packs from disk, so the first
  // button drawn can cost more than a lookup.
  if (MMDownloadManager* manager = MMDownloadManager::Instance()) {
    const auto& sprites = manager->DictionarySpritesMK();
    if (auto it = sprites.find(key); it != sprites.end()) return it->second;
  }
  return MMButtonMap::BuiltInMapKindSprite(key);
}

}  // namespace

MMDownloadManager* MMDownloadManager::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  // The engine is compared as well, so a manager belonging to a previous engine is not handed out
  // after a switch.
  if (MMDownloadManager* live = _instance.get(); live && &live->engine() == &eng) return live;
  if (auto* found = eng.FindObjectOfType<MMDownloadManager>(true)) {
    _instance = found;
    return found;
  }
  // _instance is not assigned here; Awake passes it to ClaimRunLongInstance.
  return &eng.CreateObject("MMDownloadManager").AddComponent<MMDownloadManager>();
}

void MMDownloadManager::ResetForTests() {
  _instance = nullptr;
  _pairs.clear();
  MMButtonMap::SetMapKindSprites({});
}

std::shared_ptr<engine::Sprite> MMDownloadManager::DownloadedBackGround(int n) {
  if (!engine::Engine::HasCurrent()) return nullptr;
  auto* manager = engine::Engine::Current().FindObjectOfType<MMDownloadManager>(true);
  if (!manager) return nullptr;
  const auto& sprites = manager->DictionarySpritesBG();
  const auto it = sprites.find(n);
  return it == sprites.end() ? nullptr : it->second;
}

MMDownloadManager::MMDownloadManager() : _alive(std::make_shared<MMDownloadManager*>(this)) {}

MMDownloadManager::~MMDownloadManager() {
  *_alive = nullptr;
}

void MMDownloadManager::_InitFetchers() {
  // _dlMapKind is made last, so when it is set the other four exist too. The picture fetchers keep
  // references to the stamp fetchers, which must therefore be made first and, by member order, are
  // destroyed after them.
  if (_dlMapKind) return;
  _csAssetBundles = std::make_unique<MMCSAssetBundles>();
  _csBackGrounds = std::make_unique<MMCSBackGrounds>();
  _csMapKinds = std::make_unique<MMCSMapKinds>();
  _dlBackGround = std::make_unique<MMDownloadBackGround>(*this, *_csBackGrounds);
  _dlMapKind = std::make_unique<MMDownloadMapKind>(*this, *_csMapKinds);
}

void MMDownloadManager::Awake() {
  // A copy that fails the claim stops here, without fetchers and without touching the picture
  // hook.
  if (!ClaimRunLongInstance(*this, _instance, "MMDownloadManager")) return;
  _InitFetchers();
  MMButtonMap::SetMapKindSprites(&MapKindSprite);
}

void MMDownloadManager::Start() {
  _dlBackGround->LoadSprites();
  _dlMapKind->LoadSprites();
}

void MMDownloadManager::OnDestroy() {
  // The destruction of a copy that is not the registered instance must not clear the live one's
  // hook.
  if (_instance.get() != this) return;
  _instance = nullptr;
  MMButtonMap::SetMapKindSprites({});
}

void MMDownloadManager::DownloadCheckSum() {
  _InitFetchers();
  _csAssetBundles->Download();
  _csBackGrounds->Download();
  _csMapKinds->Download();
  // Records that the stamps were asked for, not that they arrived; IsAllCheckSum tells the latter.
  _isCheckAll = true;
}

void MMDownloadManager::DownloadTotalSpriteAsset() {
  _InitFetchers();
  _dlBackGround->LoadSprites();
  _dlMapKind->LoadSprites();
  engine::CloudStorage* cloud = MMCloud::Storage();
  if (!cloud || _countsFetching) return;
  // Bundle stamps are left out because the picture walks do not use them.
  if (!_isCheckAll) {
    _csBackGrounds->Download();
    _csMapKinds->Download();
  }
  // Set before the request, so an answer delivered during the call itself still clears it.
  _countsFetching = true;
  std::weak_ptr<MMDownloadManager*> alive = _alive;
  cloud->GetBytes(kTotalSpritesPath, kMaxTotalSpritesBytes, [alive](engine::HttpResult result) {
    const auto owner = alive.lock();
    if (!owner || !*owner) return;
    MMDownloadManager& self = **owner;
    self._countsFetching = false;
    if (!result.ok) {
      engine::log::Warn("[MMDownloadManager] - {} - {}", kTotalSpritesPath,
                        result.cancelled ? "cancelled" : result.error);
      return;
    }
    const auto doc = nlohmann::json::parse(result.body.begin(), result.body.end(), nullptr, false);
    if (!doc.is_object()) {
      engine::log::Warn("[MMDownloadManager] - {} - not a JSON object", kTotalSpritesPath);
      return;
    }
    // Reached only with a sound document, so a failed fetch keeps the previous counts.
    _pairs.clear();
    for (const auto& [name, value] : doc.items()) {
      // A count written as "5" or 5.0 is skipped and then reads as 0 below.
      if (value.is_number_integer()) _pairs[name] = value.get<int>();
    }
    const auto count = [](const char* name) {
      const auto it = _pairs.find(name);
      return it == _pairs.end() ? 0 : it->second;
    };
    // InitSprite clamps the count to its pack range and starts the walk, unless that folder's walk
    // is already running.
    self._dlBackGround->InitSpriteBG(count("totalspritebackground"));
    self._dlMapKind->InitSpriteMK(count("totalspritemapkind"));
  });
}

const MMDownloadManager::Sprites& MMDownloadManager::DictionarySpritesBG() {
  _InitFetchers();
  // An empty list is searched again on each call, so packs that arrive later are found.
  // LoadSprites clears the map, so iterators into the returned reference do not survive a reload.
  if (_dlBackGround->dictionarySprites.empty()) _dlBackGround->LoadSprites();
  return _dlBackGround->dictionarySprites;
}

const MMDownloadManager::Sprites& MMDownloadManager::DictionarySpritesMK() {
  _InitFetchers();
  // LoadSprites stops at the first missing number: with packs 1, 2 and 4 present, the list holds 1
  // and 2.
  if (_dlMapKind->dictionarySprites.empty()) _dlMapKind->LoadSprites();
  return _dlMapKind->dictionarySprites;
}

bool MMDownloadManager::IsAllCheckSum() const {
  return IsCheckAssetBundles() && IsCheckBackGrounds() && IsCheckMapKinds();
}
// False before any fetch and also after a failed one; combine it with IsAllCheckSum to tell
// success from failure.
bool MMDownloadManager::IsCheckSumPending() const {
  return (_csAssetBundles && _csAssetBundles->IsFetching()) ||
         (_csBackGrounds && _csBackGrounds->IsFetching()) ||
         (_csMapKinds && _csMapKinds->IsFetching());
}
bool MMDownloadManager::IsCheckAssetBundles() const {
  return _csAssetBundles && _csAssetBundles->IsCheck();
}
bool MMDownloadManager::IsCheckBackGrounds() const {
  return _csBackGrounds && _csBackGrounds->IsCheck();
}
bool MMDownloadManager::IsCheckMapKinds() const {
  return _csMapKinds && _csMapKinds->IsCheck();
}

// This and the accessors below dereference their fetcher unchecked, so Awake or another caller of
// _InitFetchers must have run. The map is empty until IsCheckAssetBundles is true.
const MMDownloadManager::StringMap& MMDownloadManager::DictDownloadAssetBundles() const {
  return _csAssetBundles->DictDownloadBytes();
}
const MMDownloadManager::StringMap& MMDownloadManager::DictLocalAssetBundles() const {
  return _csAssetBundles->DictLocalBytes();
}
// Changes the map in memory only; the next Download replaces it with the stored stamps, or with
// the "0" seed.
void MMDownloadManager::DictLocalAssetBundles(StringMap value) {
  _csAssetBundles->DictLocalBytes(std::move(value));
}
const MMDownloadManager::StringMap& MMDownloadManager::DictDownloadBackGrounds() const {
  return _csBackGrounds->DictDownloadBytes();
}
const MMDownloadManager::StringMap& MMDownloadManager::DictLocalBackGrounds() const {
  return _csBackGrounds->DictLocalBytes();
}
// A background walk works on its own copy of this map, and when it has downloaded something it
// overwrites the value set here.
void MMDownloadManager::DictLocalBackGrounds(StringMap value) {
  _csBackGrounds->DictLocalBytes(std::move(value));
}
const MMDownloadManager::StringMap& MMDownloadManager::DictDownloadMapKinds() const {
  return _csMapKinds->DictDownloadBytes();
}
const MMDownloadManager::StringMap& MMDownloadManager::DictLocalMapKinds() const {
  return _csMapKinds->DictLocalBytes();
}
void MMDownloadManager::DictLocalMapKinds(StringMap value) {
  _csMapKinds->DictLocalBytes(std::move(value));
}

}  // namespace ZOLT::MARBLE
