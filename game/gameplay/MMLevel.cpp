/*
 * Loads a level record and keeps its derived values in step with it. After a load, the shooter's
 * object is turned back into a transform, unknown colours are replaced and the law flags are
 * worked out again. The colour queries share one walk over both chains.
 */
#include "game/gameplay/MMLevel.h"

#include <algorithm>

#include "engine/core/BezierPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/gameplay/MMConfig.h"

namespace ZOLT::MARBLE {

void MMLevel::Bind(engine::Fields& f) {
  f("Paths", Paths);
  f("Paths2", Paths2);
  f("MarblesNumber", MarblesNumber);
  f("MarblesNumber2", MarblesNumber2);
  // The engine binds object references, not transforms: go through the shooter's object.
  engine::GameObject* shooterObject = Shooter ? &Shooter->gameObject() : nullptr;
  f("Shooter", shooterObject);
  f("GAME_LAW", GAME_LAW);
  f("_isLawTwoMarble", _isLawTwoMarble);
  f("_isLawOneMarble", _isLawOneMarble);
  f("_isLawSpecial", _isLawSpecial);
  f("_isBoss", _isBoss);
  f("_intNumberTwoMarble", _intNumberTwoMarble);
  f("_fltimeLaw", _fltimeLaw);
  f("_intScoreLaw", _intScoreLaw);
  f("_bonusGold", _bonusGold);
  // These steps overwrite members from what was just read, so they come after the last field and
  // are skipped when not loading.
  if (f.loading()) {
    Shooter = shooterObject ? &shooterObject->transform() : nullptr;
    _SanitiseColors(MarblesNumber, "MarblesNumber");
    _SanitiseColors(MarblesNumber2, "MarblesNumber2");
    // The flags always follow the law, whatever the document says about them.
    ApplyGameLaw(GAME_LAW);
  }
}

void MMLevel::Awake() {
  if (Paths == nullptr) {
    engine::log::Warn("[MMLevel] - [Awake] - '{}' has no first track (Paths)", gameObject().name());
  }
}

void MMLevel::_SanitiseColors(std::vector<UIColor>& colors, const char* field) {
  // The colour number indexes the marble sprites, so an unknown number must not reach play.
  for (UIColor& color : colors) {
    const auto value = static_cast<std::int32_t>(color);
    // RED to UNKNOWN inclusive passes, so a colour added to the enum outside that range would be
    // replaced on load.
    if (value < static_cast<std::int32_t>(UIColor::RED) ||
        value > static_cast<std::int32_t>(UIColor::UNKNOWN)) {
      engine::log::Warn("[MMLevel] - [Bind] - '{}' {} holds colour {}; using UNKNOWN",
                        gameObject().name(), field, value);
      color = UIColor::UNKNOWN;
    }
  }
}

void MMLevel::ApplyGameLaw(std::int32_t law) {
  using Groups = MMConfig::DICTIONARY_GAME_LAW;
  GAME_LAW = law;
  // Cleared first so no flag of the previous law survives. The four tests are independent, so a
  // law in two groups sets two flags.
  _isLawTwoMarble = false;
  _isLawOneMarble = false;
  _isLawSpecial = false;
  _isBoss = false;
  const auto key = static_cast<MMConfig::GAMELAW>(law);
  if (Groups::DicTempOneMarble.contains(key)) _isLawOneMarble = true;
  if (Groups::DicTempTwoMarble.contains(key)) _isLawTwoMarble = true;
  if (Groups::DicTempSpecialMarble.contains(key)) _isLawSpecial = true;
  if (Groups::DicTempBoss.contains(key)) _isBoss = true;
}

bool MMLevel::IsBasicColor(UIColor color) {
  return std::find(_dicBasicColorsCheck.begin(), _dicBasicColorsCheck.end(), color) !=
         _dicBasicColorsCheck.end();
}

std::vector<UIColor> MMLevel::_ColorsExist(bool basic) const {
  std::vector<UIColor> found;
  for (const std::vector<UIColor>* list : {&MarblesNumber, &MarblesNumber2}) {
    for (UIColor color : *list) {
      // UNKNOWN is not in the basic table, so a colour replaced on load turns up among the special
      // ones.
      if (IsBasicColor(color) != basic) continue;
      // Searching the result keeps first-seen order: chains RED, BLUE, RED and BLUE, GREEN give
      // RED, BLUE, GREEN.
      if (std::find(found.begin(), found.end(), color) == found.end()) found.push_back(color);
    }
  }
  return found;
}

std::vector<UIColor> MMLevel::GetBasicColorExist() const {
  return _ColorsExist(true);
}

std::vector<UIColor> MMLevel::GetSpecialColorsExist() const {
  return _ColorsExist(false);
}

}  // namespace ZOLT::MARBLE
