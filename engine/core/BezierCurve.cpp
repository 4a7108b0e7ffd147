/*
 * Evaluates a chain of cubic segments: points, tangents, arc length, two kinds of sampling and a
 * tight box. Segments are not stored; SegmentAt builds one from two neighbouring anchors whenever
 * it is needed, so the anchors and the closed flag are the only state and the queries can be
 * called in any order. Length and SampleEvenly both rest on ArcLength, a numeric integral of
 * speed. Even sampling first tabulates that integral in small steps, then solves for the parameter
 * inside one step.
 */
#include "engine/core/BezierCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

struct Cubic {
  Vec3 p0, p1, p2, p3;

  Vec3 Point(float t) const {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
  }
  Vec3 Derivative(float t) const {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
  }
};

// Squared lengths below this count as zero: far under any distance a track works with.
constexpr float kTinySquared = 1e-12f;
// Arc length is integrated over this many equal parameter steps per segment, so that even a
// tightly bent segment is integrated to float precision.
constexpr int kStepsPerSegment = 16;

// Five-point Gauss-Legendre quadrature of the speed over [t0, t1].
double ArcLength(const Cubic& c, float t0, float t1) {
  static constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                       -0.9061798459386640, 0.9061798459386640};
  static constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                         0.2369268850561891, 0.2369268850561891};
  // Maps the nodes from [-1, 1] onto [t0, t1]; for 0 to 1/16 both half and mid are 0.03125. The
  // weights add up to 2, so the final factor `half` turns a constant speed v into v * (t1 - t0).
  const double half = 0.5 * (double{t1} - t0);
  const double mid = 0.5 * (double{t1} + t0);
  double sum = 0.0;
  for (int i = 0; i < 5; ++i) {
    sum += kWeights[i] * glm::length(c.Derivative(static_cast<float>(mid + half * kNodes[i])));
  }
  return sum * half;
}

double SegmentLength(const Cubic& c) {
  double sum = 0.0;
  for (int k = 0; k < kStepsPerSegment; ++k) {
    sum += ArcLength(c, float(k) / kStepsPerSegment, float(k + 1) / kStepsPerSegment);
  }
  return sum;
}

// Vectors no longer than about 1e-6 become zero, so callers can test for "no direction" and
// nothing is divided by zero.
Vec3 NormalizedOrZero(Vec3 v) {
  const float len2 = glm::dot(v, v);
  return len2 > kTinySquared ? v / std::sqrt(len2) : Vec3{0.0f};
}

// Parameter in [t0, t1] where the arc length from t0 reaches `distance` (0 <= distance <= the
// step's length): a linear guess refined by Newton's method on the arc length.
float ParameterAtDistance(const Cubic& c, float t0, float t1, double stepLength, double distance) {
  // A step without length has no distance to search and would divide by zero below.
  if (stepLength <= 0.0) return t0;
  float t = t0 + static_cast<float>(distance / stepLength) * (t1 - t0);
  for (int i = 0; i < 3; ++i) {
    const float speed = glm::length(c.Derivative(t));
    // Near a standstill the Newton step would divide by almost nothing, so the current guess is
    // kept.
    if (speed * speed <= kTinySquared) break;
    // The derivative of arc length by the parameter is the speed, hence error / speed:
    // overshooting by 0.02 at speed 4 moves t back by 0.005. The clamp keeps a wild step inside
    // the range.
    const double error = ArcLength(c, t0, t) - distance;
    t = std::clamp(static_cast<float>(t - error / speed), t0, t1);
  }
  return t;
}

// Adds the extremes of one coordinate of the segment inside (0, 1): roots of the derivative,
// a quadratic a t^2 + b t + c.
void AddExtremes(const Cubic& s, int axis, Bounds& b) {
  // For coordinates 0, 1, 1, 0 this gives a = 0, bq = -6, c = 3, so the only root is 0.5, where
  // the curve reaches 0.75 and not the control points' 1.
  const float p0 = s.p0[axis], p1 = s.p1[axis], p2 = s.p2[axis], p3 = s.p3[axis];
  const float a = 3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3);
  const float bq = 6.0f * (p0 - 2.0f * p1 + p2);
  const float c = 3.0f * (p1 - p0);
  float roots[2];
  int count = 0;
  const float scale = std::max({std::abs(a), std::abs(bq), std::abs(c)});
  if (scale == 0.0f) return;
  // Compared with the largest coefficient, so the choice doesn't depend on the curve's size; a
  // nearly zero `a` would ruin the division in the quadratic formula.
  if (std::abs(a) <= 1e-6f * scale) {
    if (bq != 0.0f) roots[count++] = -c / bq;
  } else {
    const float disc = bq * bq - 4.0f * a * c;
    if (disc >= 0.0f) {
      const float sq = std::sqrt(disc);
      roots[count++] = (-bq + sq) / (2.0f * a);
      roots[count++] = (-bq - sq) / (2.0f * a);
    }
  }
  // Roots at or beyond the ends are skipped because GetBounds adds the end points itself.
  for (int i = 0; i < count; ++i) {
    if (roots[i] > 0.0f && roots[i] < 1.0f) b.Encapsulate(s.Point(roots[i]));
  }
}

// Segment `index` runs from anchor `index` to the next one, wrapping round on a closed curve.
Cubic SegmentAt(const std::vector<BezierCurve::Anchor>& anchors, int index) {
  // With four anchors, segment 3 of a closed curve ends at anchor (3 + 1) % 4 = 0. Open curves
  // stop one index earlier and never wrap. The list must not be empty.
  const auto& a = anchors[static_cast<std::size_t>(index)];
  const auto& b = anchors[static_cast<std::size_t>(index + 1) % anchors.size()];
  return {a.position, a.position + a.outHandle, b.position + b.inHandle, b.position};
}

}  // namespace

BezierCurve::BezierCurve(std::vector<Anchor> anchors, bool closed)
    : anchors_(std::move(anchors)), closed_(closed) {}

BezierCurve BezierCurve::FromPoints(std::span<const Vec3> points, bool closed, float tension) {
  // Clamping doesn't remove a NaN, so it has to be replaced first.
  if (!std::isfinite(tension)) tension = kCatmullRomTension;
  const float share = (1.0f - std::clamp(tension, 0.0f, 1.0f)) / 3.0f;
  const int n = static_cast<int>(points.size());
  std::vector<Anchor> anchors(points.size());
  for (int i = 0; i < n; ++i) {
    const Vec3 p = points[i];
    anchors[i].position = p;
    // A lone point has no neighbour to aim at and keeps zero handles.
    if (n < 2) continue;
    const bool first = i == 0, last = i == n - 1;
    const Vec3 prev = points[first ? n - 1 : i - 1];
    const Vec3 next = points[last ? 0 : i + 1];
    if (!closed && (first || last)) {
      // An open end points at its only neighbour; its outer handle mirrors the inner one.
      const Vec3 inner = (first ? next - p : prev - p) * share;
      (first ? anchors[i].outHandle : anchors[i].inHandle) = inner;
      (first ? anchors[i].inHandle : anchors[i].outHandle) = -inner;
      continue;
    }
    // Both handles share one direction, which keeps the joint smooth, but each length follows its
    // own side: at share 1/3, neighbours 1 and 3 away give handles of 1/3 and 1. If the previous
    // and next points coincide, as in a closed pair, both handles are zero.
    const Vec3 dir = NormalizedOrZero(next - prev);
    anchors[i].inHandle = -dir * (glm::length(p - prev) * share);
    anchors[i].outHandle = dir * (glm::length(next - p) * share);
  }
  return BezierCurve(std::move(anchors), closed);
}

int BezierCurve::SegmentCount() const {
  const int n = static_cast<int>(anchors_.size());
  if (n < 2) return 0;
  // A closed pair of anchors counts two segments, out and back.
  return closed_ ? n : n - 1;
}

float BezierCurve::Length() const {
  double sum = 0.0;
  for (int i = 0; i < SegmentCount(); ++i) sum += SegmentLength(SegmentAt(anchors_, i));
  return static_cast<float>(sum);
}

Vec3 BezierCurve::PointAt(float t) const {
  if (anchors_.empty()) return Vec3{0.0f};
  const int segments = SegmentCount();
  if (segments == 0) return anchors_.front().position;
  if (!(t > 0.0f)) return anchors_.front().position;  // also NaN
  // Returns the stored anchor itself, free of rounding.
  if (t >= 1.0f) return SegmentAt(anchors_, segments - 1).p3;
  // With 4 segments, t = 0.6 gives u = 2.4: segment 2 at local parameter 0.4. The min below
  // catches a product that rounds up to the segment count.
  const float u = t * static_cast<float>(segments);
  const int index = std::min(static_cast<int>(u), segments - 1);
  return SegmentAt(anchors_, index).Point(u - static_cast<float>(index));
}

Vec3 BezierCurve::TangentAt(float t) const {
  const int segments = SegmentCount();
  if (segments == 0) return Vec3{0.0f};
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  const float u = t * static_cast<float>(segments);
  // At t = 1 the min selects the last segment with local parameter 1; at an inner joint the
  // segment leaving the anchor is used.
  const int index = std::min(static_cast<int>(u), segments - 1);
  const float local = u - static_cast<float>(index);
  const Cubic c = SegmentAt(anchors_, index);
  // Where the derivative vanishes, the curve leaves along the next non-zero control leg.
  const Vec3 candidates[] = {c.Derivative(local), local < 0.5f ? c.p2 - c.p0 : c.p3 - c.p1,
                             c.p3 - c.p0};
  for (const Vec3& v : candidates) {
    const Vec3 dir = NormalizedOrZero(v);
    if (dir != Vec3{0.0f}) return dir;
  }
  return Vec3{0.0f};
}

std::vector<Vec3> BezierCurve::SampleEvenly(float spacing) const {
  if (anchors_.empty()) return {};
  const Vec3 first = anchors_.front().position;
  const int segments = SegmentCount();
  if (segments == 0) return {first};
  const Vec3 last = SegmentAt(anchors_, segments - 1).p3;

  // Arc length at each step boundary, so each sample needs only a local search.
  struct Step {
    int segment;
    float t0, t1;
    double start, length;
  };
  // `start` is the length of all steps before this one, so the table is ordered by distance along
  // the curve.
  std::vector<Step> steps;
  steps.reserve(static_cast<std::size_t>(segments) * kStepsPerSegment);
  double total = 0.0;
  for (int s = 0; s < segments; ++s) {
    const Cubic c = SegmentAt(anchors_, s);
    for (int k = 0; k < kStepsPerSegment; ++k) {
      const float t0 = float(k) / kStepsPerSegment, t1 = float(k + 1) / kStepsPerSegment;
      const double len = ArcLength(c, t0, t1);
      steps.push_back({s, t0, t1, total, len});
      total += len;
    }
  }
  // The negated comparison also catches a NaN spacing.
  if (!(spacing > 0.0f) || !std::isfinite(total) || total * total <= kTinySquared) {
    return {first, last};
  }

  // A length of 10 with spacing 3 gives 3 parts of 3.33; spacing 25 rounds to 0 and is raised to
  // 1. Clamping before the cast keeps a huge quotient from overflowing the int.
  const double parts = std::clamp(std::round(total / spacing), 1.0, double{kMaxSamples - 1});
  const int n = static_cast<int>(parts);
  const double step = total / n;
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(n) + 1);
  out.push_back(first);
  // Targets only grow, so j never moves back and the whole table is walked once.
  std::size_t j = 0;
  for (int i = 1; i < n; ++i) {
    const double target = i * step;
    while (j + 1 < steps.size() && steps[j].start + steps[j].length < target) ++j;
    const Step& st = steps[j];
    const Cubic c = SegmentAt(anchors_, st.segment);
    // Rounding in the running sums can put the target slightly outside its step.
    const double into = std::clamp(target - st.start, 0.0, st.length);
    out.push_back(c.Point(ParameterAtDistance(c, st.t0, st.t1, st.length, into)));
  }
  out.push_back(last);
  return out;
}

std::vector<Vec3> BezierCurve::SampleByResolution(int perSegment) const {
  if (anchors_.empty()) return {};
  const int segments = SegmentCount();
  if (segments == 0) return {anchors_.front().position};
  // Three segments allow at most 99999 / 3 = 33333 points each, which makes 100000 with the end
  // point. The outer max turns zero or negative requests into 1.
  perSegment = std::max(1, std::min(perSegment, (kMaxSamples - 1) / segments));
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(segments) * perSegment + 1);
  for (int s = 0; s < segments; ++s) {
    const Cubic c = SegmentAt(anchors_, s);
    // Each segment adds its start but not its end, so joints aren't doubled.
    out.push_back(c.p0);
    for (int k = 1; k < perSegment; ++k) out.push_back(c.Point(float(k) / perSegment));
  }
  out.push_back(SegmentAt(anchors_, segments - 1).p3);
  return out;
}

Bounds BezierCurve::GetBounds() const {
  if (anchors_.empty()) return {};
  const Vec3 start = anchors_.front().position;
  // Starts at a real anchor, since a default box would wrongly include the origin.
  Bounds b{start, start};
  for (int s = 0; s < SegmentCount(); ++s) {
    const Cubic c = SegmentAt(anchors_, s);
    b.Encapsulate(c.p3);
    for (int axis = 0; axis < 3; ++axis) AddExtremes(c, axis, b);
  }
  return b;
}

}  // namespace engine
