#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

using Fill = ui::Image::FillMethod;

std::shared_ptr<Sprite> MakeSprite(int w, int h, Vec4 border = Vec4{0.0f}) {
  auto pixels = std::make_shared<Image>();
  pixels->width = w;
  pixels->height = h;
  pixels->rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
  return Sprite::FromImage(pixels, {}, {0.5f, 0.5f}, 100.0f, border);
}

void ExpectBounds(const ui::UiRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-2f);
  EXPECT_NEAR(r.min.y, min.y, 1e-2f);
  EXPECT_NEAR(r.max.x, max.x, 1e-2f);
  EXPECT_NEAR(r.max.y, max.y, 1e-2f);
}

// A 400x200 image centred at (300, 500) on a 1080x1920 screen: screen x 100..500,
// y 400..600, which is device rows 1320..1520 (devices count rows from the top).
class UiImage : public UiFixture {
 protected:
  void SetUp() override {
    rect = &Box("Image", {300, 500}, {400, 200});
    image = &rect->gameObject().AddComponent<ui::Image>();
    image->SetColor(Color{1.0f, 0.5f, 0.25f, 1.0f});
  }
  const std::vector<UiRecordingDevice::Draw>& Draw() {
    device.Clear();
    canvas->DrawOverlay(device, cache);
    return device.draws;
  }
  void SetFill(Fill method, int origin, float amount, bool clockwise = true) {
    image->SetType(ui::Image::Type::Filled);
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillAmount(amount);
    image->SetFillClockwise(clockwise);
  }

  UiRecordingDevice device{1080, 1920};
  TextCache cache;
  ui::RectTransform* rect = nullptr;
  ui::Image* image = nullptr;
};

TEST_F(UiImage, SimpleCoversTheRectangleWithTheSprite) {
  image->SetSprite(MakeSprite(32, 32));
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].texture, 0u);
  ExpectBounds(VertexBounds(draws[0]), {100, 1320}, {500, 1520});
  EXPECT_NEAR(TriangleArea(draws[0]), 80000.0f, 1e-1f);
  for (const DrawVertex& v : draws[0].vertices) {
    EXPECT_EQ(v.color, image->color());
    // The texture's top-left is the rectangle's top-left (the device's smaller row).
    EXPECT_NEAR(v.uv.x, (v.position.x - 100.0f) / 400.0f, 1e-5f);
    EXPECT_NEAR(v.uv.y, (v.position.y - 1320.0f) / 200.0f, 1e-5f);
  }

  // Without a sprite: the plain colour.
  image->SetSprite(nullptr);
  EXPECT_EQ(Draw().at(0).texture, 0u);
}

TEST_F(UiImage, LinearFillCoversItsShareFromTheOrigin) {
  struct Case {
    Fill method;
    int origin;
    float amount;
    Vec2 min, max;  // device pixels
    float uMax;     // largest u drawn
  };
  const Case cases[] = {
      {Fill::Horizontal, 0, 0.5f, {100, 1320}, {300, 1520}, 0.5f},
      {Fill::Horizontal, 1, 0.25f, {400, 1320}, {500, 1520}, 1.0f},
      {Fill::Vertical, 0, 0.5f, {100, 1420}, {500, 1520}, 1.0f},   // bottom half
      {Fill::Vertical, 1, 0.25f, {100, 1320}, {500, 1370}, 1.0f},  // top quarter
      {Fill::Horizontal, 0, 1.0f, {100, 1320}, {500, 1520}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    SetFill(c.method, c.origin, c.amount);
    const auto& draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    ExpectBounds(VertexBounds(draws[0]), c.min, c.max);
    EXPECT_NEAR(TriangleArea(draws[0]), 80000.0f * c.amount, 1e-1f);
    float uMax = 0.0f;
    for (const DrawVertex& v : draws[0].vertices) uMax = std::max(uMax, v.uv.x);
    EXPECT_NEAR(uMax, c.uMax, 1e-5f);
  }
}

TEST_F(UiImage, RadialFillSweepsItsShareOfATurn) {
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  for (int origin = 0; origin < 4; ++origin) {
    for (bool clockwise : {true, false}) {
      for (float amount :
           {0.1f, 0.125f, 0.25f, 0.3f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 0.9f, 1.0f}) {
        SCOPED_TRACE(testing::Message()
                     << "origin " << origin << (clockwise ? " cw " : " ccw ") << amount);
        SetFill(Fill::Radial360, origin, amount, clockwise);
        const auto& draws = Draw();
        ASSERT_EQ(draws.size(), 1u);
        const auto& verts = draws[0].vertices;
        for (const DrawVertex& v : verts) {  // never outside the rectangle
          EXPECT_GE(v.position.x, 100.0f - 1e-2f);
          EXPECT_LE(v.position.x, 500.0f + 1e-2f);
          EXPECT_GE(v.position.y, 1320.0f - 1e-2f);
          EXPECT_LE(v.position.y, 1520.0f + 1e-2f);
        }
        // The last edge stands `amount` of a turn from the origin, in square-mapped space.
        const Vec2 end{(verts.back().position.x - 300.0f) / 200.0f,
                       (1920.0f - verts.back().position.y - 500.0f) / 100.0f};
        const float expected = kOriginAngle[origin] + (clockwise ? -360.0f : 360.0f) * amount;
        const float diff = std::remainder(std::atan2(end.y, end.x) * kRad2Deg - expected, 360.0f);
        EXPECT_NEAR(diff, 0.0f, 1e-2f);
        // Whole eighths cover their share of the area exactly (by symmetry).
        const float eighths = amount * 8.0f;
        if (std::abs(eighths - std::round(eighths)) < 1e-4f) {
          EXPECT_NEAR(TriangleArea(draws[0]), 80000.0f * amount, 1.0f);
        }
      }
    }
  }
  // A quarter from the top: clockwise fills the top-right quarter, the other way the top-left.
  SetFill(Fill::Radial360, 2, 0.25f, true);
  ExpectBounds(VertexBounds(Draw().at(0)), {300, 1320}, {500, 1420});
  SetFill(Fill::Radial360, 2, 0.25f, false);
  ExpectBounds(VertexBounds(Draw().at(0)), {100, 1320}, {300, 1420});
  // Texture coordinates follow the positions: the centre samples the sprite's centre.
  const DrawVertex& centre = Draw().at(0).vertices.at(0);
  EXPECT_NEAR(centre.position.x, 300.0f, 1e-3f);
  EXPECT_NEAR(centre.uv.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.uv.y, 0.5f, 1e-5f);
}

TEST_F(UiImage, ZeroFillDrawsNothing) {
  for (Fill method : {Fill::Horizontal, Fill::Vertical, Fill::Radial360}) {
    SetFill(method, 0, 0.0f);
    EXPECT_TRUE(Draw().empty()) << static_cast<int>(method);
  }
  image->SetFillAmount(-2.0f);  // clamped
  EXPECT_EQ(image->fillAmount(), 0.0f);
  image->SetFillAmount(3.0f);
  EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(UiImage, SlicedKeepsTheBordersAndStretchesTheMiddle) {
  image->SetSprite(MakeSprite(64, 64, Vec4{10, 12, 14, 16}));  // left, bottom, right, top
  image->SetType(ui::Image::Type::Sliced);
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].indices.size(), 9u * 6u);
  EXPECT_NEAR(TriangleArea(draws[0]), 80000.0f, 1e-1f);
  std::set<float> xs, ys, us, vs;
  for (const DrawVertex& v : draws[0].vertices) {
    xs.insert(std::round(v.position.x * 100.0f) / 100.0f);
    ys.insert(std::round(v.position.y * 100.0f) / 100.0f);
    us.insert(std::round(v.uv.x * 64.0f));
    vs.insert(std::round(v.uv.y * 64.0f));
  }
  EXPECT_EQ(xs, (std::set<float>{100, 110, 486, 500}));
  EXPECT_EQ(ys, (std::set<float>{1320, 1336, 1508, 1520}));  // top border 16, bottom 12
  EXPECT_EQ(us, (std::set<float>{0, 10, 50, 64}));
  EXPECT_EQ(vs, (std::set<float>{0, 16, 52, 64}));

  // Too small for its borders: they shrink together, nothing folds over.
  rect->SetSizeDelta({12, 200});
  xs.clear();
  for (const DrawVertex& v : Draw().at(0).vertices)
    xs.insert(std::round(v.position.x * 100.0f) / 100.0f);
  EXPECT_EQ(xs, (std::set<float>{294, 299, 306}));

  // At a fraction of a pixel the nine pieces still meet: every corner lands on a whole pixel.
  rect->SetAnchoredPosition({300.3f, 500.6f});
  rect->SetSizeDelta({400.45f, 200.2f});
  for (const DrawVertex& v : Draw().at(0).vertices) {
    EXPECT_EQ(v.position.x, std::round(v.position.x));
    EXPECT_EQ(v.position.y, std::round(v.position.y));
  }
}

TEST_F(UiImage, PreserveAspectFitsTheSpriteAboutThePivot) {
  image->SetSprite(MakeSprite(64, 32));
  image->SetPreserveAspect(true);
  rect->SetSizeDelta({400, 400});  // screen 100..500 x 300..700
  ExpectBounds(VertexBounds(Draw().at(0)), {100, 1320}, {500, 1520});
  rect->SetPivot({0.5f, 0.0f});  // bottom pivot: the fitted sprite sits on the bottom edge
  rect->SetAnchoredPosition({300, 300});
  ExpectBounds(VertexBounds(Draw().at(0)), {100, 1420}, {500, 1620});

  image->SetNativeSize();
  EXPECT_EQ(rect->sizeDelta(), (Vec2{64, 32}));
}

}  // namespace
}  // namespace engine::test
