/*
 * Tests what the render system draws each frame and in which order: sorting layers, culling, the
 * geometry of plain and sliced sprites, and overlays. A test adds sprites to a RenderWorld, steps
 * a frame, then reads either the system's list of drawn renderers or the draws logged by the
 * RecordingDevice. That log is cleared at each BeginFrame, so it holds the last frame only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SortingLayers.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

// The sorting layers are global, so the destructor empties the list to keep these names out of
// other tests. The device is declared before the world, which holds its address and so must be
// destroyed first.
class RenderDrawOrder : public ::testing::Test {
 protected:
  RenderDrawOrder() { SortingLayers::SetLayers({"Background", "Default", "Marbles", "Effects"}); }
  ~RenderDrawOrder() override { SortingLayers::SetLayers({}); }

  // Names from the last frame in drawing order, back to front. Call it after a Step and while the
  // drawn objects still exist.
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const Renderer* r : world.system.lastDrawn()) names.push_back(r->gameObject().name());
    return names;
  }

  test::RecordingDevice device;
  test::RenderWorld world{&device};
};

TEST_F(RenderDrawOrder, LayerThenOrderThenCreation) {
  struct Case {
    const char* name;
    const char* layer;
    int order;
  };
  // Layer outranks order: "bg" with 100 comes first and "fx" with -5 last. Within Marbles, order 3
  // puts "marbleHigh" behind the two created with 0, of which the earlier one is drawn first.
  const Case cases[] = {
      {"fx", "Effects", -5},     {"marbleHigh", "Marbles", 3}, {"bg", "Background", 100},
      {"marbleA", "Marbles", 0}, {"plain", "Default", 0},      {"marbleB", "Marbles", 0},
  };
  for (const Case& c : cases) {
    SpriteRenderer& r = world.AddSprite(c.name, {0, 0, 0});
    r.SetSortingLayerName(c.layer);
    r.SetSortingOrder(c.order);
  }
  world.frames.Step();
  EXPECT_EQ(DrawnNames(),
            (std::vector<std::string>{"bg", "plain", "marbleA", "marbleB", "marbleHigh", "fx"}));
  ASSERT_EQ(device.draws.size(), 6u);

  // Changing the layer list re-ranks renderers that already cached theirs.
  SortingLayers::SetLayers({"Effects", "Default", "Background", "Marbles"});
  world.frames.Step();
  EXPECT_EQ(DrawnNames(),
            (std::vector<std::string>{"fx", "plain", "bg", "marbleA", "marbleB", "marbleHigh"}));
}

TEST_F(RenderDrawOrder, UnknownLayerDrawsAsDefault) {
  world.AddSprite("late", {0, 0, 0}).SetSortingOrder(1);
  // The misspelling is deliberate. Ranked as Default with order 0, it falls after "bg" and before
  // "late", although "late" was created first.
  world.AddSprite("typo", {0, 0, 0}).SetSortingLayerName("Marbels");
  world.AddSprite("bg", {0, 0, 0}).SetSortingLayerName("Background");
  world.frames.Step();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"bg", "typo", "late"}));
}

TEST_F(RenderDrawOrder, CullsOffScreenDisabledAndInactive) {
  world.AddSprite("seen", {0, 0, 0});
  // The view is 2.8125 units either side (aspect 540:960); sprites are 1 unit wide.
  world.AddSprite("edge", {3.2f, 0, 0});
  // Its left edge is at 3.4 - 0.5 = 2.9, past 2.8125, while "edge" above starts at 2.7 and still
  // shows. "above" begins at 5.6 - 0.5 = 5.1, over the top at 5.
  world.AddSprite("right", {3.4f, 0, 0});
  world.AddSprite("above", {0, 5.6f, 0});
  world.AddSprite("disabled", {0, 0, 0}).SetEnabled(false);
  world.AddSprite("inactive", {0, 0, 0}).gameObject().SetActive(false);
  world.frames.Step();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"seen", "edge"}));
}

TEST_F(RenderDrawOrder, CameraCullingMaskAndClearColour) {
  const int hidden = Layers::Define("Hidden");
  ASSERT_GE(hidden, 0);
  // The mask has a bit for each layer to draw; inverting the mask of "Hidden" leaves every layer
  // but that one.
  world.camera->SetCullingMask(~static_cast<int>(Layers::GetMask({"Hidden"})));
  world.camera->SetBackgroundColor(Color::Bytes(10, 20, 30));
  world.AddSprite("shown", {0, 0, 0});
  world.AddSprite("hidden", {0, 0, 0}).gameObject().SetLayer(hidden);
  world.frames.Step();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shown"}));
  EXPECT_EQ(device.clearColor, Color::Bytes(10, 20, 30));
}

TEST_F(RenderDrawOrder, SpriteQuadLandsWhereTheCameraSees) {
  // 960 px over 10 units: 96 px a unit; a 1x1 sprite at (1, 2) is centred on x 270 + 96 and
  // y 480 - 192 (y runs down on the device).
  SpriteRenderer& r = world.AddSprite("s", {1, 2, 0}, Color::Bytes(255, 0, 0));
  r.SetFlipX(true);
  world.frames.Step();
  ASSERT_EQ(device.draws.size(), 1u);
  const auto& d = device.draws[0];
  ASSERT_EQ(d.vertices.size(), 4u);
  // The extent is taken over all four vertices because flipping changes which of them is leftmost.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DrawVertex& v : d.vertices) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    EXPECT_EQ(v.color, Color::Bytes(255, 0, 0));
  }
  EXPECT_NEAR(minX, 270 + 96 - 48, 1e-3);
  EXPECT_NEAR(maxX, 270 + 96 + 48, 1e-3);
  EXPECT_NEAR(minY, 480 - 192 - 48, 1e-3);
  EXPECT_NEAR(maxY, 480 - 192 + 48, 1e-3);
  // Flipped: the vertex at the left of the screen carries the right edge of the picture.
  const DrawVertex& first = d.vertices[0];
  // The flip shows in the positions: vertex 0 carries u 0, the picture's left edge, yet sits at x
  // 414, the quad's right side.
  EXPECT_NEAR(first.position.x, 270 + 96 + 48, 1e-3);
  EXPECT_FLOAT_EQ(first.uv.x, 0.0f);
  EXPECT_EQ(device.textures.size(), 1u);
}

TEST_F(RenderDrawOrder, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
  // A 10 px picture at 10 ppu with 2 px borders, stretched to 3 x 2 units: 96 px a unit.
  SpriteRenderer& r = world.AddSprite("panel", {0, 0, 0});
  r.SetSprite(Sprite::FromImage(test::SolidImage(10, 10, 255, 255, 255), {}, {0.5f, 0.5f}, 10.0f,
                                Vec4{2, 2, 2, 2}));
  r.SetDrawMode(SpriteDrawMode::Sliced);
  r.SetSize({3, 2});
  world.frames.Step();
  ASSERT_EQ(device.draws.size(), 1u);
  const auto& d = device.draws[0];
  // A 4 x 4 grid of vertices makes nine quads, each of two triangles with six indices.
  ASSERT_EQ(d.vertices.size(), 16u);
  EXPECT_EQ(d.indices.size(), 9u * 6);
  std::vector<float> xs, us;
  // The first four vertices form one row across the panel, enough to read the column positions and
  // their u values.
  for (int i = 0; i < 4; ++i) {
    xs.push_back(d.vertices[static_cast<std::size_t>(i)].position.x);
    us.push_back(d.vertices[static_cast<std::size_t>(i)].uv.x);
  }
  // 2 px at 10 ppu is 0.2 units, or 19.2 px on the device. In the texture the same borders end at
  // 2 / 10 and 8 / 10, whatever the panel's size.
  const float borderPx = 0.2f * 96;
  EXPECT_NEAR(xs[1] - xs[0], borderPx, 1e-3);
  EXPECT_NEAR(xs[3] - xs[2], borderPx, 1e-3);
  EXPECT_NEAR(xs[3] - xs[0], 3 * 96, 1e-3);
  EXPECT_FLOAT_EQ(us[1], 0.2f);
  EXPECT_FLOAT_EQ(us[2], 0.8f);
  // The bounds follow the size that was set, not the picture's own 1 unit; culling by the latter
  // would drop panels still in view.
  EXPECT_NEAR(r.worldBounds().size().x, 3.0f, 1e-5);
}

TEST_F(RenderDrawOrder, OverlaysDrawAfterTheWorldByOrder) {
  // Logs two numbers a call: its order, then how many draws the device had already received. The
  // cast holds because the fixture's device is a RecordingDevice.
  struct Overlay final : ScreenOverlay {
    Overlay(int order, std::vector<int>* log) : order(order), log(log) {}
    int overlaySortingOrder() const override { return order; }
    void DrawOverlay(RenderDevice& device, TextCache&) override {
      log->push_back(order);
      log->push_back(static_cast<int>(static_cast<test::RecordingDevice&>(device).draws.size()));
    }
    int order;
    std::vector<int>* log;
  };
  std::vector<int> log;
  Overlay popup(10, &log), map(0, &log);
  // Added in the opposite of their drawing order, so the result can't come from the order of the
  // calls.
  world.system.AddOverlay(&popup);
  world.system.AddOverlay(&map);
  world.AddSprite("s", {0, 0, 0});
  world.frames.Step();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 10, 1}));  // map first, each after the world's draw
  world.system.RemoveOverlay(&popup);
  log.clear();
  world.frames.Step();
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

TEST_F(RenderDrawOrder, NothingDrawnWhenDrawingIsOff) {
  world.AddSprite("s", {0, 0, 0});
  world.system.SetDrawingEnabled(false);
  world.frames.Step(2);
  // The device counts frames in BeginFrame, so 0 after two steps means it was not even asked to
  // clear.
  EXPECT_EQ(device.frames, 0);
  world.system.SetDrawingEnabled(true);
  world.frames.Step();
  EXPECT_EQ(device.frames, 1);
}

}  // namespace
}  // namespace engine
