/*
 * Ties the shared pack walk of MMDownloadStorage to the "BackGround" folder and writes the stamps
 * of fetched packs to the player data.
 */
#include "game/content/MMDownloadBackGround.h"

#include "game/content/MMCSBackGrounds.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

MMDownloadBackGround::MMDownloadBackGround(engine::Component& owner, MMCSBackGrounds& stamps)
    : MMDownloadStorage(owner, stamps, "BackGround", 0) {}

void MMDownloadBackGround::_StoreStamps(const StringMap& stamps) {
  MMDataManager::Instance().DictBackGrounds(stamps);
}

}  // namespace ZOLT::MARBLE
