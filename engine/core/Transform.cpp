/*
 * Keeps the local position, rotation and scale as the source values and derives world values from
 * them on demand. Setters write the local values and call MarkDirty, which flags the caches of the
 * whole subtree; a getter rebuilds its own cache through the parent on the next read. World
 * setters first convert into the parent's space, then store local values. The caches are filled
 * inside const getters, so even plain reads from two threads at once need locking by the caller.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Visits the whole subtree even where a node is already flagged. The caches are refreshed
// separately, so one set flag says nothing about the others, and version_ has to rise on each
// change. The cost grows with the number of descendants.
void Transform::MarkDirty() {
  ++version_;
  worldDirty_ = true;
  positionDirty_ = true;
  inverseDirty_ = true;
  rotationDirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

namespace {

// The parent's matrix times the point (x, y, z, 1), summed in the order a product of two
// matrices sums its columns, so the result is the world matrix's translation to the bit.
Vec3 ParentTimesPoint(const Mat4& m, Vec3 p) {
  return Vec3(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
}

}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Translation × rotation × scale, written out: the two products with mostly zero
    // matrices came to the same columns at four times the work.
    const Mat4 r = glm::mat4_cast(localRotation_);
    Mat4 local;
    local[0] = r[0] * localScale_.x;
    local[1] = r[1] * localScale_.y;
    local[2] = r[2] * localScale_.z;
    local[3] = Vec4(localPosition_, 1.0f);
    // The recursion refreshes stale ancestors first, so one read at a leaf also leaves the chain
    // above it cached.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
  if (inverseDirty_) {
    inverse_ = glm::inverse(localToWorldMatrix());
    inverseDirty_ = false;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (positionDirty_) {
    // Most objects asked for their place (marbles, each frame) are never asked for their
    // whole matrix in between: the translation alone is one column's worth of work.
    worldPosition_ = worldDirty_ ? ParentTimesPoint(parent_->localToWorldMatrix(), localPosition_)
                                 : Vec3(world_[3]);
    // worldDirty_ stays as it was: only the translation may have been computed, so world_ can
    // still be stale here.
    positionDirty_ = false;
  }
  return worldPosition_;
}

// Undoes the parent's translation, rotation and scale. Under an unrotated parent at (10, 0, 0)
// with scale 2, the world point (14, 0, 0) becomes local (2, 0, 0).
void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (rotationDirty_) {
    rotation_ = parent_->rotation() * localRotation_;
    rotationDirty_ = false;
  }
  return rotation_;
}

void Transform::SetRotation(Quat q) {
  // World rotation is parent * local, so local is inverse(parent) * world; the order of the
  // factors matters.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    q = glm::inverse(parent_->rotation()) * q;
  } else {
    localPosition_ = p;
  }
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
  // The axis may have any length except zero, which cannot be normalised.
  const Quat r = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
  if (worldSpace) {
    // Multiplying on the left turns about world axes; on the right, as below, about the object's
    // own axes.
    SetRotation(r * rotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat r = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
  // Turns the offset from the point, then adds it back: a position of (1, 0, 0) orbiting the
  // origin by 90 degrees about +z lands on (0, 1, 0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

// A transform counts as a child of itself. SetParent relies on this to refuse itself as well as
// its descendants; a cycle would make MarkDirty and root() run forever.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;
  // The scene handle and the world values are read before relinking, because the world values
  // depend on the old parent.
  const int oldScene = owner_->sceneHandle();
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Needed for the case where the local values stay as they are: the world values still change
  // with the new parent.
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1.0f};
    // A parent scale of zero on an axis leaves the world scale as the local one instead of
    // dividing. Otherwise world scale 6 under parent scale 2 gives local 3.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
  owner_->OnParentChanged(oldScene);
}

// An empty path returns this transform. Each step takes the first child with a matching name and
// never goes back, so with two children named "a", "a/b" searches only the first of them.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->gameObject().name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the upper limit is the number of other siblings: with three
  // children the index ends up in 0 to 2, and a huge index means last place.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(sib.size())));
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), this);
  owner_->OnSiblingOrderChanged();
}

}  // namespace engine
