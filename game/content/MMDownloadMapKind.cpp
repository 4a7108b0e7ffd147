/*
 * Ties the shared pack walk of MMDownloadStorage to the "MapKind" folder and writes the stamps of
 * fetched packs to the player data.
 */
#include "game/content/MMDownloadMapKind.h"

#include "game/content/MMCSMapKinds.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

MMDownloadMapKind::MMDownloadMapKind(engine::Component& owner, MMCSMapKinds& stamps)
    : MMDownloadStorage(owner, stamps, "MapKind", 1) {}

void MMDownloadMapKind::_StoreStamps(const StringMap& stamps) {
  MMDataManager::Instance().DictMapKinds(stamps);
}

}  // namespace ZOLT::MARBLE
