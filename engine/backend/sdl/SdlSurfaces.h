#pragma once

#include <SDL2/SDL.h>

#include "engine/render/Image.h"

// Conversions between SDL surfaces and engine images; used inside the SDL backend only.
namespace engine {

/// The surface's pixels as RGBA (any format is converted); empty on failure.
Image ImageFromSurface(SDL_Surface* surface);

}  // namespace engine
