/*
 * Keeps one table for the process, from device serial to image address to texture id. Get fills it
 * on demand, Collect drops entries whose image has expired, and ForgetDevice drops a device's
 * entries without calling the device. Images are held weakly, so an entry here does not keep
 * pixels alive.
 */
#include "engine/render/ImageTextures.h"

#include <unordered_map>

namespace engine {

namespace {

struct Held {
  std::weak_ptr<const Image> image;  // to tell a reused address from the same image
  TextureId texture = 0;
};
using PerDevice = std::unordered_map<const Image*, Held>;

std::unordered_map<std::uint64_t, PerDevice>& Table() {
  static std::unordered_map<std::uint64_t, PerDevice> table;
  return table;
}

}  // namespace

TextureId ImageTextures::Get(RenderDevice& device, const std::shared_ptr<const Image>& image) {
  if (!image || image->empty()) return 0;
  PerDevice& held = Table()[device.serial()];
  auto it = held.find(image.get());
  if (it != held.end()) {
    // The weak pointer locks to this image only if it is the one that was uploaded, so a match on
    // the address alone is not enough.
    if (it->second.image.lock() == image) return it->second.texture;
    device.DestroyTexture(it->second.texture);  // an earlier image at the same address
    held.erase(it);
  }
  const TextureId id = device.CreateTexture(*image);
  // A refused upload is not stored, so the next Get tries again.
  if (id != 0) held[image.get()] = Held{image, id};
  return id;
}

void ImageTextures::Collect(RenderDevice& device) {
  auto table = Table().find(device.serial());
  if (table == Table().end()) return;
  for (auto it = table->second.begin(); it != table->second.end();) {
    if (it->second.image.expired()) {
      device.DestroyTexture(it->second.texture);
      it = table->second.erase(it);
    } else {
      ++it;
    }
  }
}

void ImageTextures::ForgetDevice(std::uint64_t deviceSerial) {
  Table().erase(deviceSerial);
}

std::size_t ImageTextures::CountFor(const RenderDevice& device) {
  auto it = Table().find(device.serial());
  return it == Table().end() ? 0 : it->second.size();
}

}  // namespace engine
