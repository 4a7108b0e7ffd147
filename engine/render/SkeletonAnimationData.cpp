/*
 * Computes the length of one pass; without a fixed length, 6 frames at 12 fps last at least 0.5
 * seconds.
 */
#include "engine/render/SkeletonAnimationData.h"

#include <algorithm>

namespace engine {

float SkeletonAnimationData::duration() const {
  if (motion.length >= 0.0f) return motion.length;
  const float frameTime = fps > 0.0f ? static_cast<float>(frames.size()) / fps : 0.0f;
  return std::max(frameTime, motion.duration());
}

}  // namespace engine
