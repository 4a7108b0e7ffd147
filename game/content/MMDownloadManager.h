#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
}

namespace ZOLT::MARBLE {

class MMCSAssetBundles;
class MMCSBackGrounds;
class MMCSMapKinds;
class MMDownloadBackGround;
class MMDownloadMapKind;

/// The downloads of cloud content: the three stamp fetchers (bundles, backgrounds, map kinds)
/// and the two picture pack fetchers. One instance for the whole run, on the object
/// "MMDownloadManager", made at start-up and kept across scene loads. The map's level buttons
/// take their map-kind pictures from here (MMButtonMap::SetMapKindSprites).
class MMDownloadManager final : public engine::Component {
 public:
  using StringMap = std::map<std::string, std::string>;
  using Sprites = std::map<int, std::shared_ptr<engine::Sprite>>;
  /// Cloud file of the picture counts, and its size limit.
  static constexpr const char* kTotalSpritesPath = "totalsprites.json";
  static constexpr std::int64_t kMaxTotalSpritesBytes = 1024;

  /// The live instance: found among the loaded objects, else made on a new object
  /// "MMDownloadManager". Null without a current engine.
  static MMDownloadManager* Instance();
  static void ResetForTests();
  /// The downloaded background picture of number `n` from the run's manager; null when there
  /// is no manager or no such picture (no manager is made for the question).
  static std::shared_ptr<engine::Sprite> DownloadedBackGround(int n);

  /// The picture counts of the last "totalsprites.json" ("totalspritebackground",
  /// "totalspritemapkind").
  static inline std::map<std::string, int> _pairs;

  MMDownloadManager();
  ~MMDownloadManager() override;

  void Awake() override;
  /// Loads both sprite lists from what is already here.
  void Start() override;
  void OnDestroy() override;

  /// Starts the three stamp fetches.
  void DownloadCheckSum();
  /// Loads both sprite lists, then (when the cloud is reachable) fetches the picture counts
  /// and walks both picture folders up to them.
  void DownloadTotalSpriteAsset();

  /// Number to sprite; each list is loaded first when it is empty.
  const Sprites& DictionarySpritesBG();
  const Sprites& DictionarySpritesMK();

  bool IsAllCheckSum() const;
  bool IsCheckAssetBundles() const;
  bool IsCheckBackGrounds() const;
  bool IsCheckMapKinds() const;
  /// A stamp fetch is still under way.
  bool IsCheckSumPending() const;

  const StringMap& DictDownloadAssetBundles() const;
  const StringMap& DictLocalAssetBundles() const;
  void DictLocalAssetBundles(StringMap value);
  const StringMap& DictDownloadBackGrounds() const;
  const StringMap& DictLocalBackGrounds() const;
  void DictLocalBackGrounds(StringMap value);
  const StringMap& DictDownloadMapKinds() const;
  const StringMap& DictLocalMapKinds() const;
  void DictLocalMapKinds(StringMap value);

  MMDownloadBackGround& dlBackGround() { return *_dlBackGround; }
  MMDownloadMapKind& dlMapKind() { return *_dlMapKind; }

 private:
  void _InitFetchers();

  std::unique_ptr<MMCSAssetBundles> _csAssetBundles;
  std::unique_ptr<MMCSBackGrounds> _csBackGrounds;
  std::unique_ptr<MMCSMapKinds> _csMapKinds;
  std::unique_ptr<MMDownloadBackGround> _dlBackGround;
  std::unique_ptr<MMDownloadMapKind> _dlMapKind;
  bool _isCheckAll = false;
  bool _countsFetching = false;
  std::shared_ptr<MMDownloadManager*> _alive;

  static engine::WeakRef<MMDownloadManager> _instance;
};

}  // namespace ZOLT::MARBLE
