/*
 * Turns asset bytes into sprites and fonts for the asset database. A sprite's bytes go through
 * PictureOf, then its optional metadata is looked up and parsed, and both meet in
 * Sprite::FromPicture. A failure in either step is logged and gives a null sprite. Fonts only have
 * their length tested before the bytes are handed on.
 */
#include "engine/backend/sdl/SdlAssetFactories.h"

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/PngSize.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

struct SpriteMeta {
  Vec2 pivot{0.5f, 0.5f};
  float ppu = 100.0f;
  Vec4 border{0.0f};
};

// Writes n floats in a row from out, so callers pass the first component of a vector with at least
// n of them. A bad element stops the loop with the earlier ones already written, which is why
// ParseMeta's callers must drop the result on failure.
bool ReadNumbers(const nlohmann::json& j, std::size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool ParseMeta(const std::vector<std::uint8_t>& bytes, SpriteMeta* meta, std::string* error) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "not a JSON object";
    return false;
  }
  if (auto it = j.find("pivot"); it != j.end() && !ReadNumbers(*it, 2, &meta->pivot.x)) {
    *error = "\"pivot\" must be [x, y]";
    return false;
  }
  if (auto it = j.find("ppu"); it != j.end()) {
    // The test is made on the float, so a tiny number that rounds to zero, such as 1e-60, is
    // refused as well.
    if (!it->is_number() || !(it->get<float>() > 0.0f)) {
      *error = "\"ppu\" must be a positive number";
      return false;
    }
    meta->ppu = it->get<float>();
  }
  if (auto it = j.find("border"); it != j.end() && !ReadNumbers(*it, 4, &meta->border.x)) {
    *error = "\"border\" must be [left, bottom, right, top]";
    return false;
  }
  return true;
}

/// A PNG is decoded when first drawn (its header gives the size), so binding a scene costs no
/// decoding; other pictures (JPEG) are decoded now. Null, logged, when the bytes are no picture.
std::shared_ptr<const LazyImage> PictureOf(AssetDatabase::Bytes bytes, std::string_view name) {
  if (const std::optional<PictureSize> size = PngSize(bytes)) {
    // The size has been read by now, so the bytes can move into the closure, which keeps them for
    // the later decode.
    return std::make_shared<const LazyImage>(
        static_cast<int>(size->width), static_cast<int>(size->height),
        [png = std::move(bytes)](Image& out, std::string& error) {
          return DecodeImage(png, &out, &error);
        },
        std::string(name));
  }
  auto image = std::make_shared<Image>();
  std::string error;
  if (!DecodeImage(bytes, image.get(), &error)) {
    log::Error("[Sprite] '{}': {}", name, error);
    return nullptr;
  }
  return std::make_shared<const LazyImage>(std::move(image));
}

}  // namespace

void RegisterSdlAssetFactories(AssetDatabase& assets) {
  assets.RegisterFactory<Sprite>(
      [&assets](AssetDatabase::Bytes bytes, std::string_view name) -> std::shared_ptr<Sprite> {
        std::shared_ptr<const LazyImage> picture = PictureOf(std::move(bytes), name);
        if (!picture) return nullptr;
        std::string error;
        SpriteMeta meta;
        // Without a .meta asset the defaults of SpriteMeta stand. The database is captured by
        // reference, so it must outlive any call of this factory.
        if (auto metaBytes = assets.FindBytes(std::string(name) + ".meta", AssetKind::Text)) {
          if (!ParseMeta(*metaBytes, &meta, &error)) {
            log::Error("[Sprite] '{}.meta': {}", name, error);
            return nullptr;
          }
        }
        return Sprite::FromPicture(std::move(picture), {}, meta.pivot, meta.ppu, meta.border);
      });
  assets.RegisterFactory<Font>(
      [](AssetDatabase::Bytes bytes, std::string_view name) -> std::shared_ptr<Font> {
        if (bytes.size() < 12) {
          log::Error("[Font] '{}': too short to be a font", name);
          return nullptr;
        }
        return std::make_shared<Font>(std::move(bytes));
      });
}

}  // namespace engine
