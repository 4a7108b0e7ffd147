/*
 * Checks the table that holds the tracks and draws the colour of each new marble. Draws take their
 * randomness from the engine, so the statistical tests build an engine with a fixed seed before
 * they draw and get the same counts on every run. They draw many marbles, count the colours and
 * compare the counts with the expected shares.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "game/data/MARTable.h"

namespace ZOLT::MARBLE {
namespace {

using C = MARMarbleColor;

std::vector<MARMarble> Records(const std::vector<C>& colors) {
  std::vector<MARMarble> records;
  for (C color : colors) records.emplace_back(color);
  return records;
}

constexpr int kDraws = 10000;

// Pearson's chi-square of the draws against the expected probabilities.
double ChiSquare(const std::map<C, int>& counts, const std::map<C, double>& expected) {
  double chi = 0.0;
  for (const auto& [color, p] : expected) {
    const double e = p * kDraws;
    const auto it = counts.find(color);
    const double o = it == counts.end() ? 0.0 : it->second;
    chi += (o - e) * (o - e) / e;
  }
  return chi;
}

std::map<C, int> Draw(const MARTable& table) {
  std::map<C, int> counts;
  for (int k = 0; k < kDraws; ++k) ++counts[table.GenerateNewMarble().ColorIndex()];
  return counts;
}

TEST(MARTable, AddCollectionCopiesAndResetEmpties) {
  MARTable table;
  const std::vector<MARMarble> first = Records({C::Red, C::Blue});
  table.AddCollection(first);
  table.AddCollection(Records({C::Green}));
  ASSERT_EQ(table.Size(), 2);
  // Equality includes the marble numbers, so the stored copies must keep the numbers of the
  // originals.
  EXPECT_EQ(table.ListCollections()[0].ListMarbles(), first);
  EXPECT_EQ(table.ListCollections()[1].Size(), 1);
  table.Reset();
  EXPECT_EQ(table.Size(), 0);
}

TEST(MARTable, ColourOnTwoTracksIsTwiceAsLikely) {
  engine::Engine engine(engine::Engine::Options{42, "", ""});
  MARTable table;
  table.AddCollection(Records({C::Red, C::Blue}));
  table.AddCollection(Records({C::Red}));
  // Red is on two tracks and Blue on one, so about 6667 of the 10000 draws should be Red and 3333
  // Blue.
  const auto counts = Draw(table);
  EXPECT_EQ(counts.size(), 2u);
  // 10.83 is the chi-square bound for one degree of freedom at p = 0.001.
  EXPECT_LT(ChiSquare(counts, {{C::Red, 2.0 / 3.0}, {C::Blue, 1.0 / 3.0}}), 10.83);
}

TEST(MARTable, NoBasicColourOnTheTracksDrawsTheSevenBasics) {
  engine::Engine engine(engine::Engine::Options{7, "", ""});
  const std::map<C, double> uniform = {
      {C::Red, 1.0 / 7},  {C::Orange, 1.0 / 7}, {C::Yellow, 1.0 / 7}, {C::Green, 1.0 / 7},
      {C::Blue, 1.0 / 7}, {C::Indigo, 1.0 / 7}, {C::Violet, 1.0 / 7}};
  MARTable empty;
  MARTable specials;
  specials.AddCollection(Records({C::Boom, C::Destroy, C::UniColor}));
  specials.AddCollection({});
  for (const MARTable* table : {&empty, &specials}) {
    const auto counts = Draw(*table);
    EXPECT_EQ(counts.size(), 7u);
    // 22.46 is the chi-square bound for six degrees of freedom at p = 0.001.
    EXPECT_LT(ChiSquare(counts, uniform), 22.46);
  }
}

TEST(MARTable, DrawsFollowTheEngineSeed) {
  // Each call builds its own engine and destroys it on return, so every sequence starts from the
  // beginning of its seed.
  const auto sequence = [](std::uint64_t seed) {
    engine::Engine engine(engine::Engine::Options{seed, "", ""});
    MARTable table;
    table.AddCollection(Records({C::Red, C::Blue, C::Green, C::Yellow}));
    std::vector<C> colors;
    for (int k = 0; k < 50; ++k) colors.push_back(table.GenerateNewMarble().ColorIndex());
    return colors;
  };
  EXPECT_EQ(sequence(3), sequence(3));
  EXPECT_NE(sequence(3), sequence(4));
}

TEST(MARTable, GenerateNewMarbleOfAColourTakesANewNumber) {
  MARTable table;
  const MARMarble a = table.GenerateNewMarble(C::Boom);
  const MARMarble b = table.GenerateNewMarble(C::Boom);
  EXPECT_EQ(a.ColorIndex(), C::Boom);
  EXPECT_EQ(b.Index(), a.Index() + 1);
}

}  // namespace
}  // namespace ZOLT::MARBLE
