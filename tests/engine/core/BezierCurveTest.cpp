#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/BezierCurve.h"
#include "engine/core/Bounds.h"
#include "engine/core/RoadMesh.h"

namespace engine {
namespace {

using Anchor = BezierCurve::Anchor;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Handle length that makes a cubic follow a quarter circle most closely.
constexpr float kCircleHandle = 0.5522847498f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A straight line from the origin to (10, 0, 0) whose handles crowd the parameter toward the
// start, so equal parameter steps are far from equal distances.
BezierCurve SkewedLine() {
  return BezierCurve({{{0, 0, 0}, {}, {0.5f, 0, 0}}, {{10, 0, 0}, {-7, 0, 0}, {}}});
}

// Quarter circle of radius r about the origin from (r, 0) to (0, r).
BezierCurve QuarterCircle(float r) {
  const float h = kCircleHandle * r;
  return BezierCurve({{{r, 0, 0}, {}, {0, h, 0}}, {{0, r, 0}, {h, 0, 0}, {}}});
}

TEST(BezierCurveTest, StraightLineSamplesAreEvenWithExactEnds) {
  const BezierCurve line = SkewedLine();
  EXPECT_NEAR(line.Length(), 10.0f, 1e-4f);
  struct Case {
    float spacing;
    int points;
    float step;
  };
  // The length is cut into round(10 / spacing) equal parts.
  for (const Case c : {Case{1.0f, 11, 1.0f}, Case{3.0f, 4, 10.0f / 3}, Case{0.25f, 41, 0.25f},
                       Case{4.1f, 3, 5.0f}, Case{100.0f, 2, 10.0f}}) {
    SCOPED_TRACE(c.spacing);
    const std::vector<Vec3> pts = line.SampleEvenly(c.spacing);
    ASSERT_EQ(pts.size(), static_cast<std::size_t>(c.points));
    EXPECT_EQ(pts.front(), Vec3(0, 0, 0));
    EXPECT_EQ(pts.back(), Vec3(10, 0, 0));
    for (std::size_t i = 0; i < pts.size(); ++i) {
      ExpectNear(pts[i], {c.step * static_cast<float>(i), 0, 0}, 1e-3f);
    }
  }
}

TEST(BezierCurveTest, QuarterCircleLengthIsQuarterOfCircumference) {
  for (const float r : {1.0f, 5.0f, 120.0f}) {
    EXPECT_NEAR(QuarterCircle(r).Length(), kPi / 2 * r, 1e-3f * r) << r;
  }
}

TEST(BezierCurveTest, EvenSamplesOnCurveAreOrderedAndSpaced) {
  const float r = 5.0f;
  const BezierCurve arc = QuarterCircle(r);
  const std::vector<Vec3> pts = arc.SampleEvenly(0.3f);
  const std::size_t parts = static_cast<std::size_t>(std::round(arc.Length() / 0.3f));
  ASSERT_EQ(pts.size(), parts + 1);
  const float step = arc.Length() / static_cast<float>(parts);
  // The chord of an arc of length s on radius r.
  const float chord = 2 * r * std::sin(step / (2 * r));
  for (std::size_t i = 1; i < pts.size(); ++i) {
    EXPECT_GT(glm::distance(pts[i], pts[0]), glm::distance(pts[i - 1], pts[0])) << i;
    EXPECT_NEAR(glm::distance(pts[i], pts[i - 1]), chord, 2e-3f * step) << i;
    EXPECT_NEAR(glm::length(pts[i]), r, 2e-3f) << i;  // on the circle
  }
}

TEST(BezierCurveTest, EvenSamplesCrossAnchorsOfUnequalSegments) {
  // One short and one long straight segment: the samples must run on across the anchor.
  const BezierCurve curve =
      BezierCurve::FromPoints(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {9, 0, 0}}, false, 1.0f);
  const std::vector<Vec3> pts = curve.SampleEvenly(0.5f);
  ASSERT_EQ(pts.size(), 19u);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    ExpectNear(pts[i], {0.5f * static_cast<float>(i), 0, 0}, 1e-3f);
  }
}

TEST(BezierCurveTest, PointAndTangentOverWholeCurve) {
  const BezierCurve curve =
      BezierCurve::FromPoints(std::vector<Vec3>{{0, 0, 0}, {4, 4, 1}, {8, 0, 2}});
  EXPECT_EQ(curve.SegmentCount(), 2);
  EXPECT_EQ(curve.PointAt(0.0f), Vec3(0, 0, 0));
  ExpectNear(curve.PointAt(0.5f), {4, 4, 1});
  EXPECT_EQ(curve.PointAt(1.0f), Vec3(8, 0, 2));
  // Out-of-range and NaN parameters clamp.
  EXPECT_EQ(curve.PointAt(-3.0f), Vec3(0, 0, 0));
  EXPECT_EQ(curve.PointAt(7.0f), Vec3(8, 0, 2));
  EXPECT_EQ(curve.PointAt(kNaN), Vec3(0, 0, 0));
  // At the middle anchor the handles run along the line from the first to the last point.
  ExpectNear(curve.TangentAt(0.5f), glm::normalize(Vec3{8, 0, 2}));
  ExpectNear(curve.TangentAt(0.0f), glm::normalize(Vec3{4, 4, 1}));

  EXPECT_EQ(SkewedLine().TangentAt(0.3f), Vec3(1, 0, 0));
}

TEST(BezierCurveTest, TangentWithZeroHandlesIsLimitDirection) {
  // No handles at all: the derivative vanishes at both ends.
  const BezierCurve curve({{{0, 0, 0}, {}, {}}, {{0, 3, 0}, {}, {}}});
  ExpectNear(curve.TangentAt(0.0f), {0, 1, 0});
  ExpectNear(curve.TangentAt(1.0f), {0, 1, 0});
  const BezierCurve point({{{2, 2, 2}, {}, {}}, {{2, 2, 2}, {}, {}}});
  EXPECT_EQ(point.TangentAt(0.5f), Vec3(0.0f));
}

TEST(BezierCurveTest, SampleByResolutionHitsAnchors) {
  const std::vector<Vec3> anchors{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}};
  const std::vector<Vec3> pts = BezierCurve::FromPoints(anchors).SampleByResolution(4);
  ASSERT_EQ(pts.size(), 9u);
  EXPECT_EQ(pts[0], anchors[0]);
  EXPECT_EQ(pts[4], anchors[1]);
  EXPECT_EQ(pts[8], anchors[2]);
  // A resolution below one is one point per segment.
  EXPECT_EQ(BezierCurve::FromPoints(anchors).SampleByResolution(-5), anchors);
}

TEST(BezierCurveTest, AutoHandlesFollowTensionAndNeighbourDistances) {
  const std::vector<Vec3> pts{{0, 0, 0}, {3, 0, 0}, {3, 6, 0}};
  const BezierCurve smooth = BezierCurve::FromPoints(pts);
  const Anchor& mid = smooth.anchors()[1];
  // Handles lie along the line from the previous to the next point, each a third of its side.
  const Vec3 dir = glm::normalize(Vec3{3, 6, 0});
  ExpectNear(mid.outHandle, dir * 2.0f);
  ExpectNear(mid.inHandle, -dir * 1.0f);
  ExpectNear(smooth.anchors()[0].outHandle, {1, 0, 0});
  ExpectNear(smooth.anchors()[2].inHandle, {0, -2, 0});

  const BezierCurve half = BezierCurve::FromPoints(pts, false, 0.5f);
  ExpectNear(half.anchors()[1].outHandle, dir * 1.0f);

  // Tension 1 gives the polyline itself.
  const BezierCurve straight = BezierCurve::FromPoints(pts, false, 1.0f);
  EXPECT_NEAR(straight.Length(), 9.0f, 1e-4f);
  for (const Anchor& a : straight.anchors()) {
    EXPECT_EQ(a.inHandle, Vec3(0.0f));
    EXPECT_EQ(a.outHandle, Vec3(0.0f));
  }
  // Out-of-range tension clamps; NaN falls back to Catmull-Rom.
  EXPECT_EQ(BezierCurve::FromPoints(pts, false, 7.0f).anchors(), straight.anchors());
  EXPECT_EQ(BezierCurve::FromPoints(pts, false, kNaN).anchors(), smooth.anchors());
}

TEST(BezierCurveTest, ClosedCurveReturnsToStart) {
  const std::vector<Vec3> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const BezierCurve loop = BezierCurve::FromPoints(square, true, 1.0f);
  EXPECT_TRUE(loop.closed());
  EXPECT_EQ(loop.SegmentCount(), 4);
  EXPECT_NEAR(loop.Length(), 16.0f, 1e-4f);
  const std::vector<Vec3> pts = loop.SampleEvenly(1.0f);
  ASSERT_EQ(pts.size(), 17u);
  EXPECT_EQ(pts.front(), square[0]);
  EXPECT_EQ(pts.back(), square[0]);
  ExpectNear(pts[6], {4, 2, 0}, 1e-3f);

  // Smooth handles at the seam too: the first anchor's handles are opposed.
  const BezierCurve smooth = BezierCurve::FromPoints(square, true);
  const Anchor& seam = smooth.anchors()[0];
  ExpectNear(glm::normalize(seam.outHandle), -glm::normalize(seam.inHandle));
  ExpectNear(glm::normalize(seam.outHandle), glm::normalize(Vec3{4, -4, 0}));
}

TEST(BezierCurveTest, BoundsUseCurveExtremesNotControlPoints) {
  // An arch whose control points reach y = 4 but whose curve peaks at y = 3 (t = 0.5), and
  // one segment that swings below its end points in x.
  const BezierCurve arch({{{0, 0, 0}, {}, {0, 4, 0}}, {{4, 0, 0}, {0, 4, 0}, {}}});
  const Bounds b = arch.GetBounds();
  ExpectNear(b.min, {0, 0, 0});
  ExpectNear(b.max, {4, 3, 0});
  ExpectNear(b.center(), {2, 1.5f, 0});
  ExpectNear(b.size(), {4, 3, 0});
  ExpectNear(b.extents(), {2, 1.5f, 0});

  const BezierCurve arc = QuarterCircle(5.0f);
  ExpectNear(arc.GetBounds().min, {0, 0, 0});
  ExpectNear(arc.GetBounds().max, {5, 5, 0});

  // Dense sampling never leaves the exact box, and reaches its faces.
  const BezierCurve wiggle =
      BezierCurve::FromPoints(std::vector<Vec3>{{0, 0, 0}, {2, 3, -1}, {-1, 5, 2}, {4, 6, 0}});
  const Bounds exact = wiggle.GetBounds();
  const Bounds sampled = Bounds::FromPoints(wiggle.SampleByResolution(2000));
  ExpectNear(sampled.min, exact.min, 1e-4f);
  ExpectNear(sampled.max, exact.max, 1e-4f);
  EXPECT_LT(exact.min.x, -1.05f);  // the curve swings out past its anchor at x = -1
}

TEST(BezierCurveTest, BoundsTransformToWorldSpace) {
  const Bounds local{{1, 2, 0}, {3, 5, 1}};
  const Mat4 turn = glm::rotate(Mat4{1.0f}, kPi / 2, kViewAxis);
  const Mat4 world = glm::translate(Mat4{1.0f}, Vec3{10, 0, 0}) * turn;
  const Bounds moved = TransformBounds(local, world);
  // A quarter turn maps (x, y) to (-y, x).
  ExpectNear(moved.min, {10 - 5, 1, 0});
  ExpectNear(moved.max, {10 - 2, 3, 1});

  const Bounds tilted = TransformBounds(local, glm::rotate(Mat4{1.0f}, kPi / 4, kViewAxis));
  ExpectNear(tilted.center(), RotationZ(45.0f) * local.center());
  const float diag = (2 + 3) / std::sqrt(2.0f);  // the box's width seen along a diagonal
  EXPECT_NEAR(tilted.size().x, diag, 1e-4f);
  EXPECT_NEAR(tilted.size().y, diag, 1e-4f);
}

TEST(BezierCurveTest, DegenerateCurvesGiveDefaults) {
  const BezierCurve empty;
  EXPECT_EQ(empty.SegmentCount(), 0);
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_TRUE(empty.SampleEvenly(1.0f).empty());
  EXPECT_TRUE(empty.SampleByResolution(4).empty());
  EXPECT_EQ(empty.PointAt(0.5f), Vec3(0.0f));
  EXPECT_EQ(empty.TangentAt(0.5f), Vec3(0.0f));
  EXPECT_EQ(empty.GetBounds(), Bounds{});

  const Vec3 p{1, 2, 3};
  const BezierCurve single = BezierCurve::FromPoints(std::vector<Vec3>{p});
  EXPECT_EQ(single.SegmentCount(), 0);
  EXPECT_EQ(single.Length(), 0.0f);
  EXPECT_EQ(single.SampleEvenly(1.0f), std::vector<Vec3>{p});
  EXPECT_EQ(single.PointAt(0.7f), p);
  EXPECT_EQ(single.GetBounds(), (Bounds{p, p}));

  // All anchors in one place: no length, no NaN handles, just the two ends.
  const BezierCurve stuck = BezierCurve::FromPoints(std::vector<Vec3>{p, p, p});
  EXPECT_EQ(stuck.Length(), 0.0f);
  EXPECT_EQ(stuck.SampleEvenly(1.0f), (std::vector<Vec3>{p, p}));
  EXPECT_EQ(stuck.TangentAt(0.2f), Vec3(0.0f));
  for (const Anchor& a : stuck.anchors())
    EXPECT_TRUE(IsFinite(a.inHandle) && IsFinite(a.outHandle));

  // Repeated points in a list keep the handles finite.
  const BezierCurve repeated =
      BezierCurve::FromPoints(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {5, 1, 0}});
  for (const Vec3& q : repeated.SampleEvenly(0.1f)) ASSERT_TRUE(IsFinite(q));
}

TEST(BezierCurveTest, BadSpacingGivesEndsAndHugeCountsAreCapped) {
  const BezierCurve line = SkewedLine();
  const std::vector<Vec3> ends{{0, 0, 0}, {10, 0, 0}};
  for (const float spacing : {0.0f, -1.0f, kNaN, std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(line.SampleEvenly(spacing), ends) << spacing;
  }
  const std::vector<Vec3> dense = line.SampleEvenly(1e-9f);
  EXPECT_EQ(dense.size(), static_cast<std::size_t>(BezierCurve::kMaxSamples));
  EXPECT_EQ(dense.back(), ends.back());
  EXPECT_LE(line.SampleByResolution(1 << 30).size(),
            static_cast<std::size_t>(BezierCurve::kMaxSamples));
}

// --- Road mesh ---

bool AllFinite(const RoadMesh& mesh) {
  for (const RoadMesh::Vertex& v : mesh.vertices()) {
    if (!IsFinite(v.position) || !std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) return false;
  }
  return true;
}

// Twice the signed area of triangle abc in x-y: positive when counter-clockwise.
float SignedArea2(Vec3 a, Vec3 b, Vec3 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(RoadMeshTest, StraightRoadHasWidthUvAndCounterClockwiseTriangles) {
  const std::vector<Vec3> pts{{0, 0, 0.5f}, {5, 0, 0.5f}, {10, 0, 0.5f}};
  const RoadMesh mesh = RoadMesh::Build(pts, 2.0f, 4.0f);
  ASSERT_EQ(mesh.vertices().size(), 6u);
  ASSERT_EQ(mesh.indices().size(), 12u);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const RoadMesh::Vertex& left = mesh.vertices()[2 * i];
    const RoadMesh::Vertex& right = mesh.vertices()[2 * i + 1];
    ExpectNear(left.position, pts[i] + Vec3{0, 1, 0});  // left of travel along +x is +y
    ExpectNear(right.position, pts[i] - Vec3{0, 1, 0});
    EXPECT_EQ(left.uv, Vec2(0.0f, 1.25f * static_cast<float>(i)));
    EXPECT_EQ(right.uv, Vec2(1.0f, 1.25f * static_cast<float>(i)));
  }
  for (std::size_t t = 0; t < mesh.indices().size(); t += 3) {
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), v.size());
    EXPECT_GT(SignedArea2(v[idx[t]].position, v[idx[t + 1]].position, v[idx[t + 2]].position),
              0.0f);
  }
}

TEST(RoadMeshTest, JointsAreMiteredAndSharpTurnsClamped) {
  // A right-angle turn left: the corner vertices sit on the miter, sqrt(2) half widths out, so
  // both pieces keep the full width.
  const RoadMesh corner =
      RoadMesh::Build(std::vector<Vec3>{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, 2.0f, 1.0f);
  ExpectNear(corner.vertices()[2].position, {4, 1, 0});
  ExpectNear(corner.vertices()[3].position, {6, -1, 0});
  EXPECT_FLOAT_EQ(corner.vertices()[4].uv.y, 10.0f);

  // Nearly doubling back would put the miter far out; it stays within kMaxMiter half widths.
  for (const Vec3 back : {Vec3{0, 0.2f, 0}, Vec3{0, 0, 0}}) {
    const RoadMesh hairpin =
        RoadMesh::Build(std::vector<Vec3>{{0, 0, 0}, {5, 0, 0}, back}, 2.0f, 1.0f);
    ASSERT_TRUE(AllFinite(hairpin));
    for (int side = 0; side < 2; ++side) {
      const Vec3 offset = hairpin.vertices()[2 + side].position - Vec3{5, 0, 0};
      EXPECT_LE(glm::length(offset), RoadMesh::kMaxMiter + 1e-4f);
    }
  }
}

TEST(RoadMeshTest, RoadAlongSampledCurveIsFiniteAndVGrowsWithDistance) {
  const BezierCurve curve = BezierCurve::FromPoints(
      std::vector<Vec3>{{0, 0, 0}, {3, 4, 0}, {6, -2, 0}, {9, 3, 0}, {0, 8, 0}});
  const std::vector<Vec3> pts = curve.SampleEvenly(0.25f);
  const float tile = 3.0f;
  const RoadMesh mesh = RoadMesh::Build(pts, 1.5f, tile);
  ASSERT_EQ(mesh.vertices().size(), 2 * pts.size());
  EXPECT_EQ(mesh.indices().size(), 6 * (pts.size() - 1));
  ASSERT_TRUE(AllFinite(mesh));
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float dv = mesh.vertices()[2 * i].uv.y - mesh.vertices()[2 * i - 2].uv.y;
    EXPECT_NEAR(dv, glm::distance(pts[i], pts[i - 1]) / tile, 1e-4f) << i;
    EXPECT_EQ(mesh.vertices()[2 * i].uv.y, mesh.vertices()[2 * i + 1].uv.y);
  }
  EXPECT_NEAR(mesh.vertices().back().uv.y, curve.Length() / tile, 1e-2f);
  // Every vertex is about half the width from its point: the miters are mild on this curve.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(glm::distance(mesh.vertices()[2 * i].position, pts[i]), 0.75f, 0.05f) << i;
  }
}

TEST(RoadMeshTest, ClosedLoopSeamIsMitered) {
  const std::vector<Vec3> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
  const RoadMesh mesh = RoadMesh::Build(square, 2.0f, 1.0f);
  ASSERT_EQ(mesh.vertices().size(), 10u);
  // Counter-clockwise loop: left is inside, so the seam's left vertex is at (1, 1).
  ExpectNear(mesh.vertices()[0].position, {1, 1, 0});
  ExpectNear(mesh.vertices()[8].position, {1, 1, 0});
  EXPECT_FLOAT_EQ(mesh.vertices()[8].uv.y, 16.0f);
}

TEST(RoadMeshTest, DegenerateInputGivesEmptyOrCleanedMesh) {
  const std::vector<Vec3> straight{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    float width;
  };
  const std::vector<Case> empties{
      {"no points", {}, 1.0f},
      {"one point", {{1, 1, 0}}, 1.0f},
      {"one point repeated", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 1.0f},
      {"repeated in x-y, differs in z", {{1, 1, 0}, {1, 1, 5}}, 1.0f},
      {"NaN beside one point", {{kNaN, 0, 0}, {1, 1, 0}}, 1.0f},
      {"zero width", straight, 0.0f},
      {"negative width", straight, -2.0f},
      {"NaN width", straight, kNaN},
  };
  for (const Case& c : empties) {
    const RoadMesh mesh = RoadMesh::Build(c.points, c.width, 1.0f);
    EXPECT_TRUE(mesh.empty()) << c.name;
    EXPECT_TRUE(mesh.vertices().empty()) << c.name;
  }

  // Repeated and non-finite points are skipped: the same mesh as the clean list.
  const RoadMesh clean = RoadMesh::Build(straight, 2.0f, 1.0f);
  const std::vector<Vec3> messy{{0, 0, 0}, {0, 0, 0},     {kNaN, 3, 0}, {5, 0, 0},
                                {5, 0, 0}, {5, 1e-7f, 0}, {10, 0, 0},   {10, 0, 0}};
  const RoadMesh cleaned = RoadMesh::Build(messy, 2.0f, 1.0f);
  ASSERT_EQ(cleaned.vertices().size(), clean.vertices().size());
  for (std::size_t i = 0; i < clean.vertices().size(); ++i) {
    ExpectNear(cleaned.vertices()[i].position, clean.vertices()[i].position);
    EXPECT_EQ(cleaned.vertices()[i].uv, clean.vertices()[i].uv);
  }
  EXPECT_EQ(cleaned.indices(), clean.indices());

  // A bad tile length counts as the width.
  for (const float tile : {0.0f, -3.0f, kNaN}) {
    const RoadMesh mesh = RoadMesh::Build(straight, 2.0f, tile);
    EXPECT_FLOAT_EQ(mesh.vertices().back().uv.y, 5.0f) << tile;
  }
}

}  // namespace
}  // namespace engine
