/*
 * Draws a sprite once with a tinted, faded base and then lays up to four overlays on it, each
 * driven by a material float. The overlays reuse the sprite's geometry but sample mask textures
 * derived from its image, which are made on first use and cached per device and image. Draw reads
 * the floats, draws the base, then asks MaskTexture for what each active effect needs and passes
 * it to DrawRecoloured or DrawShine. The mask table and the scratch buffers are shared static
 * state, and stale masks are released only when a new image enters the table.
 */
#include "engine/render/SpriteEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// How much of its opacity a full ghost keeps, and how strongly it glows.
constexpr float kGhostOpacity = 0.45f;
constexpr float kGhostGlow = 0.45f;
// Half width of the shine band, in sprite widths.
constexpr float kShineHalfWidth = 0.16f;

// Defaults handed to GetColor for the material's optional colours.
constexpr Color kShineColor{1.0f, 1.0f, 0.95f, 1.0f};
constexpr Color kOutlineColor{1.0f, 0.95f, 0.65f, 1.0f};
constexpr Color kGhostColor{0.65f, 0.85f, 1.0f, 1.0f};
constexpr Color kSwapColor{1.0f, 0.55f, 0.2f, 1.0f};

// NaN and infinity become 0, which turns the effect off instead of spreading into colours and
// positions.
float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

Color Mul(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// ---- masks: images derived once from a sprite image's alpha

enum class Mask : std::uint8_t { Silhouette, Grey, Rim };
// Must equal the number of Mask values, because Held::textures is indexed by them.
constexpr std::size_t kMaskKinds = 3;

// The result has the source's size, so the sprite's texture coordinates fit the mask unchanged.
// Silhouette and Grey copy the source alpha; Rim computes its own.
std::shared_ptr<Image> MakeMask(const Image& src, Mask kind) {
  auto out = std::make_shared<Image>();
  out->width = src.width;
  out->height = src.height;
  out->rgba.resize(src.rgba.size());
  const std::size_t n = static_cast<std::size_t>(src.width) * src.height;
  if (kind == Mask::Silhouette || kind == Mask::Grey) {
    // Grey keeps the shading: luminance, stretched so the brightest pixel is white.
    float top = 1.0f;
    if (kind == Mask::Grey) {
      top = 0.0f;
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &src.rgba[i * 4];
        // Fully transparent pixels are left out, since a bright colour hidden in them would darken
        // the visible ones.
        if (p[3] > 0) top = std::max(top, 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
      }
      // Turns the peak into a divisor: a brightest luminance of 127.5 gives 0.5, so 127.5 maps to
      // 255 and 51 to 102. An all-black image keeps 1 and avoids dividing by zero.
      top = top > 0.0f ? top / 255.0f : 1.0f;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* p = &src.rgba[i * 4];
      std::uint8_t* q = &out->rgba[i * 4];
      std::uint8_t v = 255;
      if (kind == Mask::Grey) {
        const float lum = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / top;
        v = static_cast<std::uint8_t>(std::clamp(lum, 0.0f, 255.0f));
      }
      q[0] = q[1] = q[2] = v;
      q[3] = p[3];
    }
    return out;
  }
  // Rim: opaque pixels near transparency. A box blur of the alpha drops toward the edge, so
  // (1 - blur) rises from 0 deep inside to about 0.5 on the edge.
  const int w = src.width, h = src.height;
  // The blur radius follows the smaller side, so the rim keeps its proportion: 60 pixels give 5,
  // and anything under 36 gives the minimum of 2.
  const int k = std::max(2, std::min(w, h) / 12);
  std::vector<float> alpha(n), tmp(n);
  for (std::size_t i = 0; i < n; ++i) alpha[i] = src.rgba[i * 4 + 3] / 255.0f;
  // One pass of a box blur along rows or along columns. It reads one buffer and writes another,
  // because the sliding window still needs values whose positions have already been written.
  auto blur = [&](const std::vector<float>& in, std::vector<float>& res, bool rows) {
    const int lines = rows ? h : w, len = rows ? w : h;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> float {
        i = std::clamp(i, -1, len);
        if (i < 0 || i >= len) return 0.0f;  // outside the image counts as transparent
        return in[rows ? static_cast<std::size_t>(l) * w + i : static_cast<std::size_t>(i) * w + l];
      };
      // The sum starts as the window around pixel 0, from -k to k. Each step then adds the
      // entering value and drops the leaving one, so the cost per pixel does not grow with k.
      float sum = 0.0f;
      for (int i = -k; i <= k; ++i) sum += at(i);
      for (int i = 0; i < len; ++i) {
        res[rows ? static_cast<std::size_t>(l) * w + i : static_cast<std::size_t>(i) * w + l] =
            sum / static_cast<float>(2 * k + 1);
        sum += at(i + k + 1) - at(i - k);
      }
    }
  };
  // Blurring the rows and then the columns of that result equals a square blur of side 2k + 1.
  blur(alpha, tmp, true);
  std::vector<float> blurred(n);
  blur(tmp, blurred, false);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* q = &out->rgba[i * 4];
    // On a straight edge with k = 5, an opaque border pixel sees 6 opaque columns of 11, so (1 -
    // 6/11) * 2.2 is about 1, full strength. Multiplying by alpha keeps the rim off transparent
    // pixels outside the shape.
    const float rim = std::clamp((1.0f - blurred[i]) * 2.2f, 0.0f, 1.0f) * alpha[i];
    q[0] = q[1] = q[2] = 255;
    q[3] = static_cast<std::uint8_t>(rim * 255.0f + 0.5f);
  }
  return out;
}

struct Held {
  std::weak_ptr<const Image> image;  // tells a reused address from the same image
  // Indexed by Mask; 0 means that kind has not been made yet.
  std::array<TextureId, kMaskKinds> textures{};
};
using PerDevice = std::unordered_map<const Image*, Held>;

// The outer key is the device's serial, the inner key the image's address.
std::unordered_map<std::uint64_t, PerDevice>& Masks() {
  static std::unordered_map<std::uint64_t, PerDevice> table;
  return table;
}

// Drops the masks of images nobody holds and of devices that are gone. Run only when a mask
// is made, so a steady frame does no work here.
void Sweep(RenderDevice& device) {
  auto& table = Masks();
  for (auto it = table.begin(); it != table.end();) {
    // Entries of a dead device are just forgotten, as there is no device left to destroy their
    // textures on.
    if (it->first != device.serial() && RenderDevice::FindLive(it->first) == nullptr) {
      it = table.erase(it);
    } else {
      ++it;
    }
  }
  PerDevice& held = table[device.serial()];
  for (auto it = held.begin(); it != held.end();) {
    // Only the current device's textures are destroyed here; those of other live devices wait for
    // a sweep run with that device.
    if (it->second.image.expired()) {
      for (TextureId t : it->second.textures) {
        if (t != 0) device.DestroyTexture(t);
      }
      it = held.erase(it);
    } else {
      ++it;
    }
  }
}

TextureId MaskTexture(RenderDevice& device, const std::shared_ptr<const Image>& image, Mask kind) {
  if (!image || image->empty()) return 0;
  PerDevice& held = Masks()[device.serial()];
  auto it = held.find(image.get());
  // The address matches but the image does not: the old one died and a new one took its place in
  // memory. Its textures show the wrong shape, so they are destroyed before the entry is replaced.
  if (it != held.end() && it->second.image.lock() != image) {
    for (TextureId t : it->second.textures) {
      if (t != 0) device.DestroyTexture(t);
    }
    held.erase(it);
    it = held.end();
  }
  if (it == held.end()) {
    Sweep(device);
    // The entry holds only a weak reference, so caching a mask does not keep its image alive.
    // Sweep does not remove the current device's table, whatever else it erases.
    it = Masks()[device.serial()].emplace(image.get(), Held{image, {}}).first;
  }
  TextureId& id = it->second.textures[static_cast<std::size_t>(kind)];
  // Each kind is built when first wanted, so a sprite that only shines never pays for the rim
  // blur.
  if (id == 0) id = device.CreateTexture(*MakeMask(*image, kind));
  return id;
}

// ---- geometry

// Scratch buffers of the main thread: capacity is kept, so steady frames do not allocate.
std::vector<DrawVertex>& ScratchVertices() {
  static std::vector<DrawVertex> v;
  return v;
}
std::vector<int>& ScratchIndices() {
  static std::vector<int> v;
  return v;
}

void DrawRecoloured(const SpriteDrawContext& ctx, TextureId texture, Color color, BlendMode blend) {
  // Works on a copy, so the context's own vertices keep their colours for the overlays that
  // follow.
  auto& verts = ScratchVertices();
  verts.assign(ctx.vertices.begin(), ctx.vertices.end());
  for (DrawVertex& v : verts) v.color = color;
  ctx.DrawExtra(texture, verts, ctx.indices, blend);
}

DrawVertex Between(const DrawVertex& a, const DrawVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, Lerp(a.color, b.color, t),
          a.uv + (b.uv - a.uv) * t};
}

// The light band: the geometry's triangles clipped to the slabs on either side of the band's
// centre line, with the light falling off linearly to 0 at the slab's far side, so the
// interpolated vertex colours draw the band exactly.
void DrawShine(const SpriteDrawContext& ctx, TextureId texture, const Material& m, Color color) {
  // The sprite's extent is taken from its vertices' texture coordinates, so the sweep spans just
  // this region even when the image holds other sprites.
  Vec2 lo{1e9f}, hi{-1e9f};
  for (const DrawVertex& v : ctx.vertices) lo = glm::min(lo, v.uv), hi = glm::max(hi, v.uv);
  // The lower bound avoids dividing by zero when the geometry has no width or height in texture
  // space.
  const Vec2 span = glm::max(hi - lo, Vec2{1e-6f});
  // Sprite space: centred, x right, y up (v runs down).
  auto local = [&](Vec2 uv) {
    return Vec2{(uv.x - lo.x) / span.x - 0.5f, 0.5f - (uv.y - lo.y) / span.y};
  };
  // The sweep direction: (-1, 0) turned by -rotate, so pi sweeps toward +x.
  const float r = m.GetFloat(SpriteEffects::kShineRotate);
  const Vec2 dir{-std::cos(r), std::sin(r)};
  // The farthest any point of the unit square lies from its centre along dir: 0.5 for a horizontal
  // sweep, about 0.707 for a diagonal one.
  const float reach = 0.5f * (std::abs(dir.x) + std::abs(dir.y));
  const float w = kShineHalfWidth;
  // Places the whole band just outside the sprite at both ends. For a horizontal sweep, location 0
  // gives -0.66, 0.5 gives 0 and 1 gives 0.66.
  const float centre =
      -reach - w + Clamp01(m.GetFloat(SpriteEffects::kShineLocation)) * 2.0f * (reach + w);

  auto& verts = ScratchVertices();
  auto& idx = ScratchIndices();
  verts.clear();
  idx.clear();
  // Eight slots are ample: a triangle has 3 corners and each of the two clips adds at most one, so
  // 5 is the maximum.
  std::array<DrawVertex, 8> poly{}, next{};
  std::array<float, 8> along{}, nextAlong{};
  for (std::size_t t = 0; t + 2 < ctx.indices.size(); t += 3) {
    for (int side = 0; side < 2; ++side) {
      const float s0 = side == 0 ? centre - w : centre;
      const float s1 = side == 0 ? centre : centre + w;
      int count = 3;
      for (int i = 0; i < 3; ++i) {
        poly[i] = ctx.vertices[static_cast<std::size_t>(ctx.indices[t + i])];
        along[i] = glm::dot(local(poly[i].uv), dir);
      }
      // Two half-plane clips: along >= s0, then along <= s1.
      for (int pass = 0; pass < 2 && count > 0; ++pass) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
          const int j = (i + 1) % count;
          const float di = pass == 0 ? along[i] - s0 : s1 - along[i];
          const float dj = pass == 0 ? along[j] - s0 : s1 - along[j];
          // Corners on the inner side of the cut, or exactly on it, are kept in order, which keeps
          // the polygon's winding.
          if (di >= 0.0f) next[out] = poly[i], nextAlong[out++] = along[i];
          if ((di >= 0.0f) != (dj >= 0.0f)) {
            // The edge crosses the cut where the distance is 0: di = 0.3 and dj = -0.1 give f =
            // 0.75. The divisor cannot be 0, because one distance is negative and the other is
            // not.
            const float f = di / (di - dj);
            next[out] = Between(poly[i], poly[j], f);
            nextAlong[out++] = along[i] + (along[j] - along[i]) * f;
          }
        }
        count = out;
        poly = next;
        along = nextAlong;
      }
      // Nothing of this triangle lies within the slab.
      if (count < 3) continue;
      const int base = static_cast<int>(verts.size());
      for (int i = 0; i < count; ++i) {
        DrawVertex v = poly[i];
        // Full light on the centre line, half at 0.08 from it, none at 0.16.
        const float light = std::clamp(1.0f - std::abs(along[i] - centre) / w, 0.0f, 1.0f);
        v.color = {color.r, color.g, color.b, color.a * light};
        verts.push_back(v);
      }
      // Clipping a triangle leaves a convex polygon, so a fan from its first corner covers it: 4
      // corners give (0, 1, 2) and (0, 2, 3).
      for (int i = 1; i + 1 < count; ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
    }
  }
  if (!idx.empty()) ctx.DrawExtra(texture, verts, idx, BlendMode::Additive);
}

// Null for a renderer of another type or one without a sprite; Draw then stops after the base.
const Sprite* SpriteOf(const Renderer& renderer) {
  const auto* s = dynamic_cast<const SpriteRenderer*>(&renderer);
  return s != nullptr && s->sprite() ? s->sprite().get() : nullptr;
}

}  // namespace

void SpriteEffects::Draw(const Material& m, SpriteDrawContext& ctx) {
  const float fade = Clamp01(m.GetFloat(kFadeAmount));
  const float ghost = Clamp01(m.GetFloat(kGhostBlend));
  const float swap = Clamp01(m.GetFloat(kColorSwapBlend));
  const float outline = Clamp01(m.GetFloat(kInnerOutlineAlpha));
  const float shine = Clamp01(m.GetFloat(kShineGlow));
  // Fade and ghost multiply: a fade of 0.5 with a full ghost keeps 0.5 * 0.45 = 0.225 of the
  // opacity. Only a full fade reaches 0, since a ghost alone keeps at least 0.45.
  const float keep = (1.0f - fade) * (1.0f - (1.0f - kGhostOpacity) * ghost);
  if (keep <= 0.0f) return;

  const Color ghostColor = m.GetColor("_GhostColor", kGhostColor);
  Color tint = m.GetColor("_Color", Color::White());
  // Blending from white leaves the tint untouched at ghost 0.
  tint = Mul(tint, Lerp(Color::White(), ghostColor, ghost));
  tint.a *= keep;
  ctx.Tint(tint);
  ctx.DrawBase();

  const Sprite* sprite = SpriteOf(ctx.renderer);
  // With no overlay active, this returns before any image is decoded or mask made.
  if (sprite == nullptr || (swap <= 0.0f && ghost <= 0.0f && outline <= 0.0f && shine <= 0.0f)) {
    return;
  }
  RenderDevice& device = ctx.draw.device();
  const auto& image = sprite->sharedImage();
  // Overlays carry the same keep factor as the base, so they fade out together with the sprite.
  auto scaled = [keep](Color c, float amount) { return Color{c.r, c.g, c.b, c.a * amount * keep}; };
  // The swap goes first because it covers the base with alpha blending; drawn later, it would also
  // cover the light the additive overlays add.
  if (swap > 0.0f) {
    if (TextureId t = MaskTexture(device, image, Mask::Grey)) {
      DrawRecoloured(ctx, t, scaled(m.GetColor("_ColorSwapColor", kSwapColor), swap),
                     BlendMode::Alpha);
    }
  }
  if (ghost > 0.0f) {
    if (TextureId t = MaskTexture(device, image, Mask::Silhouette)) {
      DrawRecoloured(ctx, t, scaled(ghostColor, kGhostGlow * ghost), BlendMode::Additive);
    }
  }
  if (outline > 0.0f) {
    if (TextureId t = MaskTexture(device, image, Mask::Rim)) {
      DrawRecoloured(ctx, t, scaled(m.GetColor("_InnerOutlineColor", kOutlineColor), outline),
                     BlendMode::Additive);
    }
  }
  if (shine > 0.0f) {
    // The silhouette's alpha cuts the band to the sprite's shape, and its white leaves the shine
    // colour unchanged.
    if (TextureId t = MaskTexture(device, image, Mask::Silhouette)) {
      DrawShine(ctx, t, m, scaled(m.GetColor("_ShineColor", kShineColor), shine));
    }
  }
}

std::size_t SpriteEffects::MaskCountFor(const RenderDevice& device) {
  // Uses find, so that counting does not create an entry for the device.
  auto it = Masks().find(device.serial());
  if (it == Masks().end()) return 0;
  std::size_t count = 0;
  for (const auto& [image, held] : it->second) {
    for (TextureId t : held.textures) count += t != 0 ? 1 : 0;
  }
  return count;
}

}  // namespace engine
