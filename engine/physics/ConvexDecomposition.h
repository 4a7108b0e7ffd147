#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Twice the signed area of a polygon: positive when counter-clockwise.
float SignedArea2(const std::vector<Vec2>& polygon);

/// The convex hull of `points`, counter-clockwise, without collinear or repeated points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

/// Splits a simple polygon (any winding) into convex pieces of at most `maxVertices` points
/// (at least 3), for physics engines that only take small convex shapes. Points closer than
/// `weldDistance` are merged and pieces with less than `minArea` are dropped, so every piece
/// returned is counter-clockwise, strictly convex and safe to hand on. A degenerate outline
/// gives no pieces; a self-intersecting one gives what ear clipping makes of it.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline,
                                            std::size_t maxVertices, float weldDistance,
                                            float minArea);

}  // namespace engine
