/*
 * Runs a decoder at most once, on the first call of pixels(), and keeps either its result or a
 * shared empty image. A non-null decode_ is the mark that decoding is still due.
 */
#include "engine/render/LazyImage.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
const std::shared_ptr<const Image>& EmptyImage() {
  static const std::shared_ptr<const Image> empty = std::make_shared<const Image>();
  return empty;
}
}  // namespace

LazyImage::LazyImage(std::shared_ptr<const Image> image)
    : image_(image ? std::move(image) : EmptyImage()) {
  width_ = image_->width;
  height_ = image_->height;
}

LazyImage::LazyImage(int width, int height, Decoder decode, std::string name)
    : width_(width), height_(height), decode_(std::move(decode)), name_(std::move(name)) {}

const std::shared_ptr<const Image>& LazyImage::pixels() const {
  if (!decode_) return image_;
  // Taken out and nulled before the call, since a moved-from std::function has no specified state.
  // The local copy frees what the decoder captured when this function returns.
  const Decoder decode = std::move(decode_);
  decode_ = nullptr;
  auto image = std::make_shared<Image>();
  std::string error;
  if (!decode(*image, error)) {
    log::Error("[Sprite] '{}': {}", name_, error);
    image_ = EmptyImage();
  } else if (image->width != width_ || image->height != height_) {
    log::Error("[Sprite] '{}': decoded at {}x{}, its header says {}x{}", name_, image->width,
               image->height, width_, height_);
    // width_ and height_ keep the announced size, so layout does not shift after a failure.
    image_ = EmptyImage();
  } else {
    image_ = std::move(image);
  }
  return image_;
}

}  // namespace engine
