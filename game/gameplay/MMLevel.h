#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class BezierPath;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The level record a game scene is built from. Lives on a map template: the template sets
/// the track curves and the shooter position; the level catalogue fills the colour lists and
/// the law fields when a level is chosen. Fields are public because the catalogue writes them
/// and the game controllers read them directly.
///
/// Template fields: "Paths", "Paths2" (ids of objects with a BezierPath), "MarblesNumber",
/// "MarblesNumber2" (lists of UIColor numbers), "Shooter" (id of an object), "GAME_LAW" and the
/// law values under their field names. On load the four law flags are derived from GAME_LAW,
/// and colour numbers outside UIColor become UNKNOWN.
class MMLevel final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// The distinct basic colours of MarblesNumber then MarblesNumber2, in order of first
  /// occurrence.
  std::vector<UIColor> GetBasicColorExist() const;
  /// The same walk, keeping the distinct colours that are not basic.
  std::vector<UIColor> GetSpecialColorsExist() const;

  /// Sets GAME_LAW and, together with it, the four group flags: all false, then each true when
  /// the law is in its group of MMConfig::DICTIONARY_GAME_LAW. Any value is accepted; one in no
  /// group leaves every flag false.
  void ApplyGameLaw(std::int32_t law);

  /// RED .. VIOLET.
  static bool IsBasicColor(UIColor color);

  /// The first track (always present in prepared content).
  engine::BezierPath* Paths = nullptr;
  /// The second track; null on a one-track level.
  engine::BezierPath* Paths2 = nullptr;
  /// The first track's chain, front marble (nearest the hole) first.
  std::vector<UIColor> MarblesNumber;
  /// The second track's chain, front first; empty on a one-track level.
  std::vector<UIColor> MarblesNumber2;
  /// Where the shooter stands.
  engine::Transform* Shooter = nullptr;
  /// The level's law, a MMConfig::GAMELAW number.
  std::int32_t GAME_LAW = 0;
  bool _isLawTwoMarble = false;
  bool _isLawOneMarble = false;
  bool _isLawSpecial = false;
  bool _isBoss = false;
  /// Selects the factor of a two-colour law's target (3, 2, 1, other).
  std::int32_t _intNumberTwoMarble = 0;
  /// Time limit of TIME_LAW, seconds.
  float _fltimeLaw = 0.0f;
  /// Score goal of SCORE_BOSS_LAW.
  std::int32_t _intScoreLaw = 0;
  /// Gold for the first win of the level.
  std::int32_t _bonusGold = 0;

 private:
  std::vector<UIColor> _ColorsExist(bool basic) const;
  void _SanitiseColors(std::vector<UIColor>& colors, const char* field);

  static constexpr std::array<UIColor, 7> _dicBasicColorsCheck = {
      UIColor::INDIGO, UIColor::ORANGE, UIColor::VIOLET, UIColor::RED,
      UIColor::YELLOW, UIColor::GREEN,  UIColor::BLUE};
};

}  // namespace ZOLT::MARBLE
