/*
 * Draws textured triangles through an SDL renderer, gathering them into batches and packing small
 * images into shared atlas pages. CreateTexture puts an image on a page or in a texture of its
 * own, and DrawGeometry maps its uv to match and adds the triangles to the waiting batch. Flush
 * hands that batch to SDL as one call when the texture or blend mode changes. Anything that alters
 * textures, clip or viewport, or reads pixels, flushes first, so earlier triangles are drawn under
 * the state they were given in.
 */
#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlFontCache.h"
#include "engine/backend/sdl/SdlSurfaces.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kGutter = 2;       // edge copies around a packed image, wider than a filter tap
constexpr int kPageSide = 2048;  // atlas page size, lowered to what the renderer allows
// Shared by linear and nearest pages. A full-size page takes 2048 * 2048 * 4 bytes, or 16 MiB, so
// eight take 128 MiB.
constexpr std::size_t kMaxPages = 8;
constexpr float kUvSlack = 1e-4f;  // uv this far outside 0..1 still reads the image's own edge

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha:
      break;
  }
  // Alpha ends up here, and so would a value outside the enum.
  return SDL_BLENDMODE_BLEND;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, bool linear) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) {
    log::Error("[SdlRenderDevice] cannot make a {}x{} texture: {}", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Returns a texture holding just this image, or null after logging; a texture that cannot be
// filled is destroyed, so nothing leaks.
SDL_Texture* UploadOwn(SDL_Renderer* renderer, const std::uint8_t* rgba, int w, int h,
                       bool linear) {
  SDL_Texture* texture = MakeTexture(renderer, w, h, linear);
  if (texture && SDL_UpdateTexture(texture, nullptr, rgba, w * 4) != 0) {
    log::Error("[SdlRenderDevice] cannot fill a texture: {}", SDL_GetError());
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

}  // namespace

struct SdlRenderDevice::State {
  /// An atlas texture filled shelf by shelf; emptied for reuse once nothing on it lives.
  struct Page {
    SDL_Texture* texture = nullptr;
    bool linear = true;
    // The open shelf's top and height, and the x where its next slot starts.
    int shelfY = 0, shelfH = 0, cursorX = 0;
    // Textures now on the page. CreateTexture raises it once the upload has worked, not Place.
    int live = 0;
  };
  struct Entry {
    SDL_Texture* own = nullptr;  // a texture of its own: unpacked, or made when uv leave 0..1
    int page = -1;               // atlas page, or -1
    float u0 = 0, v0 = 0, du = 1, dv = 1;  // where the image lies on the page, in page uv
    bool linear = true;
    Image pixels;  // packed images keep theirs, to make `own` on demand
  };

  bool packing = false;
  int pageSide = kPageSide;
  std::unordered_map<TextureId, Entry> textures;
  std::vector<Page> pages;
  TextureId next = 1;
  SdlFontCache fonts;

  // The batch not yet handed to SDL.
  SDL_Texture* batchTexture = nullptr;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  int geometryCalls = 0;
  std::vector<std::uint8_t> slot;  // staging for a packed image with its gutter

  /// Places a w x h slot on a page of that filter; false when every page is full.
  bool Place(SDL_Renderer* renderer, int w, int h, bool linear, int* pageIndex, int* x, int* y) {
    // The first pass tries the existing pages and the second runs after a page was added. Slots go
    // left to right on a shelf as tall as its tallest slot: after 100x50 and 100x30 the cursor is
    // at x 200, and the next shelf starts at y 50.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < pages.size(); ++i) {
        Page& p = pages[i];
        if (p.linear != linear) continue;
        // Room is not given back slot by slot; a page starts over only when its last texture is
        // gone.
        if (p.live == 0) p.shelfY = p.shelfH = p.cursorX = 0;
        if (p.cursorX + w > pageSide) {  // next shelf
          // Tested before the shelf is closed, so a page that cannot take this slot keeps its open
          // shelf for narrower ones.
          if (p.shelfY + p.shelfH + h > pageSide) continue;
          p.shelfY += p.shelfH;
          p.shelfH = 0;
          p.cursorX = 0;
        }
        if (p.shelfY + h > pageSide) continue;
        *pageIndex = static_cast<int>(i);
        *x = p.cursorX;
        *y = p.shelfY;
        p.cursorX += w;
        p.shelfH = std::max(p.shelfH, h);
        return true;
      }
      if (pass == 1 || pages.size() >= kMaxPages) return false;
      SDL_Texture* texture = MakeTexture(renderer, pageSide, pageSide, linear);
      if (!texture) return false;
      pages.push_back(Page{texture, linear, 0, 0, 0, 0});
    }
    return false;
  }
};

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, TexturePacking packing)
    : renderer_(renderer), state_(std::make_unique<State>()) {
  SDL_RendererInfo info{};
  const bool known = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0;
  // Auto packs only when the renderer is known and not a software one.
  state_->packing = packing == TexturePacking::On || (packing == TexturePacking::Auto && known &&
                                                      !(info.flags & SDL_RENDERER_SOFTWARE));
  if (known && info.max_texture_width > 0 && info.max_texture_height > 0) {
    state_->pageSide = std::min({kPageSide, info.max_texture_width, info.max_texture_height});
  }
  // A page must hold the largest packable image with a gutter on both sides, or packing is turned
  // off.
  if (state_->pageSide < kMaxPackedSide + 2 * kGutter) state_->packing = false;
}

// Uses the renderer's textures without owning the renderer, which must still exist here. A batch
// not yet flushed is dropped.
SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, entry] : state_->textures) {
    if (entry.own) SDL_DestroyTexture(entry.own);
  }
  for (auto& page : state_->pages) SDL_DestroyTexture(page.texture);
}

int SdlRenderDevice::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderDevice::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

TextureId SdlRenderDevice::CreateTexture(const Image& image, bool linearFilter) {
  if (image.empty() ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return 0;
  }
  // Waiting triangles may use the page about to be written, so they go out first.
  Flush();
  State& s = *state_;
  State::Entry entry;
  entry.linear = linearFilter;
  int page = -1, x = 0, y = 0;
  // The slot has a gutter on all four sides: a 60x30 image takes 64x34.
  const int sw = image.width + 2 * kGutter, sh = image.height + 2 * kGutter;
  if (s.packing && image.width <= kMaxPackedSide && image.height <= kMaxPackedSide &&
      s.Place(renderer_, sw, sh, linearFilter, &page, &x, &y)) {
    // The image with its edge rows and columns repeated into the gutter: filtering at the
    // border then reads what clamping to the edge of a texture of its own would.
    s.slot.resize(static_cast<std::size_t>(sw) * sh * 4);
    for (int row = 0; row < sh; ++row) {
      // For an image 30 rows high, slot rows 0 and 1 repeat source row 0, rows 2 to 31 are the
      // image, and rows 32 and 33 repeat row 29. Columns work the same way.
      const int srcY = std::clamp(row - kGutter, 0, image.height - 1);
      const std::uint8_t* src =
          image.rgba.data() + static_cast<std::size_t>(srcY) * image.width * 4;
      std::uint8_t* dst = s.slot.data() + static_cast<std::size_t>(row) * sw * 4;
      for (int col = 0; col < sw; ++col) {
        const int srcX = std::clamp(col - kGutter, 0, image.width - 1);
        std::copy_n(src + srcX * 4, 4, dst + col * 4);
      }
    }
    const SDL_Rect rect{x, y, sw, sh};
    if (SDL_UpdateTexture(s.pages[static_cast<std::size_t>(page)].texture, &rect, s.slot.data(),
                          sw * 4) == 0) {
      const float side = static_cast<float>(s.pageSide);
      entry.page = page;
      // The uv origin skips the gutter. With x 64 on a 2048 page, u0 is 66 / 2048, and a 60 pixel
      // wide image has du 60 / 2048.
      entry.u0 = static_cast<float>(x + kGutter) / side;
      entry.v0 = static_cast<float>(y + kGutter) / side;
      entry.du = static_cast<float>(image.width) / side;
      entry.dv = static_cast<float>(image.height) / side;
      entry.pixels = image;
      ++s.pages[static_cast<std::size_t>(page)].live;
    } else {
      log::Debug("[SdlRenderDevice] cannot fill an atlas page: {}", SDL_GetError());
    }
  }
  // Reached with no page when packing is off, the image is too large, the pages are full or the
  // page upload failed; each case falls back to a separate texture.
  if (entry.page < 0) {
    entry.own = UploadOwn(renderer_, image.rgba.data(), image.width, image.height, linearFilter);
    if (!entry.own) return 0;
  }
  // Ids count up from 1 and are not handed out again on destruction, so 0 can mean no texture.
  const TextureId id = s.next++;
  s.textures.emplace(id, std::move(entry));
  return id;
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
  auto it = state_->textures.find(id);
  if (it == state_->textures.end()) return;
  // The batch may still point at this texture, so it must be drawn before the texture is destroyed
  // or its page reused.
  Flush();
  State::Entry& entry = it->second;
  if (entry.own) SDL_DestroyTexture(entry.own);
  if (entry.page >= 0) --state_->pages[static_cast<std::size_t>(entry.page)].live;
  state_->textures.erase(it);
}

std::size_t SdlRenderDevice::textureCount() const {
  return state_->textures.size();
}

bool SdlRenderDevice::packsTextures() const {
  return state_->packing;
}

int SdlRenderDevice::geometryCalls() const {
  return state_->geometryCalls;
}

void SdlRenderDevice::BeginFrame(Color clear) {
  // Flushed before the counter is reset, so leftover triangles do not count towards the new frame.
  Flush();
  state_->geometryCalls = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                         ToByte(clear.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::EndFrame() {
  Flush();
}

void SdlRenderDevice::DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
  if (vertices.empty() || indices.size() < 3) return;
  const int count = static_cast<int>(vertices.size());
  // The whole list is checked before the batch is touched, so a refused call leaves earlier
  // triangles as they were.
  for (int i : indices) {
    if (i < 0 || i >= count) return;  // a bad index list draws nothing rather than garbage
  }
  State& s = *state_;
  SDL_Texture* tex = nullptr;
  const State::Entry* packed = nullptr;  // set when uv go through the atlas page
  // With id 0 or an unknown id, tex stays null and the triangles show their vertex colours alone.
  if (texture != 0) {
    auto it = s.textures.find(texture);
    if (it != s.textures.end()) {
      State::Entry& entry = it->second;
      if (entry.page >= 0) {
        // One vertex outside the range sends the whole call to the image's own texture, since a
        // batch has a single texture.
        const bool inside = std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) {
          return v.uv.x >= -kUvSlack && v.uv.x <= 1.0f + kUvSlack && v.uv.y >= -kUvSlack &&
                 v.uv.y <= 1.0f + kUvSlack;
        });
        if (inside) {
          packed = &entry;
          tex = s.pages[static_cast<std::size_t>(entry.page)].texture;
        } else {
          // Past the edge a neighbour on the page would show: clamp like a texture of its own.
          if (!entry.own) {
            // Made on the first such draw and kept in the entry, so later ones reuse it;
            // DestroyTexture frees it together with the page's share.
            entry.own = UploadOwn(renderer_, entry.pixels.rgba.data(), entry.pixels.width,
                                  entry.pixels.height, entry.linear);
          }
          tex = entry.own;
        }
      } else {
        tex = entry.own;
      }
    }
  }
  const SDL_BlendMode mode = ToSdl(blend);
  // Textures on one page share an SDL texture, so drawing them in turn does not break the batch.
  // With no indices waiting there is nothing to flush.
  if (!s.indices.empty() && (tex != s.batchTexture || mode != s.batchBlend)) Flush();
  s.batchTexture = tex;
  s.batchBlend = mode;

  // Indices count from the call's own first vertex and are shifted to its place in the batch:
  // after 4 waiting vertices, 0, 1, 2 become 4, 5, 6.
  const int base = static_cast<int>(s.vertices.size());
  s.vertices.resize(s.vertices.size() + vertices.size());
  SDL_Vertex* out = s.vertices.data() + base;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const DrawVertex& v = vertices[i];
    out[i].position = {v.position.x, v.position.y};
    out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    if (packed) {
      // Scales the image's 0..1 to its part of the page. For an image 64 wide whose pixels start
      // at x 2 on a 2048 page, u 0.5 becomes (2 + 32) / 2048.
      out[i].tex_coord = {packed->u0 + v.uv.x * packed->du, packed->v0 + v.uv.y * packed->dv};
    } else {
      out[i].tex_coord = {v.uv.x, v.uv.y};
    }
  }
  // Indices left over after the last full triangle are dropped: 7 become 6.
  const std::size_t n = indices.size() - indices.size() % 3;
  for (std::size_t i = 0; i < n; ++i) s.indices.push_back(base + indices[i]);
}

void SdlRenderDevice::Flush() {
  State& s = *state_;
  if (s.indices.empty()) {
    s.vertices.clear();
    return;
  }
  if (s.batchTexture) {
    // SDL keeps the blend mode on the texture, and one page can serve batches of different modes,
    // so it is set at each flush. Without a texture SDL uses the renderer's draw blend mode
    // instead.
    SDL_SetTextureBlendMode(s.batchTexture, s.batchBlend);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, s.batchBlend);
  }
  if (SDL_RenderGeometry(renderer_, s.batchTexture, s.vertices.data(),
                         static_cast<int>(s.vertices.size()), s.indices.data(),
                         static_cast<int>(s.indices.size())) != 0) {
    log::Debug("[SdlRenderDevice] geometry refused: {}", SDL_GetError());
  }
  // Counts calls made, refused ones included. The batch is cleared either way, so a refused one is
  // not tried again.
  ++s.geometryCalls;
  s.vertices.clear();
  s.indices.clear();
}

// An empty or negative rect removes the clip rather than hiding everything.
void SdlRenderDevice::SetClip(const PixelRect& rect) {
  Flush();
  if (rect.w <= 0 || rect.h <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

// A width of zero or less brings back the full target.
void SdlRenderDevice::ApplyViewport(const PixelRect& rect) {
  Flush();
  if (rect.w <= 0) {
    SDL_RenderSetViewport(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderSetViewport(renderer_, &r);
}

Image SdlRenderDevice::ReadPixels() {
  Flush();
  Image image;
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  // The viewport and the clip would limit the read too; the bars belong to the picture.
  SDL_Rect clip;
  // SDL reports an empty rect when no clip is set, which is why the restore below tests the size.
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const PixelRect kept = viewport();
  SDL_RenderSetViewport(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) !=
      0) {
    log::Error("[SdlRenderDevice] cannot read pixels: {}", SDL_GetError());
    // A failed read gives an empty image, but the viewport and clip are still restored below.
    image = {};
  }
  if (kept.w > 0) ApplyViewport(kept);
  if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(renderer_, &clip);
  return image;
}

// Draws the text in white, so vertex colours can tint it later. Empty text, a font that will not
// open and a failed render all give an empty image.
Image SdlRenderDevice::RasterizeText(std::span<const std::uint8_t> fontBytes, std::string_view text,
                                     int pixelSize, int wrapWidth) {
  if (text.empty()) return {};
  TTF_Font* font = state_->fonts.Get(fontBytes, pixelSize);
  if (!font) return {};
  // SDL_ttf breaks lines at '\n' only and draws a '\r' as a missing-glyph box, so texts
  // written with "\r\n" (or a lone '\r') break there as well.
  std::string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '\r' just before '\n' is skipped and any other becomes '\n', so "a\r\nb\rc" turns into
    // "a\nb\nc".
    if (text[i] != '\r') {
      s += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      s += '\n';
    }
  }
  // A wrap width of 0 breaks only at newlines, and negative widths are raised to it before the
  // unsigned cast.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, s.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (!surface) {
    log::Debug("[SdlRenderDevice] cannot rasterise text: {}", TTF_GetError());
    return {};
  }
  Image image = ImageFromSurface(surface);
  SDL_FreeSurface(surface);
  return image;
}

}  // namespace engine
