/*
 * Binds the page's button list, through which MMPopupMap numbers and starts the buttons.
 */
#include "game/map/MMSellectContant.h"

#include "engine/core/Fields.h"
#include "game/map/MMButtonMap.h"

namespace ZOLT::MARBLE {

void MMSellectContant::Bind(engine::Fields& f) {
  f("_listButtonMapClassic", _listButtonMapClassic);
}

}  // namespace ZOLT::MARBLE
