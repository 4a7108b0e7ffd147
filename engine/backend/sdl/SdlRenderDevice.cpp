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

struct SdlRenderDevice::State {
  std::unordered_map<TextureId, SDL_Texture*> textures;
  TextureId next = 1;
  std::vector<SDL_Vertex> vertices;
  SdlFontCache fonts;
};

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer)
    : renderer_(renderer), state_(std::make_unique<State>()) {}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, texture] : state_->textures) SDL_DestroyTexture(texture);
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
  if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return 0;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) {
    log::Error("[SdlRenderDevice] cannot make a {}x{} texture: {}", image.width, image.height,
               SDL_GetError());
    return 0;
  }
  if (SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4) != 0) {
    log::Error("[SdlRenderDevice] cannot fill a texture: {}", SDL_GetError());
    SDL_DestroyTexture(texture);
    return 0;
  }
  SDL_SetTextureScaleMode(texture, linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextureId id = state_->next++;
  state_->textures.emplace(id, texture);
  return id;
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
  auto it = state_->textures.find(id);
  if (it == state_->textures.end()) return;
  SDL_DestroyTexture(it->second);
  state_->textures.erase(it);
}

std::size_t SdlRenderDevice::textureCount() const { return state_->textures.size(); }

void SdlRenderDevice::BeginFrame(Color clear) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
  if (vertices.empty() || indices.size() < 3) return;
  const int count = static_cast<int>(vertices.size());
  for (int i : indices) {
    if (i < 0 || i >= count) return;  // a bad index list draws nothing rather than garbage
  }
  SDL_Texture* tex = nullptr;
  if (texture != 0) {
    auto it = state_->textures.find(texture);
    if (it != state_->textures.end()) tex = it->second;
  }
  auto& out = state_->vertices;
  out.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const DrawVertex& v = vertices[i];
    out[i].position = {v.position.x, v.position.y};
    out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    out[i].tex_coord = {v.uv.x, v.uv.y};
  }
  const SDL_BlendMode mode = ToSdl(blend);
  if (tex) {
    SDL_SetTextureBlendMode(tex, mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  const int n = static_cast<int>(indices.size() - indices.size() % 3);
  if (SDL_RenderGeometry(renderer_, tex, out.data(), count, indices.data(), n) != 0) {
    log::Debug("[SdlRenderDevice] geometry refused: {}", SDL_GetError());
  }
}

void SdlRenderDevice::SetClip(const PixelRect& rect) {
  if (rect.w <= 0 || rect.h <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

Image SdlRenderDevice::ReadPixels() {
  Image image;
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  // The clip would limit the read too.
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
    log::Error("[SdlRenderDevice] cannot read pixels: {}", SDL_GetError());
    image = {};
  }
  if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(renderer_, &clip);
  return image;
}

Image SdlRenderDevice::RasterizeText(std::span<const std::uint8_t> fontBytes, std::string_view text,
                                     int pixelSize, int wrapWidth) {
  if (text.empty()) return {};
  TTF_Font* font = state_->fonts.Get(fontBytes, pixelSize);
  if (!font) return {};
  const std::string s(text);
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
