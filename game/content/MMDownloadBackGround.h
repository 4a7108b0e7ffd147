#pragma once

#include "game/content/MMDownloadStorage.h"

namespace ZOLT::MARBLE {

class MMCSBackGrounds;

/// The BackGround picture packs, numbered from 0; their stamps are stored as DictBackGrounds.
class MMDownloadBackGround final : public MMDownloadStorage {
 public:
  MMDownloadBackGround(engine::Component& owner, MMCSBackGrounds& stamps);

  void InitSpriteBG(int totalSprite) { InitSprite(totalSprite); }

 private:
  void _StoreStamps(const StringMap& stamps) override;
};

}  // namespace ZOLT::MARBLE
