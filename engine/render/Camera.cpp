/*
 * Maps points between the world, the screen and device pixels for an orthographic camera, and
 * picks the main camera. The pixel maps go through WorldToView, then scale by pixels per world
 * unit, which comes from the output's height alone; the width only places the centre. Screen y
 * grows upwards and device y downwards. Matrices are built anew on each call, so results follow
 * the current Transform.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::Bind(Fields& fields) {
  fields("orthographicSize", orthographicSize_);
  fields("backgroundColor", backgroundColor_);
  fields("depth", depth_);
  fields("cullingMask", cullingMask_);
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Camera* first = nullptr;
  for (const auto& o : Engine::Current().objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    Camera* c = o->GetComponent<Camera>();
    if (!c || !c->enabled()) continue;
    if (o->CompareTag("MainCamera")) return c;
    // Only a fallback: the search goes on because a tagged camera may come later.
    if (!first) first = c;
  }
  return first;
}

// The view: the camera's position and rotation undone (its scale plays no part).
Mat4 Camera::WorldToView() const {
  const Transform& t = transform();
  const Mat4 cameraToWorld =
      glm::translate(Mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::WorldToDevice(int width, int height) const {
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  // The view's full height fills the output: height 1000 and size 5 give 100 pixels per unit.
  const float ppu = h / (2.0f * orthographicSize());
  Mat4 viewToDevice{1.0f};
  viewToDevice[0][0] = ppu;
  // The minus sign flips y: with those numbers, view y 5 lands at -500 + 500 = 0, the top row.
  viewToDevice[1][1] = -ppu;
  viewToDevice[3][0] = w * 0.5f;
  viewToDevice[3][1] = h * 0.5f;
  return viewToDevice * WorldToView();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int width, int height) const {
  const Vec3 view{WorldToView() * Vec4{world, 1.0f}};
  const float h = static_cast<float>(height > 0 ? height : 1);
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float ppu = h / (2.0f * orthographicSize());
  return {view.x * ppu + w * 0.5f, view.y * ppu + h * 0.5f, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, int width, int height) const {
  // A height of 0 would make ppu 0, and the divisions below need it positive.
  const float h = static_cast<float>(height > 0 ? height : 1);
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float ppu = h / (2.0f * orthographicSize());
  const Vec3 view{(screen.x - w * 0.5f) / ppu, (screen.y - h * 0.5f) / ppu, screen.z};
  return Vec3{glm::inverse(WorldToView()) * Vec4{view, 1.0f}};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreenPoint(world, Screen::width(), Screen::height());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ScreenToWorldPoint(screen, Screen::width(), Screen::height());
}

Bounds Camera::ViewBounds(float aspect) const {
  const float halfH = orthographicSize();
  const float halfW = halfH * (aspect > 0.0f ? aspect : 1.0f);
  const Mat4 viewToWorld = glm::inverse(WorldToView());
  Bounds b = TransformBounds(Bounds{{-halfW, -halfH, 0.0f}, {halfW, halfH, 0.0f}}, viewToWorld);
  // The view rectangle is flat, so its own depth would shut out objects at other z values.
  b.min.z = -std::numeric_limits<float>::infinity();
  b.max.z = std::numeric_limits<float>::infinity();
  return b;
}

}  // namespace engine
