#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace engine {

/// Textures made from shared images, one per (device, image), uploaded on first use. Several
/// sprites cut from one image share its texture. Main thread only.
class ImageTextures final {
 public:
  /// The image's texture on `device`; 0 when the image is empty or the device refuses it.
  static TextureId Get(RenderDevice& device, const std::shared_ptr<const Image>& image);
  /// Destroys the textures of images nobody holds any more (the render system calls this
  /// once a frame).
  static void Collect(RenderDevice& device);
  /// Forgets every id of a device that is going away (its textures go with it).
  static void ForgetDevice(std::uint64_t deviceSerial);
  /// Number of textures held for a device (for tests).
  static std::size_t CountFor(const RenderDevice& device);
};

}  // namespace engine
