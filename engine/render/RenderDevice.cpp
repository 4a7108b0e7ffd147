/*
 * Gives each device a serial and keeps a map from serials to live devices: the constructor adds an
 * entry, the destructor removes it and FindLive looks it up.
 */
#include "engine/render/RenderDevice.h"

#include <atomic>
#include <unordered_map>

#include "engine/render/ImageTextures.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};

std::unordered_map<std::uint64_t, RenderDevice*>& LiveDevices() {
  static std::unordered_map<std::uint64_t, RenderDevice*> live;
  return live;
}
}  // namespace

RenderDevice::RenderDevice() : serial_(nextSerial++) {
  LiveDevices()[serial_] = this;
}

// The device's textures die with it; the shared cache only forgets their ids.
RenderDevice::~RenderDevice() {
  LiveDevices().erase(serial_);
  ImageTextures::ForgetDevice(serial_);
}

void RenderDevice::SetViewport(const PixelRect& rect) {
  // A rect without area, such as 0 x 50, is stored as all zeros, so testing w alone tells whether
  // a viewport is set.
  viewport_ = rect.w > 0 && rect.h > 0 ? rect : PixelRect{};
  ApplyViewport(viewport_);
}

RenderDevice* RenderDevice::FindLive(std::uint64_t serial) {
  auto it = LiveDevices().find(serial);
  return it == LiveDevices().end() ? nullptr : it->second;
}

}  // namespace engine
