#pragma once

#include "engine/core/Math.h"

namespace engine {

/// A component whose colour an Animator may drive: sprite renderers, UI images and texts,
/// and canvas groups (through the alpha channel only). Implemented beside the component's
/// own base class; the animator finds it with GetComponent.
class AnimatableColor {
 public:
  virtual ~AnimatableColor() = default;
  /// The colour the component shows now (a canvas group reports white with its alpha).
  virtual Color animColor() const = 0;
  /// Sets the colour (a canvas group takes only the alpha).
  virtual void SetAnimColor(Color color) = 0;
};

}  // namespace engine
