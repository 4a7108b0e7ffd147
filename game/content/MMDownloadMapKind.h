#pragma once

#include "game/content/MMDownloadStorage.h"

namespace ZOLT::MARBLE {

class MMCSMapKinds;

/// The MapKind picture packs, numbered from 1; their stamps are stored as DictMapKinds.
class MMDownloadMapKind final : public MMDownloadStorage {
 public:
  MMDownloadMapKind(engine::Component& owner, MMCSMapKinds& stamps);

  void InitSpriteMK(int totalSprite) { InitSprite(totalSprite); }

 private:
  void _StoreStamps(const StringMap& stamps) override;
};

}  // namespace ZOLT::MARBLE
