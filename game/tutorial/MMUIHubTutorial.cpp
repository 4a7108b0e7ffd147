/*
 * Sets the tutorial title from the stored kind, which is read once in Awake, so a later change to
 * it does not alter the label.
 */
#include "game/tutorial/MMUIHubTutorial.h"

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

void MMUIHubTutorial::Bind(engine::Fields& f) {
  f("_lblTutorial", _lblTutorial);
}

void MMUIHubTutorial::Awake() {
  _flagTutorial = MMDataManager::Instance()._FlagTutorial();
}

void MMUIHubTutorial::Start() {
  if (_lblTutorial)
    _lblTutorial->SetText(_flagTutorial == 1 ? "Destroy Tutorial" : "Boom Tutorial");
}

}  // namespace ZOLT::MARBLE
