/*
 * Fills the panel that explains a level's goal and holds the game still until the player begins.
 * Awake stops the clock, hooks up the button, looks up the level data and hides the optional
 * pictures. Start finds the controller and calls _FillLaw, which shows only the parts the level's
 * law needs. _BtnBegin sets time running again and closes the panel.
 */
#include "game/adventure/MMHowPlayAdventure.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMLawRules.h"
#include "game/adventure/MMMarbleUI.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/UIConvert.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {

using GAMELAW = MMConfig::GAMELAW;

constexpr const char* kClearMarbles = "Clear marble balls to complete.";

void SetActive(engine::GameObject* obj, bool on) {
  if (obj != nullptr) obj->SetActive(on);
}
// Takes components and switches their whole object. A GameObject pointer still picks the plain
// overload above, which wins over an equally good template.
template <typename C>
void SetActive(C* component, bool on) {
  if (component != nullptr) component->gameObject().SetActive(on);
}

void SetText(engine::ui::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

/// Puts `sprite` on `image` and shows it.
void ShowPicture(engine::ui::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (image == nullptr) return;
  image->SetSprite(sprite);
  image->gameObject().SetActive(true);
}

void ShowMarble(MMMarbleUI* marble, MARMarbleColor color) {
  if (marble == nullptr) return;
  // Level data and the marble picture use different colour types, hence the conversion.
  marble->Color(UIConvert::ConvertColor(color));
  marble->gameObject().SetActive(true);
}

/// A number as the panel writes it: whole numbers without decimals, others in the shortest
/// form that reads back the same (150 -> "150", 60.5 -> "60.5").
std::string NumberText(float value) {
  // The cast is only defined for values that fit, so infinities, NaN and huge numbers go to the
  // general text form. The limit rounds up to 2^63 as a float, which is why the comparison is
  // strict.
  if (std::isfinite(value) && std::nearbyint(value) == value &&
      std::fabs(value) < static_cast<float>(std::numeric_limits<long long>::max())) {
    return std::to_string(static_cast<long long>(value));
  }
  return engine::ShortestText(value);
}

}  // namespace

void MMHowPlayAdventure::Bind(engine::Fields& f) {
  f("_panelHowPlay", _panelHowPlay);
  f("_ObjectBoss", _ObjectBoss);
  f("_imaRed", _imaRed);
  f("_imaBlue", _imaBlue);
  f("_imaYellow", _imaYellow);
  f("_imaGreen", _imaGreen);
  f("_imaOrange", _imaOrange);
  f("_imaIndigo", _imaIndigo);
  f("_imaViolet", _imaViolet);
  f("_imaBoss", _imaBoss);
  f("_imaLaw1", _imaLaw1);
  f("_imaLaw3_1", _imaLaw3_1);
  f("_imaLaw3_2", _imaLaw3_2);
  f("_txtTalkSomeThingLaw", _txtTalkSomeThingLaw);
  f("_txtNumber1Law", _txtNumber1Law);
  f("_txtNumber2Law", _txtNumber2Law);
  f("_marble1", _marble1);
  f("_marble2", _marble2);
  f("controler", controler);
  f("_btnBegin", _btnBegin);
}

// Hiding the pictures here and filling the panel in Start is a fixed order: the other way round
// would wipe out what _FillLaw has shown.
void MMHowPlayAdventure::Awake() {
  if (_btnBegin == nullptr) {
    // Without its button the panel could never be closed: leave time running instead.
    engine::log::Warn(
        "[MMHowPlayAdventure] - [Awake] - '{}' has no Begin button; the level starts at once",
        gameObject().name());
    SetActive(_panelHowPlay, false);
  } else {
    // The stopped clock and the listener belong together, since _BtnBegin is what restores the
    // scale in this class.
    engine().clock().SetTimeScale(0.0f);
    _btnBegin->onClick().AddListener([this] { _BtnBegin(); });
  }
  if (MMLevelManager* levels = MMLevelManager::Instance()) {
    const int stored = MMDataManager::Instance().LevelMain();
    // A stored index outside the adventure levels shows the law of level 0. Without a level
    // manager this lookup is skipped, and _FillLaw has a general text for missing data.
    const int level = stored >= 0 && stored < levels->AdventureLevelsCount() ? stored : 0;
    _currentLvlData = levels->GetAdventureLevelData(level);
  }
  SetActive(_imaLaw1, false);
  SetActive(_imaLaw3_1, false);
  SetActive(_imaLaw3_2, false);
  SetActive(_marble1, false);
  SetActive(_marble2, false);
  SetActive(_ObjectBoss, false);
}

void MMHowPlayAdventure::Start() {
  // A controller set in the scene wins over the current instance. It may still be null afterwards,
  // which _FillLaw handles.
  if (controler == nullptr) controler = MMarbleAdventureController::CurrentAdventureInstance();
  _FillLaw();
}

// The first matching kind of law wins: one colour, then special, then two colours, then the
// general text. A level flagged for one marble whose law is not a one-colour law moves on to the
// later tests.
void MMHowPlayAdventure::_FillLaw() {
  if (_currentLvlData == nullptr) {
    SetText(_txtTalkSomeThingLaw, "Destroy all Marble!");
    return;
  }
  const MMLevel& level = *_currentLvlData;
  const std::int32_t law = level.GAME_LAW;
  // The return type is spelled out so that the sprite member is returned by reference; a deduced
  // type would copy the shared pointer. Colours without a case get the violet picture.
  const auto picture = [this](MARMarbleColor c) -> const std::shared_ptr<engine::Sprite>& {
    switch (c) {
      case MARMarbleColor::Red:
        return _imaRed;
      case MARMarbleColor::Blue:
        return _imaBlue;
      case MARMarbleColor::Green:
        return _imaGreen;
      case MARMarbleColor::Yellow:
        return _imaYellow;
      case MARMarbleColor::Indigo:
        return _imaIndigo;
      case MARMarbleColor::Orange:
        return _imaOrange;
      default:
        return _imaViolet;
    }
  };

  if (level._isLawOneMarble && MMLawRules::IsOneColourLaw(law)) {
    const MARMarbleColor colour = MMLawRules::OneColour(law);
    ShowPicture(_imaLaw1, picture(colour));
    ShowMarble(_marble1, colour);
    SetText(_txtTalkSomeThingLaw, kClearMarbles);
    SetText(_txtNumber1Law, "All.");
  } else if (level._isLawSpecial) {
    // The law is stored as a plain integer, so the enum values are cast for the comparison.
    if (law == static_cast<std::int32_t>(GAMELAW::SCORE_BOSS_LAW)) {
      const std::string target = std::to_string(level._intScoreLaw);
      // A target of 5000 reads "Reach 5000 point to destroy the boss." with "+5000" beside the
      // boss picture; without a boss it is just "Score Law : 5000".
      if (level._isBoss) {
        ShowPicture(_imaLaw1, _imaBoss);
        SetActive(_ObjectBoss, true);
        SetText(_txtTalkSomeThingLaw, "Reach " + target + " point to destroy the boss.");
        SetText(_txtNumber1Law, "+" + target);
      } else {
        SetText(_txtTalkSomeThingLaw, "Score Law : " + target);
      }
    } else if (law == static_cast<std::int32_t>(GAMELAW::TIME_LAW)) {
      // A limit of 60 shows as "TIME LAW: 60" and 60.5 as "TIME LAW: 60.5".
      SetText(_txtTalkSomeThingLaw, "TIME LAW: " + NumberText(level._fltimeLaw));
    }
    // Any other special law keeps the panel as the scene made it.
  } else if (level._isLawTwoMarble) {
    const auto pair = MMLawRules::TwoColours(law);
    ShowPicture(_imaLaw3_1, picture(pair[0]));
    ShowPicture(_imaLaw3_2, picture(pair[1]));
    ShowMarble(_marble1, pair[0]);
    ShowMarble(_marble2, pair[1]);
    // The count comes from the controller, not the level data, and is read once: a later change
    // there does not reach the label. Without a controller the label keeps its scene text, while
    // the pictures and marbles still appear.
    if (controler != nullptr) {
      SetText(_txtNumber2Law, "x" + std::to_string(controler->_numberMarble2Law));
    } else {
      engine::log::Warn(
          "[MMHowPlayAdventure] - [Start] - no adventure controller; no target to show");
    }
    SetText(_txtTalkSomeThingLaw, kClearMarbles);
  } else {
    SetText(_txtTalkSomeThingLaw, "Destroy all Marble!");
  }
}

void MMHowPlayAdventure::_BtnBegin() {
  MMSound::Play(MUSIC::BUTTON);
  // Sets normal speed outright instead of restoring the scale found in Awake.
  engine().clock().SetTimeScale(1.0f);
  SetActive(_panelHowPlay, false);
}

}  // namespace ZOLT::MARBLE
