#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace engine {

/// Decodes PNG (or JPEG) bytes with SDL_image; CPU only, needs no window. False with a
/// reason for bytes that are not a readable picture.
bool DecodeImage(std::span<const std::uint8_t> bytes, Image* out, std::string* error);

/// Writes the image as a PNG file; false with a reason when it cannot.
bool WritePng(const Image& image, const std::string& path, std::string* error);

}  // namespace engine
