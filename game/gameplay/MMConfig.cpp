/*
 * Builds the law groups, file name lists and reminder texts once, during static initialisation,
 * and answers the three tuning lookups. The lookups hold their index inside the table or fall back
 * to a last entry, so callers need no range check of their own.
 */
#include "game/gameplay/MMConfig.h"

#include <algorithm>
#include <cstddef>

namespace ZOLT::MARBLE {

namespace {

using GAMELAW = MMConfig::GAMELAW;

// Both ends are included and the enum numbers between them must be consecutive: RED_LAW (1) to
// VIOLET_LAW (7) gives seven entries. A law given a number inside a range joins that group.
std::map<GAMELAW, bool> LawRange(GAMELAW first, GAMELAW last) {
  std::map<GAMELAW, bool> laws;
  for (auto v = static_cast<std::int32_t>(first); v <= static_cast<std::int32_t>(last); ++v) {
    laws.emplace(static_cast<GAMELAW>(v), true);
  }
  return laws;
}

std::vector<std::string> NumberNames(int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(std::to_string(i));
  return names;
}

// Indexes outside the table take the nearest end: with the 11 group-size entries, 14 reads entry
// 10 and -1 reads entry 0.
template <std::size_t N>
int CappedEntry(const std::array<int, N>& table, int index) {
  const int last = static_cast<int>(N) - 1;
  return table[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

}  // namespace

const std::map<GAMELAW, bool> MMConfig::DICTIONARY_GAME_LAW::DicTempOneMarble =
    LawRange(GAMELAW::RED_LAW, GAMELAW::VIOLET_LAW);
const std::map<GAMELAW, bool> MMConfig::DICTIONARY_GAME_LAW::DicTempTwoMarble =
    LawRange(GAMELAW::RED_BLUE_LAW, GAMELAW::INDIGO_VIOLET_LAW);
const std::map<GAMELAW, bool> MMConfig::DICTIONARY_GAME_LAW::DicTempSpecialMarble = {
    {GAMELAW::SCORE_BOSS_LAW, true}, {GAMELAW::SCORE_LAW, true}, {GAMELAW::TIME_LAW, true}};
const std::map<GAMELAW, bool> MMConfig::DICTIONARY_GAME_LAW::DicTempBoss = {
    {GAMELAW::SCORE_BOSS_LAW, true}};

int MMConfig::GAMEPLAY::MarblesCountCoefficient(int groupSize) {
  return CappedEntry(MARBLES_COUNT_COEFFICIENT, groupSize);
}

int MMConfig::GAMEPLAY::ExplosiveCountCoefficient(int place) {
  return CappedEntry(EXPLOSIVE_COUNT_COEFFICIENT, place);
}

// The thresholds must stay in descending order, as the first match wins. With spacing 0.5 and gap
// 3.2, 8 × 0.5 = 4 fails and 6 × 0.5 = 3 holds, so the divisor is 2.
int MMConfig::GAMEPLAY::BouncingDivisor(float gap, float spacing) {
  for (std::size_t i = 0; i < MARBLES_CONNECT_BOUNCING.size(); ++i) {
    if (gap >= static_cast<float>(MARBLES_CONNECT_BOUNCING[i]) * spacing) {
      return MARBLES_SIZE_BOUNCING[i];
    }
  }
  // The divisor table is one entry longer than the thresholds; this extra entry serves gaps below
  // the smallest one.
  return MARBLES_SIZE_BOUNCING.back();
}

const std::vector<std::string> MMConfig::FILE_NAME_UP::ALLFILEUP = {
    "resourcescene",      "menuscene", "loadscene", "tutorialscene",
    "gamesceneadventure", "gamescene", "duplicate", "resourcemap"};
const std::vector<std::string> MMConfig::FILE_NAME_UP::ALLFILEBGUP = NumberNames(0, 4);
const std::vector<std::string> MMConfig::FILE_NAME_UP::ALLFILEMKUP = NumberNames(1, 57);

const std::vector<std::string> MMConfig::NOTIFY::NOTIFY_TXT = {
    "Play Rolla Marble 2 so fun!", "It's been a while, let's solve some levels!",
    "Nothing can stop you now!", "Marble was here, let's fill your free time!",
    "More and more levels, let's try!"};

}  // namespace ZOLT::MARBLE
