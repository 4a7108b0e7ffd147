#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

/// A picture whose pixels are made the first time they are asked for. Its size is known before
/// (a picture file's header tells it), so layout, hit tests and a run that never draws need no
/// decoding, and start-up does not wait for pictures that are not drawn yet. It works the same
/// with or without threads. Main thread only.
class LazyImage final {
 public:
  /// Fills `out` with the pixels; false with a reason when it cannot.
  using Decoder = std::function<bool(Image& out, std::string& error)>;

  /// Pixels that are there already (null: an empty picture).
  explicit LazyImage(std::shared_ptr<const Image> image);
  /// A `width` x `height` picture that `decode` makes on first use; `name` names it in the log
  /// line when that fails.
  LazyImage(int width, int height, Decoder decode, std::string name);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  /// The pixels have been made (or tried and failed).
  bool decoded() const { return !decode_; }
  /// The pixels, made now when they were not yet. A picture that cannot be decoded, or comes
  /// out at another size than announced, is logged once and gives an empty image from then on.
  const std::shared_ptr<const Image>& pixels() const;

 private:
  int width_ = 0;
  int height_ = 0;
  mutable Decoder decode_;  // released once used, with the encoded bytes it holds
  mutable std::shared_ptr<const Image> image_;
  std::string name_;
};

}  // namespace engine
