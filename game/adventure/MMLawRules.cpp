/*
 * Pure functions over law numbers, with no state beyond two constant tables. The range tests sort
 * a law into one-colour, two-colour or special; the colour lookups, the target rounding and the
 * boss thresholds then work on plain integers. A number outside the enumeration is accepted and
 * gives a fallback result, so a caller that must tell it apart tests the range first.
 */
#include "game/adventure/MMLawRules.h"

namespace ZOLT::MARBLE {

namespace {

using C = MARMarbleColor;

// The two-colour laws in enumeration order, from RED_BLUE_LAW (10) on.
constexpr std::array<std::array<C, 2>, 21> kPairs = {{
    {C::Red, C::Blue},      {C::Red, C::Green},     {C::Red, C::Yellow},    {C::Red, C::Orange},
    {C::Red, C::Indigo},    {C::Red, C::Violet},    {C::Blue, C::Green},    {C::Blue, C::Yellow},
    {C::Blue, C::Orange},   {C::Blue, C::Indigo},   {C::Blue, C::Violet},   {C::Green, C::Yellow},
    {C::Green, C::Orange},  {C::Green, C::Indigo},  {C::Green, C::Violet},  {C::Yellow, C::Orange},
    {C::Yellow, C::Indigo}, {C::Yellow, C::Violet}, {C::Orange, C::Indigo}, {C::Orange, C::Violet},
    {C::Indigo, C::Violet},
}};

// Indexed by the law number itself, so the order must follow the enumeration: 0 gives DEFAUL_LAW,
// 10 RED_BLUE_LAW and 31 SCORE_BOSS_LAW.
constexpr std::array<const char*, 32> kNames = {
    "DEFAUL_LAW",        "RED_LAW",           "BLUE_LAW",          "GREEN_LAW",
    "YELLOW_LAW",        "INDIGO_LAW",        "ORANGE_LAW",        "VIOLET_LAW",
    "TIME_LAW",          "SCORE_LAW",         "RED_BLUE_LAW",      "RED_GREEN_LAW",
    "RED_YELLOW_LAW",    "RED_ORANGE_LAW",    "RED_INDIGO_LAW",    "RED_VIOLET_LAW",
    "BLUE_GREEN_LAW",    "BLUE_YELLOW_LAW",   "BLUE_ORANGE_LAW",   "BLUE_INDIGO_LAW",
    "BLUE_VIOLET_LAW",   "GREEN_YELLOW_LAW",  "GREEN_ORANGE_LAW",  "GREEN_INDIGO_LAW",
    "GREEN_VIOLET_LAW",  "YELLOW_ORANGE_LAW", "YELLOW_INDIGO_LAW", "YELLOW_VIOLET_LAW",
    "ORANGE_INDIGO_LAW", "ORANGE_VIOLET_LAW", "INDIGO_VIOLET_LAW", "SCORE_BOSS_LAW",
};

constexpr std::int32_t kFirstPair = static_cast<std::int32_t>(MMConfig::GAMELAW::RED_BLUE_LAW);
constexpr std::int32_t kLastPair = static_cast<std::int32_t>(MMConfig::GAMELAW::INDIGO_VIOLET_LAW);

}  // namespace

bool MMLawRules::IsOneColourLaw(std::int32_t law) {
  return law >= 1 && law <= 7;
}

bool MMLawRules::IsTwoColourLaw(std::int32_t law) {
  return law >= kFirstPair && law <= kLastPair;
}

bool MMLawRules::IsSpecialLaw(std::int32_t law) {
  return law == static_cast<std::int32_t>(GAMELAW::TIME_LAW) ||
         law == static_cast<std::int32_t>(GAMELAW::SCORE_LAW) ||
         law == static_cast<std::int32_t>(GAMELAW::SCORE_BOSS_LAW);
}

MARMarbleColor MMLawRules::OneColour(std::int32_t law) {
  switch (static_cast<GAMELAW>(law)) {
    case GAMELAW::RED_LAW:
      return C::Red;
    case GAMELAW::BLUE_LAW:
      return C::Blue;
    case GAMELAW::GREEN_LAW:
      return C::Green;
    case GAMELAW::YELLOW_LAW:
      return C::Yellow;
    case GAMELAW::INDIGO_LAW:
      return C::Indigo;
    case GAMELAW::ORANGE_LAW:
      return C::Orange;
    // VIOLET_LAW has no case of its own and lands here together with every number that is not a
    // one-colour law.
    default:
      return C::Violet;
  }
}

std::array<MARMarbleColor, 2> MMLawRules::TwoColours(std::int32_t law) {
  if (!IsTwoColourLaw(law)) return {C::Unknown, C::Unknown};
  // The first pair sits at index 0, so law 16 (BLUE_GREEN_LAW) reads entry 6, Blue and Green.
  return kPairs[static_cast<std::size_t>(law - kFirstPair)];
}

std::int32_t MMLawRules::TwoColourTarget(std::int32_t total, std::int32_t numberTwoMarble) {
  const std::int64_t tenths = numberTwoMarble == 3   ? 12
                              : numberTwoMarble == 2 ? 11
                              : numberTwoMarble == 1 ? 10
                                                     : 9;
  // Widened to 64 bits before multiplying, so a large total cannot overflow. With 45 marbles and
  // factor 11 this is 495: whole 49, rest 5.
  const std::int64_t scaled = static_cast<std::int64_t>(total) * tenths;
  std::int64_t whole = scaled / 10;
  std::int64_t rest = scaled % 10;
  if (rest < 0) {  // truncation went toward zero: step down to the floor
    rest += 10;
    whole -= 1;
  }
  // A rest of 5 is an exact half and goes to the even neighbour: 49.5 becomes 50, while 60.5 stays
  // at 60.
  if (rest > 5 || (rest == 5 && whole % 2 != 0)) whole += 1;
  return static_cast<std::int32_t>(whole);
}

MMLawRules::BossStep MMLawRules::BossStepFor(std::int32_t score, std::int32_t scoreLaw) {
  // 64-bit copies keep 4 * L from overflowing. The tests below must stay in rising order, since
  // each relies on the earlier ones having failed. For L = 10 the limits are 3, 5, 6 and 10, so a
  // score of 5 walks and 6 is angry.
  const std::int64_t L = scoreLaw;
  const std::int64_t s = score;
  if (s < 2 * L / 6) return BossStep::Move;
  if (s < 3 * L / 6) return BossStep::Tho;
  if (s < 4 * L / 6) return BossStep::Move;
  if (s < L) return BossStep::Angry;
  return BossStep::Die;
}

std::string MMLawRules::Name(std::int32_t law) {
  if (law < 0 || law >= static_cast<std::int32_t>(kNames.size())) return "UNKNOWN_LAW";
  return kNames[static_cast<std::size_t>(law)];
}

}  // namespace ZOLT::MARBLE
