/*
 * Works out how long a clip runs: a set length wins, 0 included, else the latest key or event.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::duration() const {
  if (length >= 0.0f) return length;
  float end = 0.0f;
  for (const AnimationTrack& t : tracks) end = std::max(end, t.endTime());
  for (const AnimationEvent& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace engine
