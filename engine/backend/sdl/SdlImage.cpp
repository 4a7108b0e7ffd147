/*
 * Converts between encoded pictures and RGBA images through temporary SDL surfaces. Both functions
 * free their surface before returning and report failure through an optional error string.
 * DecodeImage leaves its output untouched unless the whole decode succeeds.
 */
#include "engine/backend/sdl/SdlImage.h"

#include <SDL2/SDL_image.h>

#include "engine/backend/sdl/SdlSurfaces.h"

namespace engine {

bool DecodeImage(std::span<const std::uint8_t> bytes, Image* out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (bytes.empty()) return fail("no bytes");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  // The 1 makes SDL_image close the stream, on failure too.
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  if (!surface) return fail(std::string("not a readable picture: ") + IMG_GetError());
  Image image = ImageFromSurface(surface);
  SDL_FreeSurface(surface);
  if (image.empty()) return fail("cannot convert the picture to RGBA");
  *out = std::move(image);
  return true;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // The surface below reads width * height * 4 bytes, so a shorter buffer is refused; a 2x3 image
  // needs 24.
  if (image.empty() ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return fail("empty image");
  }
  // The surface borrows the image's pixels without copying them, and saving only reads them, hence
  // the const_cast.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return fail(SDL_GetError());
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) return fail("cannot write '" + path + "': " + IMG_GetError());
  return true;
}

}  // namespace engine
