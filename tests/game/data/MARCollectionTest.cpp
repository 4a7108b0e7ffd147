/*
 * Checks how a marble list takes in a new marble, which marbles it reports as exploding, and how
 * it finds, removes and lists its records. Insert picks its neighbours by record, not by position,
 * so the tests keep the vector from which they built the collection. The table tests turn the
 * returned groups into positions in the list after the insertion. Reported marbles are not taken
 * out: they still stand in the list when colours and positions are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/MARCollection.h"

namespace ZOLT::MARBLE {
namespace {

using C = MARMarbleColor;
using Positions = std::vector<std::vector<int>>;

// Each call numbers its marbles afresh, so a second call with the same colours gives records equal
// to none of the first. A test that names neighbours has to keep the result.
std::vector<MARMarble> Records(const std::vector<C>& colors) {
  std::vector<MARMarble> records;
  for (C color : colors) records.emplace_back(color);
  return records;
}

std::vector<C> Colors(const MARCollection& collection) {
  std::vector<C> colors;
  for (const MARMarble& m : collection.ListMarbles()) colors.push_back(m.ColorIndex());
  return colors;
}

// Each group as the positions of its records in the collection, in group order.
Positions PositionsOf(const MARCollection& collection, const MARCollection::Groups& groups) {
  Positions positions;
  for (const auto& group : groups) {
    positions.emplace_back();
    for (const MARMarble& m : group) positions.back().push_back(collection.FindListIndex(m));
  }
  return positions;
}

constexpr C R = C::Red, G = C::Green, B = C::Blue, Y = C::Yellow, U = C::UniColor, X = C::Unknown,
            D = C::Destroy;

// Layer 0 is the run of one colour around the new marble and needs three. A later layer joins the
// two runs that meet once the earlier layers are gone: they need one colour, three marbles
// together and at least one on either side. In "three layers" the new R gives 3, 4, 5; then G at
// 1, 2 meets G at 6; then B at 0 meets B at 7, 8. In the first row G at 2 and 6 are only two, so
// the five B outside are not reached.
TEST(MARCollection, InsertCascadeTable) {
  struct Case {
    std::string name;
    std::vector<C> track;
    C inserted;
    // Positions in `track` before the insertion. Two different values put the marble between them,
    // whatever their order; equal values mean a single neighbour, and `side` then puts the marble
    // before it (Front) or behind it (Tail).
    int i1, i2;
    MARSide side;
    std::vector<C> after;
    Positions groups;
  };
  const Case cases[] = {
      {"one group, next layer too small",
       {B, B, G, R, R, G, B, B, B},
       R,
       3,
       4,
       MARSide::Front,
       {B, B, G, R, R, R, G, B, B, B},
       {{3, 4, 5}}},
      {"three layers",
       {B, G, G, R, R, G, B, B},
       R,
       3,
       4,
       MARSide::Front,
       {B, G, G, R, R, R, G, B, B},
       {{3, 4, 5}, {1, 2, 6}, {0, 7, 8}}},
      {"neighbours given behind-first",
       {B, G, G, R, R, G, B, B},
       R,
       4,
       3,
       MARSide::Tail,
       {B, G, G, R, R, R, G, B, B},
       {{3, 4, 5}, {1, 2, 6}, {0, 7, 8}}},
      {"group at the very front", {R, R, G}, R, 0, 0, MARSide::Front, {R, R, R, G}, {{0, 1, 2}}},
      {"group at the very rear", {G, R, R}, R, 2, 2, MARSide::Tail, {G, R, R, R}, {{1, 2, 3}}},
      {"behind a single neighbour",
       {B, R, R, B},
       R,
       2,
       2,
       MARSide::Tail,
       {B, R, R, R, B},
       {{1, 2, 3}}},
      {"in front of a single neighbour",
       {B, R, R, B},
       R,
       1,
       1,
       MARSide::Front,
       {B, R, R, R, B},
       {{1, 2, 3}}},
      {"long run",
       {G, R, R, R, R, G},
       R,
       2,
       3,
       MARSide::Front,
       {G, R, R, R, R, R, G},
       {{1, 2, 3, 4, 5}}},
      {"a side with one record reaches layer 1",
       {G, R, R, G, G},
       R,
       1,
       2,
       MARSide::Front,
       {G, R, R, R, G, G},
       {{1, 2, 3}, {0, 4, 5}}},
      {"a side with no records stops after layer 0",
       {R, R, G, G, G},
       R,
       0,
       0,
       MARSide::Front,
       {R, R, R, G, G, G},
       {{0, 1, 2}}},
      {"next runs differ in colour",
       {G, R, R, B, B, B},
       R,
       1,
       2,
       MARSide::Front,
       {G, R, R, R, B, B, B},
       {{1, 2, 3}}},
      {"Unknown runs never explode",
       {X, R, R, X, X},
       R,
       1,
       2,
       MARSide::Front,
       {X, R, R, R, X, X},
       {{1, 2, 3}}},
      {"three Unknown make no group", {X, X}, X, 0, 1, MARSide::Front, {X, X, X}, {}},
      {"two of a colour make no group", {R, G}, R, 0, 0, MARSide::Front, {R, R, G}, {}},
      {"UniColor between Reds is plain colour", {R, R}, U, 0, 1, MARSide::Front, {R, U, R}, {}},
      {"UniColor run", {U, U, G}, U, 1, 1, MARSide::Tail, {U, U, U, G}, {{0, 1, 2}}},
      {"no match", {R, B}, G, 0, 1, MARSide::Front, {R, G, B}, {}},
      {"Destroy between two records goes in plainly",
       {R, G},
       D,
       0,
       1,
       MARSide::Front,
       {R, D, G},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MARMarble> records = Records(c.track);
    MARCollection collection(records);
    const MARMarble inserted(c.inserted);
    const auto groups = collection.Insert(inserted, records[c.i1], records[c.i2], c.side, false);
    EXPECT_EQ(Colors(collection), c.after);
    EXPECT_EQ(PositionsOf(collection, groups), c.groups);
    for (const auto& group : groups) {
      for (const MARMarble& m : group) EXPECT_EQ(m.ColorIndex(), group.front().ColorIndex());
    }
  }
}

// An empty result alone does not prove a refusal, because a marble that goes in without a match
// also returns no groups. Comparing the list with the original records is what tells the two
// apart.
TEST(MARCollection, InsertRefusalsLeaveTheListAlone) {
  const std::vector<MARMarble> records = Records({R, R, G, R, R});
  const MARMarble stranger(R);
  struct Case {
    std::string name;
    MARMarble inserted, side1, side2;
  };
  const Case cases[] = {
      {"neighbours two apart", MARMarble(R), records[1], records[3]},
      {"first neighbour missing", MARMarble(R), stranger, records[0]},
      {"second neighbour missing", MARMarble(R), records[0], stranger},
      {"record already there", records[1], records[0], records[0]},
      {"unnumbered neighbour", MARMarble(R), records[0], MARMarble()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MARCollection collection(records);
    EXPECT_TRUE(collection.Insert(c.inserted, c.side1, c.side2, MARSide::Tail, false).empty());
    EXPECT_EQ(collection.ListMarbles(), records);
  }
}

// The last argument set to true turns away a plain colour even where it would complete three.
// Without it, R between R and R goes in and forms a group.
TEST(MARCollection, InsertCompleteKeepsAnOrdinaryRecordOut) {
  const std::vector<MARMarble> records = Records({R, R});
  MARCollection collection(records);
  EXPECT_TRUE(
      collection.Insert(MARMarble(R), records[0], records[1], MARSide::Front, true).empty());
  EXPECT_EQ(collection.ListMarbles(), records);
}

// The first group is the Destroy followed by its target, so its positions can run downwards:
// behind record 0 the Destroy stands at 1 and gives {1, 0}. The gap left by the pair then follows
// the usual rule of three. In the row with Y at both ends the pair at 4 and 3 goes, R at 1, 2
// meets R at 5, 6, and the two Y left are too few.
TEST(MARCollection, DestroyPairsWithItsNeighbour) {
  struct Case {
    std::string name;
    std::vector<C> track;
    int target;
    MARSide side;
    std::vector<C> after;
    Positions groups;  // group 0 is always [Destroy, target]
  };
  const Case cases[] = {
      {"at the first record, in front", {R, G, B}, 0, MARSide::Front, {D, R, G, B}, {{0, 1}}},
      {"at the first record, behind", {R, G, B}, 0, MARSide::Tail, {R, D, G, B}, {{1, 0}}},
      {"at the last record", {R, G, B}, 2, MARSide::Tail, {R, G, B, D}, {{3, 2}}},
      {"gap closes on different colours", {R, G, B}, 1, MARSide::Front, {R, D, G, B}, {{1, 2}}},
      {"gap closes on one colour",
       {Y, R, R, G, R, R, Y},
       3,
       MARSide::Tail,
       {Y, R, R, G, D, R, R, Y},
       {{4, 3}, {1, 2, 5, 6}}},
      {"gap closes on two records only", {R, G, R}, 1, MARSide::Front, {R, D, G, R}, {{1, 2}}},
      {"even with insertComplete set", {R, G, B}, 1, MARSide::Tail, {R, G, D, B}, {{2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MARMarble> records = Records(c.track);
    MARCollection collection(records);
    const MARMarble destroy(D);
    // The flag hangs on the row's name, so the two strings must stay equal.
    const bool insertComplete = c.name == "even with insertComplete set";
    const auto groups =
        collection.Insert(destroy, records[c.target], records[c.target], c.side, insertComplete);
    EXPECT_EQ(Colors(collection), c.after);
    // ASSERT leaves the whole test on failure, so groups[0] is not read from an empty result.
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0], (MARCollection::Group{destroy, records[c.target]}));
    EXPECT_EQ(PositionsOf(collection, groups), c.groups);
  }
}

// A group lists its starting place, then the marbles towards the rear, then those towards the
// front, nearest first. With one neighbour at 4 the start is 4 in both rows: the Boom itself when
// it goes in front, the neighbour when it goes behind. Three marbles on each side make seven.
// Between two neighbours the Boom at 5 is the start, with two behind and three in front. Near an
// end the group is shorter.
TEST(MARCollection, BoomTakesTheRecordsAroundIt) {
  struct Case {
    std::string name;
    int size, i1, i2;
    MARSide side;
    std::vector<int> group;  // positions after the insertion; the Boom's own position is `boom`
    int boom;
  };
  const Case cases[] = {
      {"between neighbours", 10, 4, 5, MARSide::Front, {5, 6, 7, 4, 3, 2}, 5},
      {"between neighbours, reversed", 10, 5, 4, MARSide::Front, {5, 6, 7, 4, 3, 2}, 5},
      {"in front of one", 10, 4, 4, MARSide::Front, {4, 5, 6, 7, 3, 2, 1}, 4},
      {"behind one", 10, 4, 4, MARSide::Tail, {4, 5, 6, 7, 3, 2, 1}, 5},
      {"at the front of a short track", 2, 0, 0, MARSide::Front, {0, 1, 2}, 0},
      {"between the only two", 2, 0, 1, MARSide::Tail, {1, 2, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One colour everywhere also shows that Insert does not follow the gap after a Boom. In the
    // first row 2 to 7 are taken and the Reds at 0, 1 and 8, 9, 10 would meet, yet only one group
    // comes back.
    const std::vector<MARMarble> records = Records(std::vector<C>(c.size, R));
    MARCollection collection(records);
    const MARMarble boom(C::Boom);
    const auto groups = collection.Insert(boom, records[c.i1], records[c.i2], c.side, false);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(collection.FindListIndex(boom), c.boom);
    EXPECT_EQ(PositionsOf(collection, groups)[0], c.group);
  }
}

TEST(MARCollection, ExplosionExtensionAfterBoom) {
  // G R R [B Y B] R G G: the run's gap closes on Reds, then on Greens.
  const std::vector<MARMarble> records = Records({G, R, R, B, Y, B, R, G, G});
  const MARCollection collection(records);
  const MARCollection::Group run = {records[4], records[5], records[3]};  // any order
  const auto groups = collection.ExplosionExtension(run);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0], run);
  EXPECT_EQ(PositionsOf(collection, groups), (Positions{{4, 5, 3}, {1, 2, 6}, {0, 7, 8}}));
  EXPECT_EQ(collection.ListMarbles(), records);  // it only reads
}

// No groups at all means that the list was refused; an accepted list comes back as the first group
// even if nothing follows. For the Y at 6, B at 3, 4, 5 meets B at 7 and adds a group of four;
// then G at 2 faces R at 8 and the search ends.
TEST(MARCollection, ExplosionExtensionEdges) {
  const std::vector<MARMarble> records = Records({R, R, G, B, B, B, Y, B, R});
  const MARCollection collection(records);
  const MARMarble stranger(B);
  struct Case {
    std::string name;
    MARCollection::Group list;
    std::size_t groups;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"hole at 6", {records[4], records[5], records[7]}, 0},
      {"record missing", {records[3], stranger}, 0},
      {"record twice", {records[3], records[3]}, 0},
      {"at the front: no gap to close", {records[0], records[1]}, 1},
      {"at the rear: no gap to close", {records[7], records[8]}, 1},
      {"gap closes on different colours", {records[3], records[4], records[5]}, 1},
      {"single record, different colours around", {records[2]}, 1},
      {"gap closes on one colour", {records[6]}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto groups = collection.ExplosionExtension(c.list);
    ASSERT_EQ(groups.size(), c.groups);
    if (!groups.empty()) {
      EXPECT_EQ(groups[0], c.list);
    }
  }
}

TEST(MARCollection, FindRemoveReset) {
  const std::vector<MARMarble> records = Records({R, G, B});
  MARCollection collection(records);
  EXPECT_EQ(collection.Size(), 3);
  EXPECT_EQ(collection.FindListIndex(records[2]), 2);
  EXPECT_EQ(collection.FindListIndex(MARMarble(B)), -1);
  EXPECT_TRUE(collection.Remove(records[1]));
  EXPECT_FALSE(collection.Remove(records[1]));
  EXPECT_EQ(Colors(collection), (std::vector<C>{R, B}));
  collection.Reset();
  EXPECT_EQ(collection.Size(), 0);
}

TEST(MARCollection, GetMarbleColorExistSkipsSpecialColours) {
  const MARCollection collection(Records({B, C::Boom, R, B, U, D, X, G, R}));
  const MARCollection::ColorList colors = collection.GetMarbleColorExist();
  // Each colour is listed once, in the order in which it is first met from the front.
  EXPECT_EQ(std::vector<C>(colors.begin(), colors.end()), (std::vector<C>{B, R, G}));
  EXPECT_TRUE(colors.Contains(R));
  EXPECT_FALSE(colors.Contains(C::Boom));
  EXPECT_TRUE(MARCollection(Records({C::Boom, D, U, X})).GetMarbleColorExist().empty());
}

}  // namespace
}  // namespace ZOLT::MARBLE
