#pragma once

#include <span>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

/// A chain of cubic Bezier segments through a list of anchors, open (first to last anchor) or
/// closed (the last anchor joins the first again). Anchors are taken as given: rejecting
/// non-finite values is the loader's job. The curve is an immutable value.
class BezierCurve final {
 public:
  /// One anchor and its two handles, each handle an offset from `position` as editors store
  /// them. The segment leaving an anchor uses `outHandle`, the one arriving uses `inHandle`.
  struct Anchor {
    Vec3 position{0.0f};
    Vec3 inHandle{0.0f};
    Vec3 outHandle{0.0f};
    friend bool operator==(const Anchor&, const Anchor&) = default;
  };

  /// Handle tension of plain Catmull-Rom handles.
  static constexpr float kCatmullRomTension = 0.0f;
  /// Cap on the point count of the samplers, against a tiny spacing or a huge resolution.
  static constexpr int kMaxSamples = 100000;

  BezierCurve() = default;
  explicit BezierCurve(std::vector<Anchor> anchors, bool closed = false);

  /// A smooth curve through `points` with automatic handles: at each point the handles lie
  /// along the line from the previous to the next point, each one (1 - tension) / 3 as long as
  /// the segment on its side. Tension 0 matches Catmull-Rom for evenly spaced points; tension 1
  /// gives straight segments; it is clamped to [0, 1] (non-finite counts as 0). The ends of an
  /// open curve aim straight at their neighbour.
  static BezierCurve FromPoints(std::span<const Vec3> points, bool closed = false,
                                float tension = kCatmullRomTension);

  const std::vector<Anchor>& anchors() const { return anchors_; }
  bool closed() const { return closed_; }
  /// Anchor count for a closed curve, one less for an open one; 0 below two anchors.
  int SegmentCount() const;

  /// Arc length of the whole curve; 0 for an empty or one-anchor curve.
  float Length() const;

  /// Point at curve parameter `t` in [0, 1] (clamped); each segment takes an equal share of the
  /// parameter whatever its length. The origin for an empty curve, the anchor for a single one.
  Vec3 PointAt(float t) const;
  /// Unit direction of travel at `t`. Where the derivative vanishes (a zero-length handle at
  /// an anchor) it is the limit direction; the zero vector when the curve has no extent there.
  Vec3 TangentAt(float t) const;

  /// Points from start to end with equal arc length between neighbours: the length is cut into
  /// round(Length() / spacing) equal parts (at least one), so the step is close to `spacing`.
  /// The first and last points are exactly the curve's ends (for a closed curve both are the
  /// first anchor). Empty for an empty curve, one point for a single anchor; just the two ends
  /// when `spacing` is not positive or the curve has no length.
  std::vector<Vec3> SampleEvenly(float spacing) const;
  /// `perSegment` points per segment at equal parameter steps (at least 1), then the exact end:
  /// SegmentCount() * perSegment + 1 points, the anchors among them.
  std::vector<Vec3> SampleByResolution(int perSegment) const;

  /// Exact axis-aligned box of the curve in its own space (from the segments' extremes, not
  /// their control points). The default box for an empty curve.
  Bounds GetBounds() const;

 private:
  std::vector<Anchor> anchors_;
  bool closed_ = false;
};

}  // namespace engine
