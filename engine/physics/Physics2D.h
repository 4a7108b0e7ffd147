#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class GameObject;
class PhysicsWorld2D;

/// Queries against the current PhysicsWorld2D (with no world they find nothing). Every
/// query first brings the world up to date with the transforms.
///
/// Layer masks are bit masks of layer numbers (Layers::GetMask). Raycasts skip triggers
/// unless `hitTriggers`; point and circle tests include them unless told not to. A ray
/// does not hit a collider that contains its origin (it starts inside). Colliders of a
/// body that is not simulated are never found.
class Physics2D final {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  /// Every layer but 2, "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The closest hit within `distance` (infinity allowed) along `direction` (any length).
  /// A zero or non-number direction, or a distance not above 0, hits nothing.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              std::uint32_t layerMask = kDefaultRaycastLayers,
                              bool hitTriggers = false);
  /// Every collider on the ray, nearest first, each once (at its nearest hit).
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                              float distance = kInfinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              bool hitTriggers = false);

  /// The topmost collider covering `point`: nearest the camera (smallest world z of its
  /// object), and of equals the one that joined the world last.
  static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kDefaultRaycastLayers,
                                  bool hitTriggers = true);
  /// Every collider covering `point`, topmost first.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                                  bool hitTriggers = true);
  /// The topmost collider that a circle overlaps; a radius not above 0 finds nothing.
  static Collider2D* OverlapCircle(Vec2 center, float radius,
                                   std::uint32_t layerMask = kDefaultRaycastLayers,
                                   bool hitTriggers = true);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                   std::uint32_t layerMask = kDefaultRaycastLayers,
                                                   bool hitTriggers = true);

  /// The object whose collider (trigger or not) is topmost under a world point, for
  /// pointer events on world objects; null when there is none.
  static GameObject* PickWorldObject(Vec2 worldPoint,
                                     std::uint32_t layerMask = kDefaultRaycastLayers);

 private:
  static void SortTopmost(std::vector<Collider2D*>& colliders);
};

}  // namespace engine
