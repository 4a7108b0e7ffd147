#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/MMLabelPlacement.h"

namespace ZOLT::MARBLE {
namespace {

using engine::Vec2;

TEST(MMLabelPlacementTest, LabelsKeepApartAndOffTheShooter) {
  const Vec2 half{1.0f, 0.25f};  // every label here is 2 wide and 0.5 tall
  constexpr float kGap = 0.1f;
  const LabelKeepOut none{};
  const LabelKeepOut shooter{{0.0f, 0.0f}, 1.0f};
  struct Case {
    const char* what;
    Vec2 wanted;
    std::vector<Vec2> shown;  // centres of the labels already up
    LabelKeepOut keepOut;
    LabelArea area;
    Vec2 expected;
  };
  const Case cases[] = {
      {"clear of a label beside it", {0, 0}, {{2.2f, 0}}, none, {}, {0, 0}},
      {"on a label: goes under it", {0, 0}, {{0, 0}}, none, {}, {0, -0.6f}},
      {"mostly above a label: goes over it", {0.3f, 0.2f}, {{0, 0}}, none, {}, {0.3f, 0.6f}},
      {"under a stack of two: over the first", {0, 0}, {{0, 0}, {0, -0.6f}}, none, {}, {0, 0.6f}},
      {"over a label but no room above it", {0, 0.2f}, {{0, 0}}, none, {-10, 0.7f}, {0, -0.6f}},
      {"on the shooter: the nearer side", {0, 0.5f}, {}, shooter, {}, {0, 1.35f}},
      // The box's corner region: 0.5 from the disc's centre sideways leaves a chord of
      // sqrt(1.1^2 - 0.5^2) above and below.
      {"at the shooter's edge", {1.5f, 0}, {}, shooter, {}, {1.5f, -1.229796f}},
      {"just past the shooter", {2.2f, 0}, {}, shooter, {}, {2.2f, 0}},
      {"off the shooter and the label under it",
       {0, -0.2f},
       {{0, -1.45f}},
       shooter,
       {},
       {0, 1.35f}},
      // Nowhere is clear of both: the shooter wins over the label.
      {"crowded: overlaps the label, not the shooter",
       {0, -0.2f},
       {{0, -1.45f}},
       shooter,
       {-2.0f, 1.0f},
       {0, -1.35f}},
      {"no room off the shooter: stays", {0, -0.2f}, {}, shooter, {-1.5f, 1.5f}, {0, -0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LabelBox> shown;
    for (const Vec2 at : c.shown) shown.push_back({at, half});
    const Vec2 got = PlaceLabel({c.wanted, half}, shown, c.keepOut, c.area, kGap);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
