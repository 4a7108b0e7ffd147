/*
 * Builds a software renderer on a memory surface and wraps it in a render device. Create makes
 * surface, renderer and device in that order, each needing the one before, and the destructor
 * takes them down in reverse.
 */
#include "engine/backend/sdl/SdlOffscreen.h"

#include <SDL2/SDL.h>

namespace engine {

std::unique_ptr<SdlOffscreen> SdlOffscreen::Create(int width, int height, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlOffscreen> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    return fail("offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                " is out of range");
  }
  // Owned from the start, so a failure halfway destroys what was made; the destructor skips the
  // null parts.
  std::unique_ptr<SdlOffscreen> off(new SdlOffscreen());
  off->width_ = width;
  off->height_ = height;
  off->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!off->surface_)
    return fail(std::string("cannot make the offscreen surface: ") + SDL_GetError());
  off->renderer_ = SDL_CreateSoftwareRenderer(off->surface_);
  if (!off->renderer_)
    return fail(std::string("cannot make the software renderer: ") + SDL_GetError());
  off->device_ = std::make_unique<SdlRenderDevice>(off->renderer_);
  return off;
}

SdlOffscreen::~SdlOffscreen() {
  device_.reset();  // its textures belong to the renderer
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
