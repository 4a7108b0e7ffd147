/*
 * Swaps the restore button for a line of text as the object wakes, so Bind must have filled both
 * fields before Awake.
 */
#include "game/economy/MMShowBtnRestore.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/menu/PanelWiring.h"

namespace ZOLT::MARBLE {

void MMShowBtnRestore::Bind(engine::Fields& f) {
  f("_btnRestore", _btnRestore);
  f("_txtTalkSomething", _txtTalkSomething);
}

void MMShowBtnRestore::Awake() {
  panel::SetShown(_btnRestore, false);
  panel::SetShown(_txtTalkSomething, true);
}

}  // namespace ZOLT::MARBLE
