#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of one scene object, relative to its parent.
/// World values are composed through the parent chain and cached until something
/// in the chain changes.
class Transform final {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values (relative to the parent).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  /// SetPosition and SetRotation at once (the children are told once, not twice).
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  /// World scale, ignoring any skew a rotated parent may introduce.
  Vec3 lossyScale() const;

  /// Angle about the view axis in degrees (local), the one rotation a 2D object usually has.
  float localAngleZ() const { return localEulerAngles().z; }
  void SetLocalAngleZ(float degrees) { SetLocalRotation(RotationZ(degrees)); }

  /// Turns by `degrees` about `axis`, in local space (`worldSpace` false) or world space.
  void Rotate(Vec3 axis, float degrees, bool worldSpace = false);
  /// Turns about the view axis in local space.
  void RotateZ(float degrees) { Rotate(kViewAxis, degrees); }
  /// Orbits `point` (world) about `axis` (world) by `degrees`, turning the object with it.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);

  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  const Mat4& localToWorldMatrix() const;
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
  /// Setting a descendant (or itself) as parent is refused.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  /// Bumped on every change of this transform or any ancestor; renderers use it to skip work.
  std::uint32_t version() const { return version_; }

 private:
  void MarkDirty();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  // The translation of world_, which can be had without the rest of it.
  mutable Vec3 worldPosition_{0.0f};
  mutable bool positionDirty_ = true;
  // The inverse of world_, kept as well: every child placed in world space (a marble on its
  // track, each frame) goes through it.
  mutable Mat4 inverse_{1.0f};
  mutable bool inverseDirty_ = true;
  // The world rotation likewise (a marble turns along its track each frame).
  mutable Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool rotationDirty_ = true;
  std::uint32_t version_ = 0;
};

}  // namespace engine
