/*
 * Copies an SDL surface into a tightly packed RGBA image by way of a temporary converted surface,
 * which is freed before returning.
 */
#include "engine/backend/sdl/SdlSurfaces.h"

#include <cstring>

namespace engine {

Image ImageFromSurface(SDL_Surface* surface) {
  Image image;
  if (!surface || surface->w <= 0 || surface->h <= 0) return image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  // Copied row by row because a surface's pitch can be larger than width * 4, while the image has
  // no padding.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.rgba.data() + y * row, src + static_cast<std::size_t>(y) * rgba->pitch, row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
