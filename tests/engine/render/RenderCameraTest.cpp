/*
 * Checks an orthographic camera's conversions between world and screen, on a 540x960 screen, and
 * which camera counts as the main one. Screen points have their origin at the bottom-left and
 * carry the distance from the camera in z, while device points count y downwards.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RenderCamera, KnownScreenPoints) {
  test::RenderWorld world;
  Camera& cam = *world.camera;
  cam.transform().SetPosition({1, 2, -10});
  // 960 px tall over 10 units: 96 px a unit, origin bottom-left.
  ExpectNear(cam.ScreenToWorldPoint({270, 480, 10}), {1, 2, 0});
  // The width is 540 / 96 = 5.625 units, so the left edge is 2.8125 from the camera. Depth 10 from
  // a camera at z -10 gives world z 0.
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {1 - 2.8125f, 2 - 5, 0});
  ExpectNear(cam.ScreenToWorldPoint({540, 960, 10}), {1 + 2.8125f, 2 + 5, 0});
  ExpectNear(cam.WorldToScreenPoint({2, 3, 0}), {270 + 96, 480 + 96, 10});
}

TEST(RenderCamera, ScreenWorldRoundTrip) {
  struct Case {
    Vec3 camPos;
    float angle;
    float size;
    Vec3 screen;
  };
  // The cases vary position, angle, size and depth; each sets all of the camera's state, as one
  // camera serves them all.
  const Case cases[] = {
      {{0, 0, -10}, 0, 5, {10, 20, 10}},
      {{3, -7, -5}, 0, 8.5f, {539, 1, 5}},
      {{-2, 4, -10}, 30, 5, {100, 900, 10}},
      {{0, 0, -10}, 180, 2, {400, 300, 3}},
  };
  test::RenderWorld world;
  Camera& cam = *world.camera;
  for (const Case& c : cases) {
    cam.transform().SetPosition(c.camPos);
    cam.transform().SetLocalAngleZ(c.angle);
    cam.SetOrthographicSize(c.size);
    const Vec3 world3 = cam.ScreenToWorldPoint(c.screen);
    ExpectNear(cam.WorldToScreenPoint(world3), c.screen, 2e-3f);
  }
}

TEST(RenderCamera, DeviceMatrixAgreesWithScreenPoints) {
  test::RenderWorld world;
  Camera& cam = *world.camera;
  cam.transform().SetPosition({1.5f, -3, -10});
  cam.transform().SetLocalAngleZ(15);
  const Mat4 toDevice = cam.WorldToDevice(540, 960);
  const Vec3 p{0.7f, -1.2f, 0};
  const Vec3 screen = cam.WorldToScreenPoint(p);
  const Vec4 device = toDevice * Vec4{p, 1};
  EXPECT_NEAR(device.x, screen.x, 1e-3);
  // Same x, but y is measured from the other edge of the 960 px output.
  EXPECT_NEAR(device.y, 960 - screen.y, 1e-3);
}

TEST(RenderCamera, MainPrefersTaggedActiveCamera) {
  test::RenderWorld world;
  GameObject& other = world.engine.CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), world.camera);
  // An inactive object and a disabled component each rule a camera out; with both ruled out, main
  // is null.
  world.camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
