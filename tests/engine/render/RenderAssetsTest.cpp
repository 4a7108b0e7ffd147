/*
 * Tests loading sprites and fonts from a folder, and the lifetime of the textures made from them.
 * The asset tests write real files into a temporary folder, then load them by name without
 * extension through an AssetDatabase whose SDL factories must be registered first. The texture
 * tests build sprites straight from images in memory and count what a RecordingDevice holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/AssetDatabase.h"
#include "engine/render/Font.h"
#include "engine/render/ImageTextures.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class RenderAssets : public ::testing::Test {
 protected:
  // Reading temp here relies on it being declared before dir, since members are built in
  // declaration order.
  RenderAssets() : dir(temp.path()) {}

  // The unnamed stream closes at the end of the statement, so the file is complete before a test
  // loads it. Binary mode matters because cut PNG bytes go through here too, and newline
  // translation would alter them.
  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // A failed ASSERT_TRUE leaves only this helper; the calling test is marked failed but runs on.
  void WritePicture(const std::string& name, const Image& img) {
    std::string error;
    ASSERT_TRUE(WritePng(img, (dir / name).string(), &error)) << error;
  }

  // A folder of its own per test: shards of this program may run at once with one process id
  // (under node every process has the same one).
  test::TempDir temp{"render_assets"};
  fs::path dir;
};

TEST_F(RenderAssets, PngRoundTripKeepsEveryPixel) {
  Image img = *test::SolidImage(3, 2, 1, 2, 3, 4);
  img.rgba[0] = 200;                    // top-left red
  // Row 1, column 2 of a 3-wide picture is pixel 5; its alpha is byte 5 * 4 + 3 = 23, the last of
  // the 24. Changing the first and last pixels exposes flipped rows or a lost alpha channel.
  img.rgba[(1 * 3 + 2) * 4 + 3] = 128;  // bottom-right half transparent
  WritePicture("p.png", img);
  std::ifstream in(dir / "p.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  Image back;
  std::string error;
  ASSERT_TRUE(DecodeImage(bytes, &back, &error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, img.rgba);

  const std::vector<std::uint8_t> junk{1, 2, 3, 4, 5};
  EXPECT_FALSE(DecodeImage(junk, &back, &error));
  EXPECT_FALSE(error.empty());
  // An image with no pixels is refused rather than written as an empty file.
  EXPECT_FALSE(WritePng(Image{}, (dir / "empty.png").string(), &error));
}

TEST_F(RenderAssets, SpriteFactoryReadsTheSidecarMeta) {
  WritePicture("ball.png", *test::SolidImage(40, 20, 255, 255, 255));
  // At 20 pixels a unit the 40x20 picture measures 2 x 1 units, checked below.
  WriteFile("ball.meta", R"({"pivot": [0.25, 0], "ppu": 20, "border": [1, 2, 3, 4]})");
  WritePicture("plain.png", *test::SolidImage(50, 50, 0, 0, 0));
  WritePicture("broken.png", *test::SolidImage(8, 8, 0, 0, 0));
  // A negative ppu fails the whole load; it does not fall back to the default.
  WriteFile("broken.meta", R"({"ppu": -3})");
  WriteFile("notpng.png", "this is text");
  WriteFile("f.ttf", std::string(64, 'x'));

  AssetDatabase assets(dir.string());
  RegisterSdlAssetFactories(assets);
  auto ball = assets.Load<Sprite>("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->pivot(), Vec2(0.25f, 0.0f));
  EXPECT_EQ(ball->worldSize(), Vec2(2.0f, 1.0f));
  EXPECT_EQ(ball->border(), Vec4(1, 2, 3, 4));
  auto plain = assets.Load<Sprite>("plain");
  ASSERT_NE(plain, nullptr);
  // Without a sidecar, 50 px come out as 0.5 units, so the default is 100 pixels a unit, with the
  // pivot in the middle.
  EXPECT_EQ(plain->worldSize(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(plain->pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(assets.Load<Sprite>("broken"), nullptr);
  EXPECT_EQ(assets.Load<Sprite>("notpng"), nullptr);
  EXPECT_EQ(assets.Load<Sprite>("missing"), nullptr);
  // The 64 bytes are no real font, yet the load succeeds: the factory hands over the bytes without
  // rejecting them.
  auto font = assets.Load<Font>("f");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->bytes().size(), 64u);
}

// Loading a PNG sprite reads only its size from the header; the pixels are decoded when first
// drawn. One damaged past its header loads at that size and draws nothing.
TEST_F(RenderAssets, PngSpritesAreDecodedWhenFirstDrawn) {
  Image img = *test::SolidImage(6, 4, 10, 20, 30);
  img.rgba[0] = 99;
  WritePicture("lazy.png", img);
  std::ifstream in(dir / "lazy.png", std::ios::binary);
  const std::string png(std::istreambuf_iterator<char>(in), {});
  // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 keeps the size readable and
  // cuts into the chunk that follows.
  WriteFile("cut.png", png.substr(0, 40));

  AssetDatabase assets(dir.string());
  RegisterSdlAssetFactories(assets);
  test::RecordingDevice device;
  auto lazy = assets.Load<Sprite>("lazy");
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->pixelSize(), Vec2(6.0f, 4.0f));
  EXPECT_FLOAT_EQ(lazy->uv().u1, 1.0f);
  EXPECT_FALSE(lazy->picture().decoded()) << "sizes need no decoding";
  // Asking for the texture is what triggers the decoding; the size and uv checks above must come
  // first to show they don't.
  EXPECT_NE(lazy->Texture(device), 0u);
  EXPECT_TRUE(lazy->picture().decoded());
  EXPECT_EQ(lazy->image().rgba, img.rgba);

  auto cut = assets.Load<Sprite>("cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->pixelSize(), Vec2(6.0f, 4.0f));
  EXPECT_EQ(cut->Texture(device), 0u);
  EXPECT_TRUE(cut->image().empty());
  // Only the intact picture made a texture; the cut one added none.
  EXPECT_EQ(device.textures.size(), 1u);
}

TEST_F(RenderAssets, SpriteRegionsShareOneTextureThatGoesWithTheImage) {
  auto sheet = test::SolidImage(8, 4, 255, 255, 255);
  auto left = Sprite::FromImage(sheet, {0, 0, 4, 4});
  auto right = Sprite::FromImage(sheet, {4, 0, 4, 4});
  // Only 8 - 6 = 2 columns and 4 - 2 = 2 rows of the sheet lie inside this rectangle.
  auto clamped = Sprite::FromImage(sheet, {6, 2, 10, 10});
  EXPECT_EQ(clamped->rect().w, 2);
  EXPECT_EQ(clamped->rect().h, 2);
  EXPECT_FLOAT_EQ(right->uv().u0, 0.5f);
  EXPECT_FLOAT_EQ(right->uv().u1, 1.0f);

  test::RecordingDevice device;
  EXPECT_EQ(left->Texture(device), right->Texture(device));
  EXPECT_EQ(device.textures.size(), 1u);
  // Collecting while the image is still in use must leave its texture alone.
  ImageTextures::Collect(device);
  EXPECT_EQ(device.textures.size(), 1u);
  // The sheet and the sprites cut from it are all released before the next Collect, which then
  // frees the texture.
  sheet.reset();
  left.reset();
  right.reset();
  clamped.reset();
  ImageTextures::Collect(device);
  EXPECT_EQ(device.textures.size(), 0u);
  EXPECT_EQ(ImageTextures::CountFor(device), 0u);
}

TEST_F(RenderAssets, TexturesAreKeptPerDevice) {
  auto sprite = Sprite::FromImage(test::SolidImage(2, 2, 1, 1, 1));
  auto a = std::make_unique<test::RecordingDevice>();
  TextureId first = sprite->Texture(*a);
  EXPECT_NE(first, 0u);
  a.reset();  // a device going away takes its textures with it
  test::RecordingDevice b;
  EXPECT_NE(sprite->Texture(b), 0u);
  EXPECT_EQ(b.textures.size(), 1u);
  // A null image still gives a usable sprite, one whose texture is 0.
  EXPECT_EQ(Sprite::FromImage(nullptr)->Texture(b), 0u);
}

}  // namespace
}  // namespace engine
