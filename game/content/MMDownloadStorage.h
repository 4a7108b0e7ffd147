#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"
#include "engine/services/RetryPacing.h"

namespace engine {
class AssetBundle;
class Component;
class Sprite;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMDownloadBytes;

/// The picture pack fetcher of one folder ("BackGround", "MapKind"): walks the numbers from
/// `indexStart`, fetches every pack whose stamp changed or that is missing, and offers the
/// pictures as a numbered sprite list. Pack n is `<save>/<nameFolder>/<scrambled n>.up`, an
/// enciphered bundle holding the sprite named n; a built-in resource sprite
/// `<nameFolder>/<n>` takes its place when there is one.
///
/// The walk runs as a sequence of the component that owns the fetcher, on the game's real
/// clock (a paused game does not hold it, and tests step it frame by frame).
class MMDownloadStorage {
 public:
  using StringMap = std::map<std::string, std::string>;
  /// Bounds one pack transfer.
  static constexpr double kTransferSeconds = 60.0;
  /// The most numbers a walk tries, whatever the picture counts say.
  static constexpr int kMaxPacks = 1000;

  virtual ~MMDownloadStorage();
  MMDownloadStorage(const MMDownloadStorage&) = delete;
  MMDownloadStorage& operator=(const MMDownloadStorage&) = delete;

  std::string sgRef;
  bool doneStepByStep = false;
  bool isPlay = false;
  bool downloaded = false;
  std::shared_ptr<engine::Sprite> sprite;
  std::string path;
  engine::AssetBundle* _assetsData = nullptr;
  std::string nameFolder = "BackGround";
  std::int32_t countStop = std::numeric_limits<std::int32_t>::max();
  std::int32_t indexStart = 0;
  std::map<int, std::shared_ptr<engine::Sprite>> dictionarySprites;
  StringMap dictLocal;
  StringMap dictDownload;

  /// Makes sure the local folder exists, then starts the walk (one walk at a time).
  void DownloadNow();
  /// Sets `countStop` (bounded by kMaxPacks) and starts the walk.
  void InitSprite(int totalSprite);
  /// Rebuilds the sprite list: consecutive numbers from `indexStart` up to the first gap.
  void LoadSprites();
  bool IsWalking() const { return _walk.running(); }
  /// The numbers fetched by the walks of this run, in order.
  const std::vector<int>& fetchedNumbers() const { return _fetched; }

  /// The local file of pack n; empty without a save folder.
  std::filesystem::path LocalFile(int n) const;
  std::string CloudPathOf(int n) const;

 protected:
  MMDownloadStorage(engine::Component& owner, MMDownloadBytes& stamps, std::string folder,
                    int start);
  /// Keeps the local stamps of this folder in the player data store.
  virtual void _StoreStamps(const StringMap& stamps) = 0;

 private:
  engine::Sequence _DownLoadStepByStep();
  /// The built-in sprite of n, else the one of the local pack; null when neither is there.
  std::shared_ptr<engine::Sprite> _SpriteOf(int n);
  bool _IsPresent(int n) const;
  bool _IsCurrent(int n) const;
  void _Fetch(int n);
  void _ReleasePack();

  MMDownloadBytes& _stamps;
  engine::SequenceHandle _walk;
  engine::RetryPacing _pacing;
  int _inFlight = 0;
  bool _retry = false;  // the last fetch failed in a way another try may mend
  std::vector<int> _fetched;
  std::shared_ptr<MMDownloadStorage*> _alive;
};

}  // namespace ZOLT::MARBLE
