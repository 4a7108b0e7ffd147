/*
 * Derives a curve, its evenly spaced points and a road mesh from bound fields, and only when one
 * of them is asked for. Loading and SetPoints just mark the results stale; the accessors go
 * through Rebuild first. World points form a second cache, tied to the transform's version.
 */
#include "engine/core/BezierPath.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

void BezierPath::Bind(Fields& f) {
  f("points", points_);
  f("handlesIn", handlesIn_);
  f("handlesOut", handlesOut_);
  f("tension", tension_);
  f("closed", closed_);
  f("spacing", spacing_);
  f("roadWidth", roadWidth_);
  f("roadTileLength", roadTileLength_);
  if (f.loading()) dirty_ = true;
}

void BezierPath::SetPoints(std::vector<Vec3> points, std::vector<Vec3> handlesIn,
                           std::vector<Vec3> handlesOut) {
  points_ = std::move(points);
  handlesIn_ = std::move(handlesIn);
  handlesOut_ = std::move(handlesOut);
  dirty_ = true;
}

void BezierPath::Rebuild() const {
  if (!dirty_) return;
  dirty_ = false;
  // Makes VertexPoints recompute even if the object hasn't moved; the new curve may have the same
  // number of points.
  worldVersion_ = ~0u;
  // Both lists need one entry per point: 4 points with 4 in and 3 out handles fall back to smooth
  // ones.
  const bool explicitHandles = !handlesIn_.empty() && handlesIn_.size() == points_.size() &&
                               handlesOut_.size() == points_.size();
  if (!handlesIn_.empty() && !explicitHandles) {
    log::Warn("[BezierPath] - handles of '{}' don't match its {} points; using smooth handles",
              gameObject().name(), points_.size());
  }
  if (explicitHandles) {
    std::vector<BezierCurve::Anchor> anchors;
    anchors.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
      anchors.push_back({points_[i], handlesIn_[i], handlesOut_[i]});
    }
    curve_ = BezierCurve(std::move(anchors), closed_);
  } else {
    curve_ = BezierCurve::FromPoints(points_, closed_, tension_);
  }
  local_ = curve_.SampleEvenly(spacing_);
  road_ = RoadMesh::Build(local_, roadWidth_, roadTileLength_);
}

const BezierCurve& BezierPath::curve() const {
  Rebuild();
  return curve_;
}

const std::vector<Vec3>& BezierPath::LocalVertexPoints() const {
  Rebuild();
  return local_;
}

const std::vector<Vec3>& BezierPath::VertexPoints() const {
  Rebuild();
  const Transform& t = transform();
  // Moving the object refreshes only these points; the curve and road stay local.
  if (worldVersion_ != t.version() || world_.size() != local_.size()) {
    world_.resize(local_.size());
    for (std::size_t i = 0; i < local_.size(); ++i) world_[i] = t.TransformPoint(local_[i]);
    worldVersion_ = t.version();
  }
  return world_;
}

Bounds BezierPath::WorldBounds() const {
  // Boxes the transformed corners of the local box, so a rotated path can get a looser fit.
  return TransformBounds(curve().GetBounds(), transform().localToWorldMatrix());
}

const RoadMesh& BezierPath::Road() const {
  Rebuild();
  return road_;
}

}  // namespace engine
