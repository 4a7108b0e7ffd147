/*
 * Runs ConvexPieces over a table of outlines and checks the pieces by count, size, convexity,
 * winding and total area. The area ties it together: pieces that overlap or leave a gap would
 * change the sum even when each one is valid. Degenerate outlines must give no pieces, so for them
 * the inner loop does not run and the area stays 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/ConvexDecomposition.h"

namespace engine {
namespace {

TEST(PhysicsConvexPieces, SplitsOutlinesIntoSmallConvexPiecesKeepingTheArea) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vec2> twelveGon, star;
  for (int i = 0; i < 12; ++i) twelveGon.push_back({std::cos(i * kPi / 6), std::sin(i * kPi / 6)});
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? 0.4f : 1.0f;
    // Ten triangles of area 0.5 * 1 * 0.4 * sin(36°) meet at the centre, which gives the 2 sin(kPi
    // / 5) expected below, about 1.176.
    star.push_back({r * std::cos(i * kPi / 5), r * std::sin(i * kPi / 5)});
  }
  struct Case {
    const char* what;
    std::vector<Vec2> outline;
    std::size_t maxVertices;
    int pieces;  // -1: more than one
    float area;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 8, 1, 1.0f},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 8, 1, 1.0f},
      {"square as triangles", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 3, 2, 1.0f},
      {"repeated and closing points", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 8, 1, 1.0f},
      {"collinear point on an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 8, 1, 1.0f},
      {"points that are not numbers are dropped",
       {{0, 0}, {1, 0}, {nan, 3}, {1, 1}, {0, 1}},
       8,
       1,
       1.0f},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 8, -1, 3.0f},
      {"twelve-sided", twelveGon, 8, 2, 3.0f},
      {"star", star, 8, -1, 2.0f * std::sin(kPi / 5)},
      {"all collinear", {{0, 0}, {1, 0}, {2, 0}}, 8, 0, 0.0f},
      {"too small", {{0, 0}, {1e-3f, 0}, {0, 1e-3f}}, 8, 0, 0.0f},
      {"two points", {{0, 0}, {1, 1}}, 8, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pieces = ConvexPieces(c.outline, c.maxVertices, 0.005f, 1e-5f);
    if (c.pieces >= 0) {
      EXPECT_EQ(pieces.size(), static_cast<std::size_t>(c.pieces));
    } else {
      EXPECT_GT(pieces.size(), 1u);
    }
    float area = 0.0f;
    for (const auto& p : pieces) {
      EXPECT_GE(p.size(), 3u);
      EXPECT_LE(p.size(), c.maxVertices);
      // A hull drops reflex and collinear points, so an equal count means that every vertex is a
      // true corner.
      EXPECT_EQ(ConvexHull(p).size(), p.size());  // strictly convex
      EXPECT_GT(SignedArea2(p), 0.0f);            // counter-clockwise
      // SignedArea2 is twice the area, hence the halving: a unit square gives 2 and adds 1.
      area += SignedArea2(p) / 2.0f;
    }
    EXPECT_NEAR(area, c.area, 1e-4f);
  }
}

}  // namespace
}  // namespace engine
