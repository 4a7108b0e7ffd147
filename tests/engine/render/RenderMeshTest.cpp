/*
 * Checks the geometry a MeshRenderer builds from a BezierPath, first through TiledRoad() and then
 * as the draw a RecordingDevice receives after a frame step. Vertices are read in groups of four,
 * one quad each. An object without a path must give neither vertices nor draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/BezierPath.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

TEST(RenderMesh, RoadIsCutAtEveryTileAndMapsIntoTheSpriteRegion) {
  test::RecordingDevice device;
  test::RenderWorld world{&device};
  GameObject& track = world.engine.CreateObject("track");
  auto& path = track.AddComponent<BezierPath>();
  path.SetPoints({{-1.5f, 0, 0}, {2.0f, 0, 0}});  // 3.5 tiles of the default 1-unit tile
  auto& mesh = track.AddComponent<MeshRenderer>();
  // The lower-right quarter of an 8x8 sheet.
  mesh.SetSprite(Sprite::FromImage(test::SolidImage(8, 8, 255, 255, 255), {4, 4, 4, 4}));

  const auto& tiled = mesh.TiledRoad();
  ASSERT_FALSE(tiled.empty());
  // The loop below reads four vertices at a time, so a remainder would take it past the end.
  ASSERT_EQ(tiled.size() % 4, 0u);
  float covered = 0.0f;
  for (std::size_t q = 0; q < tiled.size(); q += 4) {
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t k = q; k < q + 4; ++k) {
      lo = std::min(lo, tiled[k].position.x);
      hi = std::max(hi, tiled[k].position.x);
      // The region covers pixels 4 to 8 of 8, so uv runs from 0.5 to 1 on both axes.
      EXPECT_GE(tiled[k].uv.x, 0.5f - 1e-5f);
      EXPECT_LE(tiled[k].uv.x, 1.0f + 1e-5f);
      EXPECT_GE(tiled[k].uv.y, 0.5f - 1e-5f);
      EXPECT_LE(tiled[k].uv.y, 1.0f + 1e-5f);
    }
    // No quad crosses a tile boundary (x = -0.5, 0.5, 1.5 along this road).
    const float tileStart = std::floor(lo + 1.5f + 1e-4f);
    // Adding 1.5 measures from the road's start: the last piece, 1.5 to 2.0, floors to tile 3 and
    // ends at 3.5, under 4. The 1e-4 keeps a start rounded to 2.99999 out of tile 2.
    EXPECT_LE(hi + 1.5f, tileStart + 1.0f + 1e-3f) << "quad " << q / 4;
    covered += hi - lo;
  }
  EXPECT_NEAR(covered, 3.5f, 1e-3f);

  world.frames.Step();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].vertices.size(), tiled.size());
  EXPECT_EQ(device.draws[0].indices.size(), tiled.size() / 4 * 6);
  EXPECT_NE(device.draws[0].texture, 0u);

  const Bounds b = mesh.worldBounds();
  EXPECT_NEAR(b.min.x, -1.5f, 1e-3f);
  EXPECT_NEAR(b.max.y, 0.5f, 1e-3f);  // half the default 1-unit width
}

TEST(RenderMesh, WithoutAPathNothingIsDrawn) {
  test::RecordingDevice device;
  test::RenderWorld world{&device};
  GameObject& o = world.engine.CreateObject("bare");
  auto& mesh = o.AddComponent<MeshRenderer>();
  EXPECT_TRUE(mesh.TiledRoad().empty());
  world.frames.Step();
  EXPECT_TRUE(device.draws.empty());
}

}  // namespace
}  // namespace engine
