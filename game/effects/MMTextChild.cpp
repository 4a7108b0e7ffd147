/*
 * Writes a whole number as decimal text into a label, exactly as passed in, and turns the label's
 * object on or off; without a text component the number is dropped.
 */
#include "game/effects/MMTextChild.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace ZOLT::MARBLE {

void MMTextChild::Bind(engine::Fields& f) {
  f("_txtChild", _txtChild);
}

void MMTextChild::Awake() {
  if (!_txtChild) _txtChild = GetComponent<engine::ui::Text>();
}

void MMTextChild::Show(bool on) {
  gameObject().SetActive(on);
}

void MMTextChild::ChangeTextChild(int value) {
  if (_txtChild) _txtChild->SetText(std::to_string(value));
}

}  // namespace ZOLT::MARBLE
